#pragma once

#include <sqlite3.h>

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QList>
#include <QString>
#include <QVariant>
#include <cstring>

#include "platform/db/Database.h"

// Writes a small Jet database from the format's description, since no program here can write
// one; libmdb reads what it writes. Jet 3 (2 KB pages, text in code page 1252) unless told Jet 4
// (4 KB pages, text in UCS-2):
//   page 0 header, 1 page maps, 2 catalogue definition, 3 catalogue rows,
//   4 table definition (no indexes), 5... the table's rows, then the long values' pages (one,
//   or a chain of them past LongRow bytes), marked as long-value pages.
// The catalogue also lists a system table and a query, which readers must not show.
namespace jettest {

// The page size of Jet 3; a Jet 4 builder's is pageSize().
constexpr int PageSize = 2048;
// The longest long value on a page of its own: longer ones go on a chain of pages.
constexpr int LongRow = 2000;

namespace jt {
constexpr int Bool = 0x01, Byte = 0x02, Int = 0x03, Long = 0x04, Single = 0x06, Double = 0x07,
              DateTime = 0x08, Binary = 0x09, Text = 0x0A, Ole = 0x0B, Memo = 0x0C;
}

struct Col {
    int type;
    QString name;
    int length = 0;  // text and binary columns, in characters or bytes
};

// A row's values in column order: null (invalid QVariant), whole numbers, doubles (also days
// since 1899-12-30 for dates), bool, text as QByteArray in code page 1252 or as Latin-1 QString.
using Row = QVariantList;

inline void put16(QByteArray& b, int at, int v) {
    b[at] = char(v & 0xFF);
    b[at + 1] = char((v >> 8) & 0xFF);
}
inline void put32(QByteArray& b, int at, quint32 v) {
    put16(b, at, int(v & 0xFFFF));
    put16(b, at + 2, int(v >> 16));
}

class JetBuilder {
  public:
    QByteArray tableName = "People";
    // The catalogue's row of the table on a second page of the catalogue, the last of the file.
    bool tableRowOnPageOfItsOwn = false;
    bool jet4 = false;

    int pageSize() const { return jet4 ? 4096 : PageSize; }
    // Where a data page holds its count of rows; the rows' offsets follow it.
    int rowCountAt() const { return jet4 ? 12 : 8; }
    // Where a table's definition holds its count of rows.
    int definitionRowCountAt() const { return jet4 ? 16 : 12; }
    // The owner that marks a page of long values.
    static constexpr quint32 LongValueOwner = 0x4C41564C;  // "LVAL"

    // A table of a file of several.
    struct Table {
        QByteArray name;
        QList<Col> cols;
        QList<Row> rows;
        QList<bool> deleted = {};  // marks rows written as deleted
    };

    // A file of the one table `tableName`. `deleted` marks rows written as deleted.
    QByteArray build(const QList<Col>& cols, const QList<Row>& rows,
                     const QList<bool>& deleted = {}) {
        return buildTables({{tableName, cols, rows, deleted}});
    }

