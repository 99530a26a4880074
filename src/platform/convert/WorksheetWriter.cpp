/*
 * Builds a worksheet in memory and writes it at the end. begin() resets the state; row() appends
 * one record per non-empty cell to m_cells and counts the rows. end() writes the beginning-of-file
 * and range records, the subclass's sheet start, the kept cells, the sheet end and the end-of-file
 * record. The subclass supplies the version, addresses, cell headers and character set.
 */
#include "platform/convert/WorksheetWriter.h"

#include <QIODevice>

#include "platform/base/AppError.h"
#include "platform/convert/RecordBytes.h"

namespace convert {

namespace {

constexpr quint16 Bof = 0x0000;
constexpr quint16 Eof = 0x0001;
constexpr quint16 Range = 0x0006;
constexpr quint16 Number = 0x000E;
constexpr quint16 Label = 0x000F;
constexpr int MaxLabelChars = 240;
constexpr quint32 MaxRows = 8192;

}  // namespace

void WorksheetWriter::begin(QIODevice&, const output::OutputTable&) {
    m_cells.clear();
    m_rows = 0;
}

void WorksheetWriter::row(QIODevice&, const output::OutputRow& cells) {
    // The check runs before any cell is added, so the 8,193rd row throws and the kept cells stay
    // those of the first 8,192 rows.
    if (m_rows >= MaxRows) {
        throw AppError(err::InvalidArgument,
                       QStringLiteral("A %1 holds at most 8,192 rows.").arg(formatName()));
    }
    const std::vector<Variable>& vars = variables();
    for (size_t c = 0; c < vars.size(); ++c) {
        const QVariant value = c < cells.size() ? cells[c] : QVariant();
        QByteArray data = cellHeader(quint16(c), quint16(m_rows));
        if (vars[c].type == vartype::Number) {
            const std::optional<double> number = cellNumberOf(value, int(c));
            if (!number) {
                continue;
            }
            RecordBytes(data).f64(*number);
            appendRecord(m_cells, Number, data);
        } else {
            const QString text = value.toString();
            if (text.isEmpty()) {
                continue;
            }
            // A label is an apostrophe, at most 240 single-byte characters and a terminating zero
            // byte.
            data.append('\'');
            data.append(singleByte(text, MaxLabelChars, characterSet()));
            data.append('\0');
            appendRecord(m_cells, Label, data);
        }
    }
    ++m_rows;
}

void WorksheetWriter::end(QIODevice& out) {
    QByteArray file;
    QByteArray data;
    RecordBytes(data).u16(version());
    appendRecord(file, Bof, data);
    data.clear();
    // The range ends at the last used cell: 3 columns and 10 rows give 0,0 to 2,9. With no rows or
    // no columns it ends at 0, never below.
    const quint16 lastColumn = quint16(variables().empty() ? 0 : variables().size() - 1);
    const quint16 lastRow = quint16(m_rows == 0 ? 0 : m_rows - 1);
    data = address(0, 0) + address(lastColumn, lastRow);
    appendRecord(file, Range, data);
    file.append(sheetStart());
    out.write(file);
    out.write(m_cells);
    file = sheetEnd();
    appendRecord(file, Eof, {});
    out.write(file);
}

}  // namespace convert
