/*
 * Reads Jet 3 and Jet 4 database files page by page and turns the rows of their tables into
 * QVariant values. The constructor checks the signature, takes the page size from the version
 * byte, unscrambles the header to find the code page, and counts the whole pages. tables() reads
 * the catalogue's definition at page 2, walks its rows to find user tables, and then reads each
 * table's definition. forEachRow walks the data pages marked by a table's usage map and reaches
 * each row through rowAt. It splits the row with decodeRow and converts each field with
 * decodeValue, longValue and text. Every read goes through the one-page cache in page() and the
 * checked reader Bytes, whose failures call damaged(), which throws, so one bad offset ends the
 * whole read.
 */
#include "platform/db/jet/JetFile.h"

#include <QDateTime>
#include <QStringDecoder>
#include <QTimeZone>
#include <QUuid>
#include <array>
#include <cmath>
#include <cstring>

#include "platform/base/AppError.h"
#include "platform/db/FieldType.h"

namespace db::jet {

namespace {

constexpr int Jet3PageSize = 2048;
constexpr int Jet4PageSize = 4096;
// Caps that stop a damaged file from driving reads without end: the file size, the pages one
// definition may span, the column count, a long value's length and the hops rowAt follows through
// moved rows.
constexpr qint64 MaxFileSize = qint64(4) << 30;
constexpr int MaxDefinitionPages = 64;
constexpr int MaxColumns = 2048;
constexpr qint64 MaxLongValue = 64 << 20;
constexpr int MaxOverflowHops = 8;
// Page 2 holds the definition of the catalogue table, so a file needs at least three whole pages.
constexpr quint32 CataloguePage = 2;

// Little-endian reads that refuse to step outside the bytes they are given.
class Bytes {
  public:
    // Holds references to the bytes and to the failure callback, so both must outlive the reader.
    // Every read checks its range first and calls the callback, which throws through damaged(),
    // when the range falls outside.
    Bytes(const QByteArray& data, const std::function<void(const QString&)>& fail)
        : m_data(data), m_fail(fail) {}

    int size() const { return int(m_data.size()); }
    void need(qint64 offset, qint64 length) const {
        // Rejects a negative offset or length and any range ending past the data; a zero length at
        // the very end passes.
        if (offset < 0 || length < 0 || offset + length > m_data.size()) {
            m_fail(QStringLiteral("a field points outside its page"));
        }
    }
    quint8 u8(qint64 at) const {
        need(at, 1);
        return quint8(m_data[at]);
    }
    // Wider reads are built from checked single bytes, low byte first, so a read that crosses the
    // end fails on its first missing byte.
    quint16 u16(qint64 at) const { return quint16(u8(at) | (u8(at + 1) << 8)); }
    quint32 u32(qint64 at) const { return quint32(u16(at)) | (quint32(u16(at + 2)) << 16); }
    quint64 u64(qint64 at) const { return quint64(u32(at)) | (quint64(u32(at + 4)) << 32); }
    QByteArray mid(qint64 at, qint64 length) const {
        need(at, length);
        return m_data.mid(at, length);
    }

  private:
    const QByteArray& m_data;
    const std::function<void(const QString&)>& m_fail;
};

// The header's fields after the signature are stored scrambled with a fixed RC4 key.
QByteArray rc4(const QByteArray& key, QByteArray data) {
    // Standard RC4: the key schedule permutes s from the key, and then each data byte is XORed
    // with the next keystream byte. Running it again with the same key restores the input.
    std::array<quint8, 256> s{};
    for (int i = 0; i < 256; ++i) {
        s[i] = quint8(i);
    }
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + quint8(key[i % key.size()])) & 0xFF;
        std::swap(s[i], s[j]);
    }
    for (int n = 0, i = 0, j = 0; n < data.size(); ++n) {
        i = (i + 1) & 0xFF;
        j = (j + s[i]) & 0xFF;
        std::swap(s[i], s[j]);
        data[n] = char(quint8(data[n]) ^ s[(s[i] + s[j]) & 0xFF]);
    }
    return data;
}

const QByteArray HeaderKey("\xC7\xDA\x39\x6B", 4);
constexpr int HeaderMaskStart = 0x18;