    // A file of several tables, each after the one before: its definition, its rows, its long
    // values. The first one's definition is on page 4, its rows from page 5 on.
    QByteArray buildTables(const QList<Table>& tables) {
        m_file = QByteArray(5 * pageSize(), '\0');
        header();
        QList<QByteArray> catalogue = {catalogueRow(7, "MSysACEs", 1, 0x80000002),
                                       catalogueRow(8, "Query1", 5, 0)};
        QList<QByteArray> maps;
        int page = 4;
        for (int t = 0; t < tables.size(); ++t) {
            const Table& table = tables[t];
            // A table's id is the page of its definition: not those of the other objects.
            while (page == 7 || page == 8)
                ++page;
            const int own = page++;
            if (t > 0 || !tableRowOnPageOfItsOwn)
                catalogue.insert(t, catalogueRow(quint32(own), table.name, 1, 0));
            int live = 0;
            for (int i = 0; i < table.rows.size(); ++i)
                live += i < table.deleted.size() && table.deleted[i] ? 0 : 1;
            definition(own, table.cols, quint32((1 << 8) | (t + 1)), live);
            // Rows fill pages from the next on; long memos go to pages after them.
            m_longPages.clear();
            m_nextLong = page + pagesFor(table.cols, table.rows);
            QList<QByteArray> encoded(table.rows.size());
            for (int i = 0; i < table.rows.size(); ++i)
                encoded[i] = row(table.cols, table.rows[i]);
            QList<int> dataPages;
            for (int i = 0; i < encoded.size();) {
                QList<QByteArray> on;
                QList<bool> gone;
                int used = rowCountAt() + 2;
                while (i < encoded.size() && used + encoded[i].size() + 2 <= pageSize()) {
                    used += int(encoded[i].size()) + 2;
                    on << encoded[i];
                    gone << (i < table.deleted.size() && table.deleted[i]);
                    ++i;
                }
                dataPage(page, quint32(own), on, gone);
                dataPages << page++;
            }
            for (const QByteArray& value : m_longPages)
                dataPage(page++, LongValueOwner, {value}, {});
            maps << bitmap(dataPages);
        }
        definition(2, catalogueColumns(), (1 << 8) | 0, 2 + int(tables.size()));
        dataPage(3, 2, catalogue, {});
        QList<int> cataloguePages = {3};
        if (tableRowOnPageOfItsOwn) {
            cataloguePages << page;
            dataPage(page++, 2, {catalogueRow(4, tables.value(0).name, 1, 0)}, {});
        }
        dataPage(1, 0, QList<QByteArray>{bitmap(cataloguePages)} + maps, {});
        return m_file;
    }

  private:
    static int fixedSize(int type) {
        switch (type) {
            case jt::Byte:
                return 1;
            case jt::Int:
                return 2;
            case jt::Long:
            case jt::Single:
                return 4;
            case jt::Double:
            case jt::DateTime:
                return 8;
            default:
                return 0;
        }
    }
    static bool isFixed(int type) {
        return type != jt::Text && type != jt::Memo && type != jt::Ole && type != jt::Binary;
    }

    int pagesFor(const QList<Col>& cols, const QList<Row>& rows) {
        // Page count with long memos left out of the rows' size (12 bytes each in the row).
        int pages = rows.isEmpty() ? 0 : 1, used = rowCountAt() + 2;
        const int saved = m_nextLong;
        for (const Row& r : rows) {
            const int size = int(row(cols, r).size()) + 2;
            if (used + size > pageSize()) {
                ++pages;
                used = rowCountAt() + 2;
            }
            used += size;
        }
        m_longPages.clear();
        m_nextLong = saved;
        return pages;
    }

    void header() {
        // The part of the header that is scrambled, as long as the version has it.
        const int scrambled = jet4 ? 128 : 126;
        QByteArray h(0x18 + scrambled, '\0');
        std::memcpy(h.data(), "\x00\x01\x00\x00Standard Jet DB\x00", 20);
        h[0x14] = jet4 ? 1 : 0;
        QByteArray plain(scrambled, '\0');
        put16(plain, 0x3C - 0x18, 1252);
        h.replace(0x18, scrambled, rc4(plain));
        m_file.replace(0, h.size(), h);
    }

    static QByteArray rc4(QByteArray data) {
        const unsigned char key[4] = {0xC7, 0xDA, 0x39, 0x6B};
        unsigned char s[256];
        for (int i = 0; i < 256; ++i)
            s[i] = (unsigned char)i;
        for (int i = 0, j = 0; i < 256; ++i) {
            j = (j + s[i] + key[i % 4]) & 0xFF;
            std::swap(s[i], s[j]);
        }
        for (int n = 0, i = 0, j = 0; n < data.size(); ++n) {
            i = (i + 1) & 0xFF;
            j = (j + s[i]) & 0xFF;
            std::swap(s[i], s[j]);
            data[n] = char((unsigned char)data[n] ^ s[(s[i] + s[j]) & 0xFF]);
        }
        return data;
    }

