/*
 * Builds the bytes of a seven-page Jet 3 database with a catalogue and one table of Person rows,
 * for tests that read such files. build lays out the header, the page maps, the two table
 * definitions and their data pages, in that order, into one zero-filled buffer. definition,
 * dataPage and row share one layout: little-endian numbers written by put16 and put32, rows packed
 * backwards from the end of a page, and page references written as page << 8 | row. personRow
 * fills a row from a Person, putting a short memo in the row and a long one on page 6.
 */
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <cstring>

// Writes a small Jet 3 database (2 KB pages, text in code page 1252) from the format's
// description, since no program here can write one:
//   page 0 header, 1 page maps, 2 catalogue definition, 3 catalogue rows,
//   4 table definition, 5 table rows, 6 a long memo value.
// The table "People": ID long, NAME text(50), AMOUNT double, SEEN date, OK yes/no, NOTE memo.
namespace jettest {

constexpr int PageSize = 2048;

// One table row; an invalid QVariant in id, name or amount makes that column Null.
struct Person {
    QVariant id, name, amount;
    double seen = 0;  // days since 1899-12-30; 0 with seenNull for a null
    bool seenNull = false;
    bool ok = false;
    // An empty note makes the NOTE column Null; from 64 bytes up the note is written to page 6
    // rather than into the row.
    QByteArray note;  // code page bytes; a long note goes to page 6
    bool deleted = false;
};

// Holds no state, so one builder can be used for any number of files.
class Jet3Builder {
  public:
    // A column: its type code, its name, whether it sits in the fixed part of the row, and its
    // length.
    struct Col {
        int type;
        const char* name;
        bool fixed;
        int length;
    };

    QByteArray build(const QList<Person>& people) {
        // Every page starts as zeros; page 6 stays that way when no note is long.
        QByteArray file(7 * PageSize, '\0');
        header(file);
        // Page maps: bitmaps from page 0 marking the catalogue's and the table's data pages.
        QList<QByteArray> maps = {bitmap(3), bitmap(5)};
        dataPage(file, 1, 0, maps, {});
        // The catalogue's last argument, 1 << 8 | 0, points to page 1 row 0, the map of page 3;
        // the table's 1 << 8 | 1 points to row 1, the map of page 5.
        definition(file, 2,
                   {{0x04, "Id", true, 4},
                    {0x0A, "Name", false, 255},
                    {0x03, "Type", true, 2},
                    {0x04, "Flags", true, 4}},
                   (1 << 8) | 0);
        QList<QByteArray> catalogue;
        // People's id 4 is the page its definition goes to below.
        catalogue << catalogueRow(4, "People", 1, 0) << catalogueRow(7, "MSysACEs", 1, 0x80000002)
                  << catalogueRow(8, "Query1", 5, 0);
        // The owner, page 2, is the definition these rows belong to, as page 4 is for the table
        // rows on page 5.
        dataPage(file, 3, 2, catalogue, {});
        definition(file, 4, columns(), (1 << 8) | 1);
        QList<QByteArray> rows;
        QList<bool> deleted;
        QByteArray longNote;
        for (const Person& p : people) {
            // Each long note overwrites longNote, and every long memo points to page 6 row 0, so
            // only one long note can be kept.
            rows << personRow(p, longNote);
            deleted << p.deleted;
        }
        dataPage(file, 5, 4, rows, deleted);
        if (!longNote.isEmpty()) {
            dataPage(file, 6, 0, {longNote}, {});
        }
        return file;
    }

    static QList<Col> columns() {
        // The fixed columns' offsets come out as ID 0, AMOUNT 4 and SEEN 12; OK has no bytes, and
        // NAME and NOTE are variable columns 0 and 1.
        return {{0x04, "ID", true, 4},   {0x0A, "NAME", false, 50}, {0x07, "AMOUNT", true, 8},
                {0x08, "SEEN", true, 8}, {0x01, "OK", true, 0},     {0x0C, "NOTE", false, 0}};
    }

    // Little-endian: put16(b, 0, 0x1234) writes 0x34 and then 0x12.
    static void put16(QByteArray& b, int at, int v) {
        b[at] = char(v & 0xFF);
        b[at + 1] = char((v >> 8) & 0xFF);
    }
    static void put32(QByteArray& b, int at, quint32 v) {
        put16(b, at, int(v & 0xFFFF));
        put16(b, at + 2, int(v >> 16));
    }

  private:
    static void header(QByteArray& file) {
        QByteArray h(0x18 + 126, '\0');
        // The 20 bytes are copied as written, including the zero after "DB".
        std::memcpy(h.data(), "\x00\x01\x00\x00Standard Jet DB\x00", 20);
        QByteArray plain(126, '\0');
        // The code page is written into the plain block, which is encoded as a whole and placed at
        // 0x18.
        put16(plain, 0x3C - 0x18, 1252);
        h.replace(0x18, 126, rc4(plain));
        file.replace(0, h.size(), h);
    }

    // RC4 with a fixed 4-byte key: the key schedule and then the keystream XORed over the data, so
    // the same call both encodes and decodes.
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

    static QByteArray bitmap(int page) {
        // Five leading bytes and then a four-byte bitmap for pages 0 to 31.
        QByteArray m(5 + 4, '\0');
        m[0] = 0;
        put32(m, 1, 0);
        m[5 + page / 8] = char(1 << (page % 8));
        return m;
    }