// Windows-1252, the code page of nearly every Jet 3 file, for Qt builds without ICU.
QString fromCp1252(const QByteArray& bytes) {
    static const char16_t high[32] = {
        0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
    QString out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        const quint8 b = quint8(c);
        // Only 0x80 to 0x9F differ from Latin-1 and go through the table; every other byte keeps
        // its value as the code point.
        out.append(b >= 0x80 && b < 0xA0 ? QChar(high[b - 0x80]) : QChar(b));
    }
    return out;
}

// Gives an empty string when the value is not finite or lies more than three million days from the
// epoch, and decodeValue reports that as null.
QString dateText(double days) {
    static const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), QTimeZone::utc());
    if (!std::isfinite(days) || std::fabs(days) > 3.0e6) {
        return QString();
    }
    // The whole part counts days from the epoch; the fraction is the time of day, also for
    // days before the epoch.
    qint64 whole = qint64(days);
    // Example: -1.25 gives whole -1 and fraction 0.25, so 21600 seconds. The result is 1899-12-29
    // 06:00:00, a quarter day after the day before the epoch, not a quarter day before it.
    qint64 seconds = qint64(std::llround(std::fabs(days - double(whole)) * 86400.0));
    // Rounding can reach a full day; 0.999999999 gives 86400 seconds. The day carries into the day
    // count, so the time stays below 24:00.
    if (seconds >= 86400) {
        seconds -= 86400;
        whole += days < 0 ? -1 : 1;
    }
    return epoch.addDays(whole).addSecs(seconds).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

}  // namespace

// Only the 20-byte signature is compared; File's constructor checks the version byte that follows
// it.
bool hasJetHeader(const QByteArray& firstBytes) {
    static const QByteArray magic("\x00\x01\x00\x00Standard Jet DB\x00", 20);
    return firstBytes.startsWith(magic);
}

bool isJetFile(const QString& hostPath) {
    QFile f(hostPath);
    // False both when the file cannot be opened and when it is shorter than the signature.
    return f.open(QIODevice::ReadOnly) && hasJetHeader(f.read(20));
}

File::File(const QString& hostPath, const QString& displayPath)
    : m_file(hostPath), m_display(displayPath) {
    // Open failures are access errors; anything found wrong after the open counts as damage.
    if (!m_file.open(QIODevice::ReadOnly)) {
        throw AppError(
            err::PathFileAccess,
            QStringLiteral("Cannot open file '%1': %2.").arg(displayPath, m_file.errorString()));
    }
    // Reads through the end of the scrambled area; a shorter read means the file is too short to
    // be a Jet database.
    const QByteArray head = m_file.read(HeaderMaskStart + 128);
    if (!hasJetHeader(head) || head.size() < HeaderMaskStart + 128) {
        damaged(QStringLiteral("the header is not that of a Jet database"));
    }
    // The byte after the signature selects the version, and with it the page size and the layout
    // of every structure read later.
    switch (quint8(head[0x14])) {
        case 0:
            m_version = Version::Jet3;
            m_pageSize = Jet3PageSize;
            break;
        case 1:
            m_version = Version::Jet4;
            m_pageSize = Jet4PageSize;
            break;
        default:
            damaged(
                QStringLiteral("its version (%1) is not Jet 3 or Jet 4").arg(quint8(head[0x14])));
    }
    // The first 0x18 bytes are kept as they are and the rest is unscrambled, so offsets in
    // `header` match those of the file. The scrambled part is 126 bytes for Jet 3 and 128 for Jet
    // 4.
    const QByteArray header =
        head.left(HeaderMaskStart) +
        rc4(HeaderKey, head.mid(HeaderMaskStart, m_version == Version::Jet3 ? 126 : 128));
    const std::function<void(const QString&)> fail = [this](const QString& w) { damaged(w); };
    // The code page sits at 0x3C of the unscrambled header, and 0 is taken as Windows-1252. text()
    // uses it only for Jet 3 files.
    const int codePage = Bytes(header, fail).u16(0x3C);
    m_codePage = codePage == 0 ? 1252 : codePage;
    const qint64 size = m_file.size();
    if (size > MaxFileSize) {
        damaged(QStringLiteral("it is larger than a Jet database can be"));
    }
    // A trailing partial page is ignored, and page() refuses any number at or past this count.
    m_pageCount = quint32(size / m_pageSize);
    if (m_pageCount <= CataloguePage) {
        damaged(QStringLiteral("it is cut short"));
    }
}

