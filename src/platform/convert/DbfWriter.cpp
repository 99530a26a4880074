/*
 * Writes a dBase III table in two passes over the same rows. measure widens each field to its
 * widest value and checks dates and numbers early. measured turns those widths into a record
 * length and a file-size check, and only after it can the header be written. textRow builds each
 * fixed-width record in place inside m_buffer, which goes to the device in blocks of about 256
 * KiB. end appends the end mark and, on a seekable device, corrects the header's row count. The
 * header's widths, m_offsets and m_recordLength must agree for every record written.
 */
#include "platform/convert/DbfWriter.h"

#include <QIODevice>
#include <QLocale>
#include <QSet>
#include <algorithm>
#include <cstring>

#include "platform/base/AppError.h"
#include "platform/convert/RecordBytes.h"

namespace convert {

namespace {

// A field descriptor holds its width in one byte. A text is cut at 254 characters, while a number
// wider than 255 makes measured throw instead of being cut.
constexpr int MaxCharWidth = 254;
constexpr int MaxNumberWidth = 255;
// The descriptor keeps 11 bytes for the name, so a name of at most this many bytes is always
// followed by at least one NUL.
constexpr int NameLength = 10;
// Written at byte 29 of the header, where the table names the code page of its texts.
constexpr char Windows1252CodePage = 0x03;
// The largest file measured accepts; its check counts the header, every record and the end mark.
constexpr qint64 MaxFileSize = 2147483647;
// Records go to the file in blocks of about this size.
constexpr qsizetype BlockSize = 256 * 1024;

// A whole number in the digits its fixed notation has: an optional "-", then digits without a
// leading zero (or a lone "0"), few enough to be exact. Such a text goes out as it is.
bool plainWhole(QByteArrayView text) {
    // For example, "-120" passes and is written as it is, while "007", "-0", "+3", "1.5", "" and
    // any text of more than 18 digits fail and are left to the slower fixedNumberOf path.
    const QByteArrayView digits = text.startsWith('-') ? text.sliced(1) : text;
    if (digits.isEmpty() || digits.size() > 18 || (digits.size() > 1 && digits[0] == '0') ||
        (digits.size() != text.size() && digits == "0")) {
        return false;
    }
    return std::all_of(digits.begin(), digits.end(), [](char b) { return b >= '0' && b <= '9'; });
}

// Whether no byte has its high bit set, that is, the text is ASCII and goes out as it is; eight
// bytes at a time, as this runs for every text cell.
bool sevenBit(QByteArrayView text) {
    // The words are only ORed together, so the byte order inside a word does not matter; memcpy
    // reads the eight bytes from any alignment.
    quint64 bits = 0;
    qsizetype i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        quint64 word;
        std::memcpy(&word, text.data() + i, sizeof word);
        bits |= word;
    }
    // The last 0 to 7 bytes, one at a time.
    for (; i < text.size(); ++i) {
        bits |= quint8(text[i]);
    }
    // A byte of 0x80 or more anywhere leaves its high bit in one of the eight byte positions of
    // bits.
    return (bits & 0x8080808080808080ULL) == 0;
}

// A cell's text as the value the conversion's checks read.
QVariant valueOf(QByteArrayView text) {
    // A null view (a missing or Null cell) becomes a Null QVariant, which numberOf reads as
    // nothing; any other view, an empty one included, becomes a QString.
    return text.isNull() ? QVariant() : QVariant(QString::fromUtf8(text));
}

}  // namespace

// Letters are upper-cased and every character that is not an ASCII letter, digit or "_" becomes
// "_". So "first name" gives "FIRST_NAME" and "Größe" gives "GR__E".
std::vector<QByteArray> DbfWriter::fieldNames(const std::vector<Variable>& variables) {
    std::vector<QByteArray> names;
    QSet<QByteArray> taken;
    for (const Variable& var : variables) {
        QByteArray base;
        for (const QChar c : var.name) {
            const char16_t u = c.unicode();
            const bool plain = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') ||
                               (u >= '0' && u <= '9') || u == '_';
            base.append(plain ? char(QChar::toUpper(u)) : '_');
        }
        // Only a name with no characters at all gets "FIELD"; a name made only of other characters
        // keeps its underscores.
        if (base.isEmpty()) {
            base = "FIELD";
        }
        base = base.left(NameLength);
        QByteArray name = base;
        // A taken name gets "_2", "_3" and so on, with the base cut so the whole stays at 10
        // bytes: a second "FIRST_NAMES" (cut to "FIRST_NAME") becomes "FIRST_NA_2". The set holds
        // the final names, so a suffixed name can itself block a later one.
        for (int n = 2; taken.contains(name); ++n) {
            const QByteArray suffix = "_" + QByteArray::number(n);
            name = base.left(NameLength - suffix.size()) + suffix;
        }
        taken.insert(name);
        names.push_back(name);
    }
    return names;
}

