#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

namespace convert {

// Writes a compound file (version 3, 512-byte sectors) that holds one stream under `name`.
// The stream is padded to 4,096 bytes, so it lives in the regular sectors and the file needs
// no mini stream.
void writeCompoundFile(QIODevice& out, const QString& name, QByteArray stream);

}  // namespace convert