// Never returns but throws, which is what lets Bytes and every check in this file stop reading at
// the first bad value.
void File::damaged(const QString& why) const {
    throw AppError(err::DatabaseDamaged,
                   QStringLiteral("'%1' is damaged or not a database this program can read: %2.")
                       .arg(m_display, why));
}

QByteArray File::page(quint32 number) {
    // A one-page cache, so forEachRow and rowAt reading the same data page cost one read. The
    // initial number 0xFFFFFFFF is never below m_pageCount, so the first call always reads.
    if (number == m_cachedNumber) {
        return m_cached;
    }
    if (number >= m_pageCount) {
        damaged(QStringLiteral("page %1 is past the end of the file").arg(number));
    }
    QByteArray data;
    // A failed seek or a short read is reported as a disk or network error rather than damage,
    // since the number was already checked against the file size.
    if (!m_file.seek(qint64(number) * m_pageSize) ||
        (data = m_file.read(m_pageSize)).size() != m_pageSize) {
        throw AppError(
            err::DiskOrNetwork,
            QStringLiteral("Cannot read '%1': %2.").arg(m_display, m_file.errorString()));
    }
    m_cachedNumber = number;
    m_cached = data;
    return data;
}

// A row of a data page: the pointer holds the row number in its low byte and the page above.
QByteArray File::rowAt(quint32 pointer, int depth) {
    // Example: pointer 0x12305 is row 5 of page 0x123.
    const quint32 pageNumber = pointer >> 8;
    const int rowNumber = int(pointer & 0xFF);
    const QByteArray data = page(pageNumber);
    const std::function<void(const QString&)> fail = [this](const QString& w) { damaged(w); };
    const Bytes p(data, fail);
    if (p.u8(0) != 0x01) {
        damaged(
            QStringLiteral("a row pointer leads to page %1, which holds no rows").arg(pageNumber));
    }
    // The row count sits at byte 8 in Jet 3 and byte 12 in Jet 4, followed by one 2-byte entry for
    // each row.
    const int countAt = m_version == Version::Jet3 ? 8 : 12;
    const int rows = p.u16(countAt);
    const int firstOffset = countAt + 2;
    if (rowNumber >= rows || firstOffset + 2 * rows > m_pageSize) {
        damaged(QStringLiteral("a row pointer leads past the rows of page %1").arg(pageNumber));
    }
    const quint16 entry = p.u16(firstOffset + 2 * rowNumber);
    // The low 13 bits give where the row starts. Rows are stored from the end of the page
    // downward, so a row ends where the one before it starts, and row 0 ends at the page end.
    const int start = entry & 0x1FFF;
    const int end =
        rowNumber == 0 ? m_pageSize : (p.u16(firstOffset + 2 * (rowNumber - 1)) & 0x1FFF);
    // The extent is checked before the flags, so a deleted or moved entry with a bad extent still
    // counts as damage.
    if (start < firstOffset + 2 * rows || end > m_pageSize || start >= end) {
        damaged(
            QStringLiteral("row %1 of page %2 has a bad extent").arg(rowNumber).arg(pageNumber));
    }
    // An empty result means deleted, and forEachRow skips those rows.
    if (entry & 0x8000) {
        return QByteArray();  // deleted
    }
    if (entry & 0x4000) {
        // The row moved to another page; this one holds where.
        if (depth >= MaxOverflowHops || end - start < 4) {
            damaged(QStringLiteral("a moved row leads nowhere"));
        }
        return rowAt(p.u32(start), depth + 1);
    }
    return data.mid(start, end - start);
}

