#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include "platform/convert/ConvertWriter.h"

namespace convert {

// An Excel 97 workbook: one worksheet "Sheet1" in BIFF8 inside a compound file. Numbers are
// number cells, every other value a text cell from the shared string table (Unicode, so every
// character is kept; cut only past a cell's 32,767 characters); a Null leaves the cell empty.
// The string table precedes the sheet in the file, so the cells are kept until the end (at most
// 65,536 rows, which the caller checks before writing).
class XlsWriter : public ConvertWriter {
  public:
    using ConvertWriter::ConvertWriter;

    void begin(QIODevice& out, const output::OutputTable& table) override;
    void row(QIODevice& out, const output::OutputRow& cells) override;
    void end(QIODevice& out) override;

  private:
    quint32 stringIndex(const QString& text);
    QByteArray globals(quint32 sheetOffset) const;
    QByteArray sharedStrings() const;

    QByteArray m_cells;
    QHash<QString, quint32> m_stringIndex;
    std::vector<QString> m_strings;
    quint32 m_stringUses = 0;
    quint32 m_rows = 0;
};

}  // namespace convert