    // A page map of the first kind: a bitmap of pages counted from page 0.
    static QByteArray bitmap(const QList<int>& pages) {
        int last = 0;
        for (int p : pages)
            last = std::max(last, p);
        QByteArray m(5 + last / 8 + 1, '\0');
        for (int p : pages)
            m[5 + p / 8] = char(quint8(m[5 + p / 8]) | (1 << (p % 8)));
        return m;
    }

    void dataPage(int page, quint32 owner, const QList<QByteArray>& rows,
                  const QList<bool>& deleted) {
        QByteArray p(pageSize(), '\0');
        p[0] = 0x01;
        p[1] = 0x01;
        put32(p, 4, owner);
        put16(p, rowCountAt(), int(rows.size()));
        int end = pageSize();
        for (int i = 0; i < rows.size(); ++i) {
            const int start = end - int(rows[i].size());
            p.replace(start, rows[i].size(), rows[i]);
            // A deleted row carries both flags, as Jet writes it.
            put16(p, rowCountAt() + 2 + 2 * i,
                  start | (i < deleted.size() && deleted[i] ? 0xC000 : 0));
            end = start;
        }
        place(page, p);
    }

    void place(int page, const QByteArray& bytes) {
        if (m_file.size() < (page + 1) * pageSize())
            m_file.resize((page + 1) * pageSize(), '\0');
        m_file.replace(page * pageSize(), pageSize(), bytes);
    }

    void definition(int page, const QList<Col>& cols, quint32 map, int rowCount) {
        QByteArray d(pageSize(), '\0');
        d[0] = 0x02;
        d[1] = 0x01;
        // Jet 4's fields from the table's kind on lie 20 bytes further.
        const int shift = jet4 ? 20 : 0;
        int varCount = 0;
        for (const Col& c : cols)
            varCount += isFixed(c.type) ? 0 : 1;
        put32(d, definitionRowCountAt(), quint32(rowCount));
        d[20 + shift] = 0x4E;
        put16(d, 21 + shift, int(cols.size()));
        put16(d, 23 + shift, varCount);
        put16(d, 25 + shift, int(cols.size()));
        put32(d, 35 + shift, map);
        put32(d, 39 + shift, map);
        const int entry = jet4 ? 25 : 18;
        int at = 43 + shift, fixedOffset = 0, varIndex = 0;
        for (int i = 0; i < cols.size(); ++i, at += entry) {
            const Col& c = cols[i];
            const bool fixed = isFixed(c.type);
            const int length = fixed                        ? fixedSize(c.type)
                               : jet4 && c.type == jt::Text ? 2 * c.length
                                                            : c.length;
            // A Jet 4 column's entry has 4 more bytes after its type and 7 before its offset.
            const int wide = jet4 ? 4 : 0;
            d[at] = char(c.type);
            put16(d, at + 1 + wide, i);
            put16(d, at + 3 + wide, fixed ? 0 : varIndex++);
            put16(d, at + 5 + wide, i);
            d[at + 13 + (jet4 ? 2 : 0)] = char((fixed ? 0x01 : 0) | 0x02);
            put16(d, at + 14 + (jet4 ? 7 : 0), fixed ? fixedOffset : 0);
            put16(d, at + 16 + (jet4 ? 7 : 0), length);
            fixedOffset += fixedSize(c.type);
        }
        for (const Col& c : cols) {
            const QByteArray n = jet4 ? ucs2(c.name) : c.name.toLatin1();
            if (jet4) {
                put16(d, at, int(n.size()));
                at += 2;
            } else {
                d[at++] = char(n.size());
            }
            d.replace(at, n.size(), n);
            at += int(n.size());
        }
        // No list of long-value columns' pages: only its end. The length, as genuine files give
        // it, counts from the page's start to that end.
        put16(d, at, 0xFFFF);
        at += 2;
        put32(d, 8, quint32(at));
        place(page, d);
    }