Table File::readDefinition(quint32 pageNumber, const QString& name) {
    const std::function<void(const QString&)> fail = [this](const QString& w) { damaged(w); };
    // A long definition continues on further pages, each after an 8-byte page header.
    QByteArray def;
    quint32 next = pageNumber;
    // Byte 4 of each definition page holds the next page number, and 0 ends the chain.
    for (int n = 0; next != 0; ++n) {
        if (n >= MaxDefinitionPages) {
            damaged(QStringLiteral("the definition of table '%1' never ends").arg(name));
        }
        const QByteArray data = page(next);
        const Bytes p(data, fail);
        if (p.u8(0) != 0x02) {
            damaged(QStringLiteral("table '%1' has no definition at page %2").arg(name).arg(next));
        }
        // The first page is kept whole so the offsets below count from its start; later pages drop
        // their 8-byte header so their bytes follow on.
        def += n == 0 ? data : data.mid(8);
        next = p.u32(4);
    }
    const Bytes d(def, fail);
    const bool jet3 = m_version == Version::Jet3;
    // The column count, the count of real indexes and the usage map pointer sit at 25, 31 and 35
    // in Jet 3, and at 45, 51 and 55 in Jet 4.
    const int colsAt = jet3 ? 25 : 45;
    const int columnCount = d.u16(colsAt);
    const quint32 realIndexes = d.u32(jet3 ? 31 : 51);
    if (columnCount > MaxColumns || realIndexes > 1000) {
        damaged(QStringLiteral("the definition of table '%1' is out of range").arg(name));
    }
    Table table;
    table.name = name;
    table.definitionPage = pageNumber;
    table.usageMap = d.u32(jet3 ? 35 : 55);
    const int entrySize = jet3 ? 18 : 25;
    // Column entries, 18 or 25 bytes each, follow a block of 8 (Jet 3) or 12 (Jet 4) bytes per
    // real index. Example: a Jet 4 table with 2 real indexes has its first entry at 63 + 24 = 87.
    qint64 at = (jet3 ? 43 : 63) + qint64(realIndexes) * (jet3 ? 8 : 12);
    for (int i = 0; i < columnCount; ++i, at += entrySize) {
        Column c;
        c.type = d.u8(at);
        c.number = d.u16(at + (jet3 ? 1 : 5));
        c.varIndex = d.u16(at + (jet3 ? 3 : 7));
        c.scale = d.u8(at + (jet3 ? 10 : 12));
        const quint8 flags = d.u8(at + (jet3 ? 13 : 15));
        c.fixed = (flags & 0x01) != 0;
        c.fixedOffset = d.u16(at + (jet3 ? 14 : 21));
        c.length = d.u16(at + (jet3 ? 16 : 23));
        table.columns.push_back(c);
    }
    // The names follow all entries, in the same order. Each is prefixed by its byte length, one
    // byte in Jet 3 and two in Jet 4, and is decoded like any text field.
    for (Column& c : table.columns) {
        if (jet3) {
            const int length = d.u8(at);
            c.name = text(d.mid(at + 1, length));
            at += 1 + length;
        } else {
            const int length = d.u16(at);
            c.name = text(d.mid(at + 2, length));
            at += 2 + length;
        }
    }
    // Sorting by number gives the order in which decodeRow returns values; stable_sort keeps
    // entries with equal numbers in file order.
    std::stable_sort(table.columns.begin(), table.columns.end(),
                     [](const Column& a, const Column& b) { return a.number < b.number; });
    return table;
}

