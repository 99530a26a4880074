#include "platform/db/jet/JetHeader.h"

#include <QFile>

namespace db::jet {

bool hasJetHeader(const QByteArray& firstBytes) {
    static const QByteArray magic("\x00\x01\x00\x00Standard Jet DB\x00", 20);
    return firstBytes.startsWith(magic);
}

bool isJetFile(const QString& hostPath) {
    QFile f(hostPath);
    return f.open(QIODevice::ReadOnly) && hasJetHeader(f.read(20));
}

}  // namespace db::jet