    static QByteArray ucs2(const QString& text) {
        QByteArray out;
        for (const QChar c : text) {
            out.append(char(c.unicode() & 0xFF));
            out.append(char(c.unicode() >> 8));
        }
        return out;
    }

    // A text's bytes as the version stores them: code page 1252 or UCS-2.
    QByteArray textOf(const QVariant& v) const {
        const bool bytes = v.typeId() == QMetaType::QByteArray;
        if (jet4)
            return ucs2(bytes ? QString::fromLatin1(v.toByteArray()) : v.toString());
        return bytes ? v.toByteArray() : v.toString().toLatin1();
    }

    static QByteArray bytesOf(const QVariant& v) {
        return v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toLatin1();
    }

    // A row: column count, fixed data, variable data, then backwards from the end the null
    // mask, the count of variable columns, their offsets and the end of the data (Jet 4: two
    // bytes each).
    QByteArray row(const QList<Col>& cols, const Row& values) {
        QByteArray fixed;
        QList<QByteArray> vars;
        quint32 present = 0;
        for (int i = 0; i < cols.size(); ++i) {
            const Col& c = cols[i];
            const QVariant v = values.value(i);
            const bool has = v.isValid() && !v.isNull();
            QByteArray bytes(fixedSize(c.type), '\0');
            if (has)
                present |= 1u << i;
            switch (c.type) {
                case jt::Bool:
                    if (!v.toBool())
                        present &= ~(1u << i);
                    break;
                case jt::Byte:
                    bytes[0] = char(v.toInt());
                    break;
                case jt::Int:
                    put16(bytes, 0, v.toInt());
                    break;
                case jt::Long:
                    put32(bytes, 0, quint32(v.toLongLong()));
                    break;
                case jt::Single: {
                    const float f = v.toFloat();
                    std::memcpy(bytes.data(), &f, 4);
                    break;
                }
                case jt::Double:
                case jt::DateTime: {
                    const double d = v.toDouble();
                    std::memcpy(bytes.data(), &d, 8);
                    break;
                }
                case jt::Text:
                    bytes = has ? textOf(v) : QByteArray();
                    break;
                case jt::Binary:
                    bytes = has ? bytesOf(v) : QByteArray();
                    break;
                case jt::Memo:
                case jt::Ole: {
                    bytes.clear();
                    if (!has)
                        break;
                    const QByteArray text = c.type == jt::Memo ? textOf(v) : bytesOf(v);
                    bytes = QByteArray(12, '\0');
                    if (text.size() < 64) {
                        put32(bytes, 0, quint32(text.size()) | 0x80000000u);
                        bytes.append(text);
                    } else if (text.size() <= LongRow) {
                        put32(bytes, 0, quint32(text.size()) | 0x40000000u);
                        put32(bytes, 4, quint32(m_nextLong++) << 8);
                        m_longPages << text;
                    } else {
                        // A chain of pages, each row starting with where the next one is.
                        put32(bytes, 0, quint32(text.size()));
                        put32(bytes, 4, quint32(m_nextLong) << 8);
                        for (qsizetype at = 0; at < text.size(); at += LongRow - 4) {
                            const QByteArray piece = text.mid(at, LongRow - 4);
                            QByteArray link(4, '\0');
                            ++m_nextLong;
                            if (at + piece.size() < text.size())
                                put32(link, 0, quint32(m_nextLong) << 8);
                            m_longPages << link + piece;
                        }
                    }
                    break;
                }
            }
            if (isFixed(c.type))
                fixed.append(bytes);
            else
                vars << bytes;
        }
        const auto number = [this](QByteArray& r, int n) {
            r.append(char(n & 0xFF));
            if (jet4)
                r.append(char(n >> 8));
        };
        QByteArray r;
        number(r, int(cols.size()));
        r.append(fixed);
        QList<int> offsets;
        for (const QByteArray& v : vars) {
            offsets << int(r.size());
            r.append(v);
        }
        Q_ASSERT(jet4 || r.size() < 250);  // no jump table written
        number(r, int(r.size()));          // end of data
        for (int i = int(offsets.size()) - 1; i >= 0; --i)
            number(r, offsets[i]);
        number(r, int(vars.size()));
        for (int i = 0; i < (int(cols.size()) + 7) / 8; ++i)
            r.append(char((present >> (8 * i)) & 0xFF));
        return r;
    }