// The pages a table's usage map marks: either a bitmap from a start page, or a list of bitmap
// pages each covering a run of pages.
std::vector<quint32> File::dataPages(const Table& table) {
    const std::function<void(const QString&)> fail = [this](const QString& w) { damaged(w); };
    // The usage map is itself a row, reached through the pointer read from the definition.
    const QByteArray map = rowAt(table.usageMap);
    const Bytes m(map, fail);
    std::vector<quint32> pages;
    // Bit b of byte i marks page firstPage + 8 * (i - from) + b, and a zero byte is skipped at
    // once. Any marked page past the file's last page is damage.
    const auto addBits = [&](const QByteArray& bits, qint64 from, quint64 firstPage) {
        for (qint64 i = from; i < bits.size(); ++i) {
            const quint8 byte = quint8(bits[i]);
            for (int b = 0; byte && b < 8; ++b) {
                const quint64 n = firstPage + quint64(i - from) * 8 + b;
                if ((byte >> b) & 1) {
                    if (n >= m_pageCount) {
                        damaged(QStringLiteral("the page map of '%1' reaches past the end of the "
                                               "file")
                                    .arg(table.name));
                    }
                    pages.push_back(quint32(n));
                }
            }
        }
    };
    // Kind 0 holds a start page in bytes 1 to 4 and the bitmap from byte 5. Example: start 100 and
    // 0x05 in byte 6 mark pages 108 and 110.
    switch (m.u8(0)) {
        case 0:
            addBits(map, 5, m.u32(1));
            break;
        case 1: {
            // Kind 1: each 4-byte entry names a bitmap page whose bits begin at byte 4, so entry j
            // covers (pageSize - 4) * 8 pages starting at j times that count, which is 32736 pages
            // each for Jet 4. An entry of 0 covers nothing.
            const quint64 perPage = quint64(m_pageSize - 4) * 8;
            for (qint64 at = 1, j = 0; at + 4 <= map.size(); at += 4, ++j) {
                const quint32 bitmap = m.u32(at);
                if (bitmap == 0) {
                    continue;
                }
                const QByteArray bits = page(bitmap);
                if (quint8(bits[0]) != 0x05) {
                    damaged(QStringLiteral("the page map of '%1' is damaged").arg(table.name));
                }
                addBits(bits, 4, quint64(j) * perPage);
            }
            break;
        }
        default:
            damaged(QStringLiteral("the page map of '%1' is of an unknown kind").arg(table.name));
    }
    return pages;
}

std::vector<Table> File::tables() {
    // The catalogue is an ordinary table whose definition is at page 2. Its columns are found by
    // name, ignoring case; Flags may be absent, and then every row counts as unflagged.
    Table catalogue = readDefinition(CataloguePage, QStringLiteral("MSysObjects"));
    int id = -1, name = -1, type = -1, flags = -1;
    for (size_t i = 0; i < catalogue.columns.size(); ++i) {
        const QString n = catalogue.columns[i].name;
        if (n.compare(QLatin1String("Id"), Qt::CaseInsensitive) == 0)
            id = int(i);
        if (n.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0)
            name = int(i);
        if (n.compare(QLatin1String("Type"), Qt::CaseInsensitive) == 0)
            type = int(i);
        if (n.compare(QLatin1String("Flags"), Qt::CaseInsensitive) == 0)
            flags = int(i);
    }
    if (id < 0 || name < 0 || type < 0) {
        damaged(QStringLiteral("its catalogue of tables is missing"));
    }
    std::vector<std::pair<QString, quint32>> found;
    forEachRow(catalogue, [&](const QVariantList& row) {
        const qlonglong flagValue = flags < 0 ? 0 : row[flags].toLongLong();
        const QString tableName = row[name].toString();
        // Type 1 is a local table; system and hidden tables carry flags.
        if ((row[type].toLongLong() & 0x7FFF) == 1 && (flagValue & 0x80000002) == 0 &&
            !tableName.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive) &&
            !tableName.isEmpty()) {
            // The low 24 bits of Id are passed to readDefinition as the page of the table's
            // definition.
            found.emplace_back(tableName, quint32(row[id].toLongLong() & 0x00FFFFFF));
        }
        return true;
    });
    std::vector<Table> result;
    for (const auto& [tableName, definition] : found) {
        result.push_back(readDefinition(definition, tableName));
    }
    return result;
}

void File::forEachRow(const Table& table, const std::function<bool(const QVariantList&)>& row) {
    const std::function<void(const QString&)> fail = [this](const QString& w) { damaged(w); };
    const int countAt = m_version == Version::Jet3 ? 8 : 12;
    for (const quint32 pageNumber : dataPages(table)) {
        const QByteArray data = page(pageNumber);
        const Bytes p(data, fail);
        // Byte 4 of a data page holds the definition page of the table that owns it.
        if (p.u8(0) != 0x01 || p.u32(4) != table.definitionPage) {
            continue;  // a page the map keeps that holds no rows of this table now
        }
        const int rows = p.u16(countAt);
        // The row number must fit the low byte of a row pointer, so at most 256 rows of a page are
        // read.
        for (int r = 0; r < rows && r < 256; ++r) {
            // Going through rowAt rather than slicing here follows moved rows to their new page
            // and returns deleted ones as empty.
            const QByteArray bytes = rowAt((pageNumber << 8) | quint32(r));
            if (bytes.isEmpty()) {
                continue;
            }
            // Returning false stops the walk at once, whatever page it is on.
            if (!row(decodeRow(table, bytes))) {
                return;
            }
        }
    }
}

