#pragma once

#include "platform/convert/WorksheetWriter.h"

namespace convert {

// A Quattro Pro for Windows notebook (.wb1): its cells on the first page, between the
// records that begin and end a page.
class Wb1Writer : public WorksheetWriter {
  public:
    using WorksheetWriter::WorksheetWriter;

  protected:
    quint16 version() const override { return 0x1001; }
    QByteArray address(quint16 column, quint16 row) const override;
    QByteArray cellHeader(quint16 column, quint16 row) const override;
    QByteArray sheetStart() const override;
    QByteArray sheetEnd() const override;
    QString formatName() const override { return QStringLiteral("Quattro Pro notebook"); }
    CharacterSet characterSet() const override { return CharacterSet::Quattro; }
};

}  // namespace convert