    // libmdb reads the catalogue's properties column too (Null here).
    static QList<Col> catalogueColumns() {
        return {{jt::Long, "Id"},
                {jt::Text, "Name", 255},
                {jt::Int, "Type"},
                {jt::Long, "Flags"},
                {jt::Ole, "LvProp"}};
    }

    QByteArray catalogueRow(quint32 id, const QByteArray& name, int type, quint32 flags) {
        return row(catalogueColumns(), {qlonglong(id), name, type, qlonglong(flags), QVariant()});
    }

    QByteArray m_file;
    QList<QByteArray> m_longPages;
    int m_nextLong = 0;
};

// The people table of the reader's tests: ID, NAME, AMOUNT, SEEN, OK, NOTE.
inline QList<Col> peopleColumns() {
    return {{jt::Long, "ID"},       {jt::Text, "NAME", 50}, {jt::Double, "AMOUNT"},
            {jt::DateTime, "SEEN"}, {jt::Bool, "OK"},       {jt::Memo, "NOTE"}};
}

// A table of one of our database files written as a Jet 3 file holding a table of that name,
// with the types mapped to their Jet kinds (dates as days since 1899-12-30).
inline QByteArray jetCopyOf(const QString& sqlitePath, const QString& table) {
    QList<Col> cols;
    for (const db::FieldDef& f : db::tableFields(sqlitePath, table)) {
        switch (f.type) {
            case db::type::Integer:
            case db::type::BigInt:
                cols << Col{jt::Long, f.name};
                break;
            case db::type::SmallInt:
                cols << Col{jt::Int, f.name};
                break;
            case db::type::TinyInt:
                cols << Col{jt::Byte, f.name};
                break;
            case db::type::Single:
            case db::type::Double:
            case db::type::Currency:
            case db::type::Decimal:
                cols << Col{jt::Double, f.name};
                break;
            case db::type::Date:
                cols << Col{jt::DateTime, f.name};
                break;
            case db::type::YesNo:
                cols << Col{jt::Bool, f.name};
                break;
            case db::type::Memo:
                cols << Col{jt::Memo, f.name};
                break;
            default:
                cols << Col{jt::Text, f.name, f.size};
        }
    }
    QList<Row> rows;
    sqlite3* h = nullptr;
    sqlite3_open_v2(QFile::encodeName(sqlitePath).constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = "select * from \"" + table.toUtf8() + "\"";
    if (sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            Row row;
            for (int i = 0; i < cols.size(); ++i) {
                if (sqlite3_column_type(st, i) == SQLITE_NULL) {
                    row << QVariant();
                } else if (cols[i].type == jt::Text || cols[i].type == jt::Memo) {
                    row << QString::fromUtf8(
                        reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
                } else if (cols[i].type == jt::Double) {
                    row << sqlite3_column_double(st, i);
                } else if (cols[i].type == jt::DateTime) {
                    const QDateTime t = QDateTime::fromString(
                        QString::fromUtf8(
                            reinterpret_cast<const char*>(sqlite3_column_text(st, i))),
                        QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                    row << double(QDate(1899, 12, 30).daysTo(t.date())) +
                               t.time().msecsSinceStartOfDay() / 86400000.0;
                } else {
                    row << qlonglong(sqlite3_column_int64(st, i));
                }
            }
            rows << row;
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(h);
    JetBuilder builder;
    builder.tableName = table.toLatin1();
    return builder.build(cols, rows);
}

}  // namespace jettest