QVariantList File::decodeRow(const Table& table, const QByteArray& row) {
    const std::function<void(const QString&)> fail = [this](const QString& w) { damaged(w); };
    const Bytes r(row, fail);
    const bool jet3 = m_version == Version::Jet3;
    const int len = r.size();
    // The row begins with its column count and ends with a null mask of one bit per column, so 10
    // columns need a 2-byte mask. Below the mask come the count of variable columns and then their
    // offsets, last one first.
    const int columnCount = jet3 ? r.u8(0) : r.u16(0);
    const int maskLength = (columnCount + 7) / 8;
    const int maskAt = len - maskLength;
    r.need(maskAt, maskLength);
    // Offsets of the variable-length columns, from the end of the row backwards.
    std::vector<int> varOffsets;
    if (jet3) {
        const int varCountAt = maskAt - 1;
        const int varCount = r.u8(varCountAt);
        // Rows longer than 256 bytes carry a jump table: entry j names the first variable
        // column that lies past the (j+1)-th 256-byte boundary.
        int jumps = (len - 1) / 256;
        // Drops a jump when the offset table itself starts before the last boundary counted.
        // Example: length 520, a 1-byte mask and 10 variable columns give jumps 2 and varCountAt
        // 518, and (518 - 2 - 10) / 256 = 1 is below 2, so one jump remains.
        if (jumps > 0 && (varCountAt - jumps - varCount) / 256 < jumps) {
            --jumps;
        }
        std::vector<int> jumpTo(jumps);
        for (int j = 0; j < jumps; ++j) {
            jumpTo[j] = r.u8(varCountAt - 1 - j);
        }
        const int tableEnd = varCountAt - jumps;
        // varCount + 1 one-byte offsets are read, the last one giving where the last variable
        // column ends; each jump whose entry is at or below i adds 256.
        for (int i = 0; i <= varCount; ++i) {
            int offset = r.u8(tableEnd - 1 - i);
            for (int j = 0; j < jumps; ++j) {
                if (jumpTo[j] <= i) {
                    offset += 256;
                }
            }
            varOffsets.push_back(offset);
        }
    } else {
        const int varCountAt = maskAt - 2;
        const int varCount = r.u16(varCountAt);
        // A count too large for the row is rejected before the offsets are read; any single offset
        // still outside the row fails in Bytes.
        if (2 * qint64(varCount) > varCountAt) {
            damaged(QStringLiteral("a row's column table is out of range"));
        }
        for (int i = 0; i <= varCount; ++i) {
            varOffsets.push_back(r.u16(varCountAt - 2 - 2 * i));
        }
    }
    const int fixedBase = jet3 ? 1 : 2;
    QVariantList values;
    values.reserve(int(table.columns.size()));
    for (const Column& c : table.columns) {
        // A column numbered at or past the row's own column count has no bit in the mask and reads
        // as absent.
        const bool present =
            c.number < columnCount && ((r.u8(maskAt + c.number / 8) >> (c.number % 8)) & 1);
        // A Yes/No column has no data: its mask bit is the value, reported as -1 or 0, and it is
        // never null.
        if (c.type == coltype::Bool) {
            values.append(QVariant(qlonglong(present ? -1 : 0)));
            continue;
        }
        if (!present) {
            values.append(QVariant());
            continue;
        }
        QByteArray bytes;
        // Fixed data starts after the column count. Its size comes from the type, and only the
        // other fixed types use the defined length.
        if (c.fixed) {
            int size = c.length;
            switch (c.type) {
                case coltype::Byte:
                    size = 1;
                    break;
                case coltype::Int:
                    size = 2;
                    break;
                case coltype::Long:
                case coltype::Float:
                    size = 4;
                    break;
                case coltype::Money:
                case coltype::Double:
                case coltype::DateTime:
                    size = 8;
                    break;
                case coltype::Guid:
                    size = 16;
                    break;
                case coltype::Numeric:
                    size = 17;
                    break;
                default:
                    break;
            }
            bytes = r.mid(fixedBase + c.fixedOffset, size);
        } else {
            // A variable column with no pair of offsets in this row is null.
            if (c.varIndex + 1 >= int(varOffsets.size())) {
                values.append(QVariant());
                continue;
            }
            const int start = varOffsets[c.varIndex];
            const int end = varOffsets[c.varIndex + 1];
            // A field may be empty, with start equal to end, but must end before the null mask.
            if (end < start || end > maskAt) {
                damaged(QStringLiteral("a text field reaches outside its row"));
            }
            bytes = r.mid(start, end - start);
        }
        values.append(decodeValue(c, bytes));
    }
    return values;
}

