/*
 * Writes an Excel 97 workbook in one pass over the rows and one assembly at the end. begin() must
 * run first, since it resets what an earlier export left. row() turns each non-empty value into a
 * number cell or a shared-string cell in m_cells, while stringIndex() collects the distinct texts.
 * end() builds the globals (fonts, formats, the sheet's place and the string table), appends the
 * sheet with the kept cells and hands the stream to the compound-file writer.
 */
#include "platform/convert/XlsWriter.h"

#include <QIODevice>

#include "platform/base/AppError.h"
#include "platform/convert/CompoundFile.h"
#include "platform/convert/RecordBytes.h"

namespace convert {

namespace {

constexpr quint16 Bof = 0x0809;
constexpr quint16 Eof = 0x000A;
constexpr quint16 CodePage = 0x0042;
constexpr quint16 Window1 = 0x003D;
constexpr quint16 Font = 0x0031;
constexpr quint16 Xf = 0x00E0;
constexpr quint16 Style = 0x0293;
constexpr quint16 BoundSheet = 0x0085;
constexpr quint16 Sst = 0x00FC;
constexpr quint16 Continue = 0x003C;
constexpr quint16 Dimensions = 0x0200;
constexpr quint16 Window2 = 0x023E;
constexpr quint16 Number = 0x0203;
constexpr quint16 LabelSst = 0x00FD;

// The most data one record carries here; sharedStrings() carries longer data on in Continue
// records.
constexpr int MaxRecordData = 8224;
constexpr int MaxCellChars = 32767;
constexpr quint16 CellXf = 15;  // the first cell format after the 15 style formats

// globals() passes one kind for the workbook globals and end() another for the sheet; the rest of
// the data is the same for both.
QByteArray bof(quint16 kind) {
    QByteArray data;
    RecordBytes(data).u16(0x0600).u16(kind).u16(0x0DBB).u16(0x07CC).u32(0).u32(6);
    return data;
}

QByteArray xf(bool style) {
    QByteArray data;
    RecordBytes(data)
        .u16(0)                        // font
        .u16(0)                        // number format: General
        .u16(style ? 0xFFF5 : 0x0001)  // locked; a style format has no parent
        .u8(0x20)                      // bottom aligned
        .u8(0)
        .u8(0)
        .u8(style ? 0xF4 : 0x00)
        .u32(0)
        .u32(0)
        .u16(0x20C0);
    return data;
}

}  // namespace

void XlsWriter::begin(QIODevice&, const output::OutputTable&) {
    m_cells.clear();
    m_stringIndex.clear();
    m_strings.clear();
    m_stringUses = 0;
    m_rows = 0;
}

// Each call counts one use. A text seen before returns its first index, so "a", "b", "a" give 0,
// 1, 0, with three uses and two strings.
quint32 XlsWriter::stringIndex(const QString& text) {
    ++m_stringUses;
    const auto found = m_stringIndex.constFind(text);
    if (found != m_stringIndex.cend()) {
        return *found;
    }
    const quint32 index = quint32(m_strings.size());
    m_stringIndex.insert(text, index);
    m_strings.push_back(text);
    return index;
}

void XlsWriter::row(QIODevice&, const output::OutputRow& cells) {
    // Rows count from 0, so rows 0 to 65,535 pass, and each still fits the 16-bit row field below.
    if (m_rows >= 65536) {
        throw AppError(err::InvalidArgument,
                       QStringLiteral("An Excel worksheet holds at most 65,536 rows."));
    }
    const std::vector<Variable>& vars = variables();
    for (size_t c = 0; c < vars.size(); ++c) {
        const QVariant value = c < cells.size() ? cells[c] : QVariant();
        QByteArray data;
        RecordBytes record(data);
        record.u16(quint16(m_rows)).u16(quint16(c)).u16(CellXf);
        if (vars[c].type == vartype::Number) {
            const std::optional<double> number = cellNumberOf(value, int(c));
            if (!number) {
                continue;
            }
            record.f64(*number);
            appendRecord(m_cells, Number, data);
        } else {
            const QString text = value.toString();
            if (text.isEmpty()) {
                continue;
            }
            // The text, cut as fitted() gives it for 32,767 characters, is stored once in the
            // table; the cell holds only its index.
            record.u32(stringIndex(fitted(text, MaxCellChars)));
            appendRecord(m_cells, LabelSst, data);
        }
    }
    ++m_rows;
}

QByteArray XlsWriter::sharedStrings() const {
    // The table goes into one record and as many continuations as it needs; a string's length
    // and flags never straddle two records, and its characters that go on in the next record
    // start there with the flags byte again.
    QByteArray out;
    QByteArray record;
    // The table opens with the total uses and the number of distinct strings, 8 bytes that every
    // later size check counts.
    RecordBytes(record).u32(m_stringUses).u32(quint32(m_strings.size()));
    quint16 type = Sst;
    const auto flush = [&] {
        appendRecord(out, type, record);
        record.clear();
        type = Continue;
    };
    for (const QString& text : m_strings) {
        // A string takes one byte per character when all its characters are at most 0xFF, else two
        // bytes per character.
        bool wide = false;
        for (const QChar c : text) {
            if (c.unicode() > 0xFF) {
                wide = true;
                break;
            }
        }
        const int charSize = wide ? 2 : 1;
        // The 3-byte length and flags and at least one character must fit. A record holding 8,222
        // bytes therefore gets a narrow string only after a flush.
        if (record.size() + 3 + charSize > MaxRecordData) {
            flush();
        }
        RecordBytes(record).u16(quint16(text.size())).u8(wide ? 1 : 0);
        qsizetype at = 0;
        while (at < text.size()) {
            if (record.size() + charSize > MaxRecordData) {
                flush();
                RecordBytes(record).u8(wide ? 1 : 0);
            }
            // Takes as many characters as the record still holds: with 8,000 bytes used, 112 wide
            // characters fit, and the rest go on after a flush.
            const qsizetype room = (MaxRecordData - record.size()) / charSize;
            const qsizetype take = std::min(room, text.size() - at);
            for (qsizetype i = at; i < at + take; ++i) {
                const char16_t u = text.at(i).unicode();
                if (wide) {
                    RecordBytes(record).u16(u);
                } else {
                    record.append(char(u));
                }
            }
            at += take;
        }
    }
    // The last record is always written, so an empty table still gives one record with its 8-byte
    // head.
    flush();
    return out;
}

QByteArray XlsWriter::globals(quint32 sheetOffset) const {
    QByteArray out;
    appendRecord(out, Bof, bof(0x0005));
    QByteArray data;
    RecordBytes(data).u16(1200);  // texts are Unicode
    appendRecord(out, CodePage, data);
    data.clear();
    RecordBytes(data).u16(0).u16(0).u16(0x37DC).u16(0x1E00).u16(0x0038).u16(0).u16(0).u16(1).u16(
        0x0258);
    appendRecord(out, Window1, data);
    // Four fonts: the format numbers fonts from 0 and skips 4, so readers expect at least four.
    data.clear();
    RecordBytes(data).u16(200).u16(0).u16(0x7FFF).u16(400).u16(0).u8(0).u8(0).u8(0).u8(0).u8(5).u8(
        0);
    data.append("Arial");
    for (int i = 0; i < 4; ++i) {
        appendRecord(out, Font, data);
    }
    // Fifteen style formats come first and then the cell format, which thereby gets index 15, the
    // CellXf every cell record names.
    for (int i = 0; i < 15; ++i) {
        appendRecord(out, Xf, xf(true));
    }
    appendRecord(out, Xf, xf(false));
    data.clear();
    RecordBytes(data).u16(0x8000).u8(0).u8(0xFF);
    appendRecord(out, Style, data);
    data.clear();
    RecordBytes(data).u32(sheetOffset).u16(0).u8(6).u8(0);
    data.append("Sheet1");
    appendRecord(out, BoundSheet, data);
    out.append(sharedStrings());
    appendRecord(out, Eof, {});
    return out;
}

void XlsWriter::end(QIODevice& out) {
    // The sheet's place is the length of the globals before it, which does not depend on it.
    const quint32 sheetOffset = quint32(globals(0).size());
    QByteArray stream = globals(sheetOffset);

    // The sheet starts right after the globals' end-of-file record, at the offset BoundSheet
    // gives.
    appendRecord(stream, Bof, bof(0x0010));
    QByteArray data;
    // The first row and column are 0, and the ends are given as counts, one past the last row and
    // column used.
    RecordBytes(data).u32(0).u32(m_rows).u16(0).u16(quint16(variables().size())).u16(0);
    appendRecord(stream, Dimensions, data);
    stream.append(m_cells);
    data.clear();
    RecordBytes(data).u16(0x06B6).u16(0).u16(0).u32(0x40).u16(0).u16(0).u32(0);
    appendRecord(stream, Window2, data);
    appendRecord(stream, Eof, {});
    writeCompoundFile(out, QStringLiteral("Workbook"), std::move(stream));
}

}  // namespace convert