// A number field starts with the dictionary's decimals, which measure can only raise. A date field
// is fixed at the 8 bytes of yyyyMMdd. Any other type stays a 'C' field of width 1 until measure
// widens it.
DbfWriter::DbfWriter(std::vector<Variable> variables) : ConvertWriter(std::move(variables)) {
    for (const Variable& var : this->variables()) {
        Field field;
        if (var.type == vartype::Number) {
            field.type = 'N';
            field.decimals = var.decimals;
        } else if (var.type == vartype::Date) {
            field.type = 'D';
            field.width = 8;
        }
        m_fields.push_back(field);
    }
}

// Only the writing state is reset. The widths, m_laidOut and the measured row count from the pass
// before begin are kept.
void DbfWriter::begin(QIODevice&, const output::OutputTable&) {
    m_headerWritten = false;
    m_rows = 0;
    m_buffer.clear();
    m_buffer.reserve(BlockSize + 4096);
}

// The plain-whole shortcut keeps most integers away from the QVariant and QString round trip.
// Other texts go through fixedNumberOf, which gives nothing for Null or empty text and throws for
// a non-number.
std::optional<QByteArray> DbfWriter::numberText(QByteArrayView text, size_t column) const {
    if (plainWhole(text)) {
        return text.toByteArray();
    }
    const std::optional<QString> number = fixedNumberOf(valueOf(text), int(column));
    if (!number) {
        return std::nullopt;
    }
    // Fixed notation is made of digits, a sign and a point, all ASCII, so Latin-1 keeps them byte
    // for byte.
    return number->toLatin1();
}

QByteArray DbfWriter::dateText(QByteArrayView cell, size_t column) const {
    const QString text = QString::fromUtf8(cell).trimmed();
    // A blank text is an empty date, which leaves the field's eight blanks.
    if (text.isEmpty()) {
        return {};
    }
    // Only the first ten characters are read as an ISO date, so the conversion's "yyyy-MM-dd
    // HH:mm:ss" text keeps its date and drops the time. Anything else that is invalid throws with
    // the field's name.
    const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    if (!date.isValid()) {
        throw AppError(err::InvalidArgument,
                       QStringLiteral("The value \"%1\" of the field \"%2\" is not a date.")
                           .arg(text, variables()[column].name));
    }
    return date.toString(QStringLiteral("yyyyMMdd")).toLatin1();
}

void DbfWriter::measure(output::TextRow cells) {
    for (size_t c = 0; c < m_fields.size(); ++c) {
        Field& field = m_fields[c];
        // A row shorter than the dictionary leaves its last fields as null views, which count as
        // empty.
        const QByteArrayView text = c < cells.size() ? cells[c] : QByteArrayView();
        if (field.type == 'N') {
            if (plainWhole(text)) {
                // The sign is included, so "-123" makes integerDigits at least 4.
                field.integerDigits = std::max(field.integerDigits, int(text.size()));
            } else if (const std::optional<QByteArray> bytes = numberText(text, c)) {
                // For example, the fixed text "-12.5" has its point at 3, which gives 3 integer
                // digits (sign included) and 1 decimal.
                const qsizetype point = bytes->indexOf('.');
                field.integerDigits =
                    std::max(field.integerDigits, int(point < 0 ? bytes->size() : point));
                if (point >= 0) {
                    field.decimals = std::max(field.decimals, int(bytes->size() - point - 1));
                }
            }
        } else if (field.type == 'D') {
            // The date is built only to check it, so a bad date fails the measuring pass before
            // any byte is written.
            dateText(text, c);
        } else if (text.size() > field.width) {
            // One byte a character: count the bytes that start a UTF-8 sequence. A text of no
            // more bytes than the width has no more characters either.
            qsizetype characters = 0;
            for (const char b : text) {
                // A byte of the form 10xxxxxx continues a sequence; for example, "Zoë" is 4 bytes
                // but 3 characters.
                characters += (quint8(b) & 0xC0) != 0x80 ? 1 : 0;
            }
            field.width = std::max(field.width, int(std::min<qsizetype>(characters, MaxCharWidth)));
        }
    }
    // This count becomes the header's record count and part of the file size.
    ++m_measuredRows;
}