QVariant File::decodeValue(const Column& c, const QByteArray& bytes) {
    const std::function<void(const QString&)> fail = [this](const QString& w) { damaged(w); };
    const Bytes b(bytes, fail);
    switch (c.type) {
        // The integers are little-endian and signed, except Byte, and all come back as qlonglong.
        case coltype::Byte:
            return QVariant(qlonglong(b.u8(0)));
        case coltype::Int:
            return QVariant(qlonglong(qint16(b.u16(0))));
        case coltype::Long:
            return QVariant(qlonglong(qint32(b.u32(0))));
        case coltype::Money:
            // Currency is an integer count of ten-thousandths: 12345 gives 1.2345.
            return QVariant(double(qint64(b.u64(0))) / 10000.0);
        case coltype::Float: {
            const quint32 raw = b.u32(0);
            float f;
            // The raw bits are copied into the floating type, which takes them as IEEE 754 values.
            std::memcpy(&f, &raw, 4);
            return QVariant(double(f));
        }
        case coltype::Double:
        case coltype::DateTime: {
            const quint64 raw = b.u64(0);
            double d;
            std::memcpy(&d, &raw, 8);
            if (c.type == coltype::Double) {
                return QVariant(d);
            }
            const QString t = dateText(d);
            return t.isEmpty() ? QVariant() : QVariant(t);
        }
        case coltype::Guid:
            // With braces and in upper case the text is 38 characters, the size mappedType reports
            // for GUID columns.
            return QVariant(QUuid(b.u32(0), b.u16(4), b.u16(6), b.u8(8), b.u8(9), b.u8(10),
                                  b.u8(11), b.u8(12), b.u8(13), b.u8(14), b.u8(15))
                                .toString(QUuid::WithBraces)
                                .toUpper());
        case coltype::Numeric: {
            // A sign byte, then a 128-bit magnitude as four 32-bit words, most significant first.
            double magnitude = 0;
            for (int w = 0; w < 4; ++w) {
                // The scale divides the magnitude, so 12345 with scale 2 gives 123.45, and a set
                // top bit in the sign byte negates it.
                magnitude = magnitude * 4294967296.0 + double(b.u32(1 + 4 * w));
            }
            const double v = magnitude / std::pow(10.0, c.scale);
            return QVariant((b.u8(0) & 0x80) ? -v : v);
        }
        case coltype::Text:
            return QVariant(text(bytes));
        case coltype::Memo:
            // Memo and OLE fields hold a 12-byte reference that longValue resolves. A memo is then
            // decoded as text, while an OLE value is returned as bytes.
            return QVariant(text(longValue(bytes)));
        case coltype::Ole:
            return QVariant(longValue(bytes));
        // Binary and any unknown type come back as their raw bytes.
        default:
            return QVariant(bytes);
    }
}