    static void dataPage(QByteArray& file, int page, quint32 owner, const QList<QByteArray>& rows,
                         const QList<bool>& deleted) {
        QByteArray p(PageSize, '\0');
        p[0] = 0x01;
        p[1] = 0x01;
        put32(p, 4, owner);
        put16(p, 8, int(rows.size()));
        int end = PageSize;
        for (int i = 0; i < rows.size(); ++i) {
            // Rows fill the page from its end backwards: a 20-byte first row starts at 2028, and
            // the next ends there.
            const int start = end - int(rows[i].size());
            p.replace(start, rows[i].size(), rows[i]);
            // Each row's slot at 10 + 2 * i holds its start, with 0x8000 added when the row is
            // marked deleted; a missing flag counts as not deleted.
            put16(p, 10 + 2 * i, start | (i < deleted.size() && deleted[i] ? 0x8000 : 0));
            end = start;
        }
        file.replace(page * PageSize, PageSize, p);
    }

    static void definition(QByteArray& file, int page, const QList<Col>& cols, quint32 map) {
        QByteArray d(PageSize, '\0');
        d[0] = 0x02;
        d[1] = 0x01;
        d[20] = 0x4E;
        int varCount = 0;
        for (const Col& c : cols)
            varCount += c.fixed ? 0 : 1;
        put16(d, 21, int(cols.size()));
        put16(d, 23, varCount);
        put16(d, 25, int(cols.size()));
        put32(d, 35, map);
        // Column entries are 18 bytes each from offset 43, and the names follow the last entry.
        int at = 43, fixedOffset = 0, varIndex = 0;
        for (int i = 0; i < cols.size(); ++i, at += 18) {
            const Col& c = cols[i];
            d[at] = char(c.type);
            put16(d, at + 1, i);
            put16(d, at + 3, c.fixed ? 0 : varIndex++);
            put16(d, at + 5, i);
            // Every column gets the 0x02 flag; fixed columns also get 0x01.
            d[at + 13] = char((c.fixed ? 0x01 : 0) | 0x02);
            put16(d, at + 14, c.fixed ? fixedOffset : 0);
            put16(d, at + 16, c.length);
            // A yes/no column (type 0x01) takes no space among the fixed bytes, so the offset does
            // not advance.
            if (c.fixed && c.type != 0x01)
                fixedOffset += c.length;
        }
        for (const Col& c : cols) {
            const int n = int(std::strlen(c.name));
            d[at] = char(n);
            d.replace(at + 1, n, c.name);
            at += 1 + n;
        }
        // Stores the length of everything after offset 8: for the catalogue's four columns the
        // names start at 115 and end at 134, giving 126.
        put32(d, 8, quint32(at - 8));
        file.replace(page * PageSize, PageSize, d);
    }

    // A row: column count, fixed data, variable data, then backwards from the end the null
    // mask, the count of variable columns, their offsets and the end of the data.
    static QByteArray row(int columnCount, const QByteArray& fixed, const QList<QByteArray>& vars,
                          quint32 presentMask) {
        QByteArray r;
        r.append(char(columnCount));
        r.append(fixed);
        QList<int> offsets;
        for (const QByteArray& v : vars) {
            offsets << int(r.size());
            r.append(v);
        }
        // Each offset and the end are stored in one byte, which the short rows built here fit; for
        // catalogue row "People", 1 + 10 fixed bytes + 6 name bytes give an end of 17.
        r.append(char(r.size()));  // end of data
        for (int i = int(offsets.size()) - 1; i >= 0; --i)
            r.append(char(offsets[i]));
        r.append(char(vars.size()));
        // One mask byte per eight columns, with bit i set when column i has a value: four or six
        // columns take one byte.
        for (int i = 0; i < (columnCount + 7) / 8; ++i)
            r.append(char((presentMask >> (8 * i)) & 0xFF));
        return r;
    }

    static QByteArray catalogueRow(quint32 id, const char* name, int type, quint32 flags) {
        QByteArray fixed(10, '\0');
        put32(fixed, 0, id);
        put16(fixed, 4, type);
        put32(fixed, 6, flags);
        // Its fixed bytes match the catalogue definition: Id at 0, Type at 4, Flags at 6.
        return row(4, fixed, {QByteArray(name)}, 0x0F);
    }

    QByteArray personRow(const Person& p, QByteArray& longNote) {
        QByteArray fixed(20, '\0');
        quint32 present = 0;
        if (p.id.isValid()) {
            put32(fixed, 0, quint32(p.id.toInt()));
            present |= 1;
        }
        QByteArray name;
        if (p.name.isValid()) {
            name = p.name.toByteArray();
            present |= 2;
        }
        if (p.amount.isValid()) {
            const double v = p.amount.toDouble();
            std::memcpy(fixed.data() + 4, &v, 8);
            present |= 4;
        }
        if (!p.seenNull) {
            std::memcpy(fixed.data() + 12, &p.seen, 8);
            present |= 8;
        }
        // OK's value is only its mask bit, so a false OK reads the same as a Null one.
        if (p.ok)
            present |= 16;
        QByteArray memo;
        if (!p.note.isEmpty()) {
            // A memo has a 12-byte header whose first 4 bytes give the note's length plus a flag.
            memo = QByteArray(12, '\0');
            if (p.note.size() < 64) {
                // A short note: flag 0x80000000, with the bytes right after the header inside the
                // row.
                put32(memo, 0, quint32(p.note.size()) | 0x80000000u);
                memo.append(p.note);
            } else {
                put32(memo, 0, quint32(p.note.size()) | 0x40000000u);
                // A long note: flag 0x40000000, and the header points to page 6 row 0, where build
                // writes the note.
                put32(memo, 4, (6u << 8) | 0);
                longNote = p.note;
            }
            present |= 32;
        }
        QList<QByteArray> vars = {name, memo};
        return row(6, fixed, vars, present);
    }
};

}  // namespace jettest