void DbfWriter::measured() {
    for (size_t c = 0; c < m_fields.size(); ++c) {
        Field& field = m_fields[c];
        if (field.type != 'N') {
            continue;
        }
        // For example, integerDigits 3 and decimals 2 give 3 + 2 + 1 = 6, the point taking one
        // byte; with no decimals, the width is just the integer digits.
        field.width = field.integerDigits + (field.decimals > 0 ? field.decimals + 1 : 0);
        if (field.width > MaxNumberWidth) {
            throw AppError(err::InvalidArgument,
                           QStringLiteral("The field \"%1\" holds a number too long for a dBase "
                                          "number field (%2 characters; at most %3).")
                               .arg(variables()[c].name)
                               .arg(field.width)
                               .arg(MaxNumberWidth));
        }
    }
    // Byte 0 of every record is the deletion flag, hence the 1 before the fields.
    m_recordLength = 1;
    for (const Field& field : m_fields) {
        m_recordLength += field.width;
    }
    // The header keeps the record length in 16 bits.
    if (m_recordLength > 0xFFFF) {
        throw AppError(err::InvalidArgument,
                       QStringLiteral("A dBase record holds at most 65,535 characters; these "
                                      "fields need %1.")
                           .arg(m_recordLength));
    }
    // For example, two fields of widths 10 and 8 make 19-byte records, and the header is 32 + 64 +
    // 1 = 97 bytes. So 1,000 rows need 97 + 19,000 + 1 = 19,098 bytes.
    const qint64 fileSize =
        headerLength() + qint64(m_recordLength) * m_measuredRows + 1;  // and the end mark
    // The row count must also fit the header's 32-bit record count.
    if (fileSize > MaxFileSize || m_measuredRows > qint64(UINT32_MAX)) {
        const QLocale english(QLocale::English);
        throw AppError(err::InvalidArgument,
                       QStringLiteral("A dBase file holds at most %1 bytes (2 GB); these %2 rows "
                                      "of %3 characters need %4.")
                           .arg(english.toString(MaxFileSize), english.toString(m_measuredRows),
                                english.toString(m_recordLength), english.toString(fileSize)));
    }
    // Lets writeHeader skip measuring again.
    m_laidOut = true;
}

qint64 DbfWriter::headerLength() const {
    // The 32-byte table header, a 32-byte descriptor for each field and the 0x0D terminator; for
    // example, 3 fields give 129.
    return 32 + 32 * qint64(m_fields.size()) + 1;
}

void DbfWriter::writeHeader(QIODevice& out) {
    // A writer never shown its rows is laid out from its defaults. Its 'C' fields get width 1, and
    // its numbers get one integer digit plus their decimals.
    if (!m_laidOut) {
        measured();
    }
    const std::vector<QByteArray> names = fieldNames(variables());
    // The last-update date is stored as three bytes: the year minus 1900, the month and the day.
    const QDate date = m_date.isValid() ? m_date : QDate::currentDate();
    QByteArray header;
    header.append(char(0x03));
    header.append(char(date.year() - 1900));
    header.append(char(date.month()));
    header.append(char(date.day()));
    // Bytes 4 to 11 hold the record count, the header length and the record length, written
    // through RecordBytes.
    RecordBytes(header)
        .u32(quint32(m_measuredRows))
        .u16(quint16(headerLength()))
        .u16(quint16(m_recordLength));
    // Bytes 12 to 28 stay zero, the code page goes at 29, and bytes 30 and 31 close the 32 bytes.
    header.append(QByteArray(17, '\0'));
    header.append(Windows1252CodePage);
    header.append(QByteArray(2, '\0'));
    for (size_t c = 0; c < m_fields.size(); ++c) {
        QByteArray descriptor = names[c];
        // The name is padded with NULs to its 11-byte slot. Then come the type, four zero bytes,
        // the width, the decimals and 14 zero bytes, 32 in all.
        descriptor.append(QByteArray(11 - descriptor.size(), '\0'));
        descriptor.append(m_fields[c].type);
        descriptor.append(QByteArray(4, '\0'));
        descriptor.append(char(m_fields[c].width));
        // Only number fields carry decimals in their descriptor.
        descriptor.append(char(m_fields[c].type == 'N' ? m_fields[c].decimals : 0));
        descriptor.append(QByteArray(14, '\0'));
        header.append(descriptor);
    }
    // Ends the descriptors; this is the +1 in headerLength.
    header.append(char(0x0D));
    out.write(header);
    m_headerWritten = true;
    // A flush follows once the buffer reaches BlockSize. So the buffer never holds more than
    // BlockSize - 1 bytes plus one record, and appending a record never reallocates it.
    m_buffer.reserve(BlockSize + m_recordLength);
    m_offsets.clear();
    // Fields start after the deletion flag; for example, widths 10 and 8 give offsets 1 and 11.
    int offset = 1;
    for (const Field& field : m_fields) {
        m_offsets.push_back(offset);
        offset += field.width;
    }
}

