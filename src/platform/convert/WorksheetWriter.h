#pragma once

#include <QByteArray>

#include "platform/convert/ConvertWriter.h"

namespace convert {

// The worksheets of one record family (a beginning-of-file record naming the version, a
// range of the cells in use, one record per cell, an end-of-file record), single-byte
// text (Windows-1252 unless the format says otherwise). Numbers become number cells, every other
// value a left-aligned label of at most 240 characters; a Null leaves the cell empty. The range
// record comes before the cells, so the cells (at most 8,192 rows of 256 columns) are kept until
// the end.
class WorksheetWriter : public ConvertWriter {
  public:
    using ConvertWriter::ConvertWriter;

    void begin(QIODevice& out, const output::OutputTable& table) override;
    void row(QIODevice& out, const output::OutputRow& cells) override;
    void end(QIODevice& out) override;

  protected:
    // The version word of the beginning-of-file record.
    virtual quint16 version() const = 0;
    // A cell's address as the range record and the cell records give it.
    virtual QByteArray address(quint16 column, quint16 row) const = 0;
    // A cell record's address and format, before its value.
    virtual QByteArray cellHeader(quint16 column, quint16 row) const = 0;
    // The records between the range and the first cell.
    virtual QByteArray sheetStart() const { return {}; }
    // The records between the last cell and the end of the file.
    virtual QByteArray sheetEnd() const { return {}; }
    // The format's name in messages.
    virtual QString formatName() const = 0;
    // The character set of its labels.
    virtual CharacterSet characterSet() const { return CharacterSet::Windows1252; }

  private:
    QByteArray m_cells;
    quint32 m_rows = 0;
};

}  // namespace convert