// A memo or OLE field: 12 bytes of length, kind and pointer, the data inline after them, in
// one row elsewhere, or in a chain of rows each starting with the pointer to the next.
QByteArray File::longValue(const QByteArray& field) {
    const std::function<void(const QString&)> fail = [this](const QString& w) { damaged(w); };
    const Bytes f(field, fail);
    const quint32 word = f.u32(0);
    // The top two bits of the first word choose where the data lies; the low 30 bits are its
    // length, capped at MaxLongValue.
    const qint64 length = word & 0x3FFFFFFF;
    if (length > MaxLongValue) {
        damaged(QStringLiteral("a memo field is larger than %1 bytes").arg(MaxLongValue));
    }
    if (word & 0x80000000u) {
        // Inline data follows the 12-byte header, and a length past the field fails in Bytes.
        return f.mid(12, length);
    }
    quint32 pointer = f.u32(4);
    if (word & 0x40000000u) {
        // The data is the start of that one row; a row shorter than the length is damage.
        const QByteArray row = rowAt(pointer);
        return Bytes(row, fail).mid(0, length);
    }
    QByteArray value;
    // Otherwise each row of the chain starts with the pointer to the next, and only the bytes
    // still missing are taken from it. A zero pointer before the length is reached, or more hops
    // than the file has row pointers, is damage.
    for (quint32 hops = 0; value.size() < length; ++hops) {
        if (pointer == 0 || hops > m_pageCount * 256ull) {
            damaged(QStringLiteral("a memo field's chain of pages breaks off"));
        }
        const QByteArray row = rowAt(pointer);
        if (row.size() <= 4) {
            damaged(QStringLiteral("a memo field's chain of pages is empty"));
        }
        const Bytes r(row, fail);
        pointer = r.u32(0);
        value += row.mid(4, length - value.size());
    }
    return value;
}

// Jet 4 keeps text as UCS-2, optionally compressed: after FF FE, runs of one byte per
// character and runs of two, each 00 byte switching between them. Jet 3 keeps text in the
// file's code page.
QString File::text(const QByteArray& bytes) const {
    if (m_version == Version::Jet3) {
        // Another Jet 3 code page is decoded by QStringDecoder when this Qt build knows it; 1252,
        // and any code page it does not know, fall back to fromCp1252.
        if (m_codePage != 1252) {
            QStringDecoder decoder(QStringLiteral("windows-%1").arg(m_codePage).toLatin1());
            if (decoder.isValid()) {
                return decoder.decode(bytes);
            }
        }
        return fromCp1252(bytes);
    }
    QString out;
    const auto* p = reinterpret_cast<const quint8*>(bytes.constData());
    const qsizetype n = bytes.size();
    // Example: FF FE 41 42 00 43 00 starts at one byte per character, giving "AB". The 00 then
    // switches to two bytes, so 43 00 gives U+0043.
    if (n >= 2 && p[0] == 0xFF && p[1] == 0xFE) {
        bool compressed = true;
        for (qsizetype i = 2; i < n;) {
            if (p[i] == 0) {
                compressed = !compressed;
                ++i;
            } else if (compressed) {
                out.append(QChar(p[i++]));
            } else if (i + 1 < n) {
                out.append(QChar(char16_t(p[i] | (p[i + 1] << 8))));
                i += 2;
            } else {
                // A lone last byte in a two-byte run ends the text.
                break;
            }
        }
        return out;
    }
    out.reserve(n / 2);
    // Without the marker the text is UTF-16 little-endian, and an odd last byte is dropped.
    for (qsizetype i = 0; i + 1 < n; i += 2) {
        out.append(QChar(char16_t(p[i] | (p[i + 1] << 8))));
    }
    return out;
}

MappedType mappedType(const Column& column, Version version) {
    switch (column.type) {
        case coltype::Bool:
            return {type::YesNo, 2};
        case coltype::Byte:
            return {type::TinyInt, 1};
        case coltype::Int:
            return {type::SmallInt, 2};
        case coltype::Long:
            return {type::Integer, 4};
        case coltype::Money:
            return {type::Currency, 8};
        case coltype::Float:
            return {type::Single, 4};
        case coltype::Double:
            return {type::Double, 8};
        case coltype::DateTime:
            return {type::Date, 8};
        case coltype::Numeric:
            return {type::Decimal, 19};
        case coltype::Memo:
        case coltype::Ole:
            return {type::Memo, 536870910};
        case coltype::Guid:
            return {type::Text, 38};
        default: {
            // Jet 4 stores text lengths in bytes of two-byte characters, so 100 bytes are 50
            // characters; a length of 0 is reported as 255.
            const int size = version == Version::Jet4 ? column.length / 2 : column.length;
            return {type::Text, size > 0 ? size : 255};
        }
    }
}

}  // namespace db::jet