// Puts a number's text in fixed notation into its field, right-aligned with the field's
// decimals; a number wider than its field (rows that changed between the passes) fills it
// with "*".
void DbfWriter::placeNumber(char* record, size_t column, QByteArrayView number) {
    const Field& field = m_fields[column];
    const qsizetype point = number.indexOf('.');
    // For example, in a field of width 8 with 2 decimals, "12.5" (1 decimal) needs 5 bytes and
    // becomes "   12.50". "3" gets a point and two zeros and becomes "    3.00".
    const int has = point < 0 ? 0 : int(number.size() - point - 1);
    const bool addPoint = point < 0 && field.decimals > 0;
    const qsizetype size = number.size() + (addPoint ? 1 : 0) + std::max(0, field.decimals - has);
    char* at = record + m_offsets[column];
    if (size > field.width) {
        std::fill(at, at + field.width, '*');
        return;
    }
    // The blanks that textRow wrote stay on the left.
    at += field.width - size;
    at = std::copy(number.begin(), number.end(), at);
    if (addPoint) {
        *at++ = '.';
    }
    std::fill(at, at + std::max(0, field.decimals - has), '0');
}

void DbfWriter::flush(QIODevice& out) {
    out.write(m_buffer);
    m_buffer.resize(0);  // keeps the block's memory
}

void DbfWriter::textRow(QIODevice& out, output::TextRow cells) {
    if (!m_headerWritten) {
        writeHeader(out);
    }
    // The record is made in place in the block of records, blank fields first.
    const qsizetype start = m_buffer.size();
    m_buffer.resize(start + m_recordLength);
    char* const record = m_buffer.data() + start;
    // The blanks also give the deletion flag ' ', the mark of a live record, and leave Null
    // numbers and empty dates blank.
    std::memset(record, ' ', size_t(m_recordLength));
    for (size_t c = 0; c < m_fields.size(); ++c) {
        const Field& field = m_fields[c];
        const QByteArrayView text = c < cells.size() ? cells[c] : QByteArrayView();
        char* const at = record + m_offsets[c];
        if (field.type == 'N') {
            // A Null or empty number gives no text, so its field stays blank.
            if (plainWhole(text)) {
                placeNumber(record, c, text);
            } else if (const std::optional<QByteArray> number = numberText(text, c)) {
                placeNumber(record, c, *number);
            }
        } else if (field.type == 'D') {
            const QByteArray date = dateText(text, c);
            // A date is 8 bytes or none, and the field is 8 bytes wide.
            std::copy(date.begin(), date.end(), at);
        } else if (text.size() <= field.width && sevenBit(text)) {
            std::copy(text.begin(), text.end(), at);
        } else {
            placeText(at, c, text);
        }
    }
    ++m_rows;
    // Once a block is full, it goes to the device.
    if (m_buffer.size() >= BlockSize) {
        flush(out);
    }
}

void DbfWriter::placeText(char* at, size_t column, QByteArrayView text) {
    const int width = m_fields[column].width;
    // singleByte counts the cuts and replacements; blanks then fill whatever part of the width the
    // converted text leaves.
    const QByteArray bytes = singleByte(QString::fromUtf8(text), width);
    std::fill(std::copy(bytes.begin(), bytes.end(), at), at + width, ' ');
}

void DbfWriter::end(QIODevice& out) {
    // A table with no rows still gets its header.
    if (!m_headerWritten) {
        writeHeader(out);
    }
    flush(out);
    // The end mark follows the last record; measured counted its byte in the file size.
    out.write("\x1A", 1);
    // Fewer rows than measured (stopped): the header's count says what was written.
    if (m_rows != m_measuredRows && !out.isSequential()) {
        // A sequential device cannot seek, so its header keeps the measured count. Otherwise the
        // count is rewritten at byte 4, and the position is put back after the end mark.
        const qint64 at = out.pos();
        QByteArray count;
        RecordBytes(count).u32(m_rows);
        out.seek(4);
        out.write(count);
        out.seek(at);
    }
}

}  // namespace convert
