#pragma once

#include "platform/convert/WorksheetWriter.h"

namespace convert {

// A Lotus 1-2-3 release 2 worksheet (.wk1), its labels in Lotus's international set, which
// its readers take as code page 850.
class Wk1Writer : public WorksheetWriter {
  public:
    using WorksheetWriter::WorksheetWriter;

  protected:
    quint16 version() const override { return 0x0406; }
    QByteArray address(quint16 column, quint16 row) const override;
    QByteArray cellHeader(quint16 column, quint16 row) const override;
    QString formatName() const override { return QStringLiteral("Lotus 1-2-3 worksheet"); }
    CharacterSet characterSet() const override { return CharacterSet::Lotus; }
};

}  // namespace convert
