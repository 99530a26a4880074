/*
 * Tells whether a host path names a regular file whose first 20 bytes are the Jet signature,
 * reading them through sqlite::readFileHead.
 */
#include "platform/db/jet/JetHeader.h"

#include <QFile>
#include <filesystem>

#include "platform/base/AppError.h"
#include "platform/db/Sqlite.h"

namespace db::jet {

bool hasJetHeader(const QByteArray& firstBytes) {
    static const QByteArray magic("\x00\x01\x00\x00Standard Jet DB\x00", 20);
    return firstBytes.startsWith(magic);
}

bool isJetFile(const QString& hostPath) {
    // A FIFO or a device would wait for a writer.
    std::error_code error;
    if (!std::filesystem::is_regular_file(QFile::encodeName(hostPath).constData(), error)) {
        return false;
    }
    try {
        return hasJetHeader(sqlite::readFileHead(hostPath, 20, hostPath).bytes);
    } catch (const AppError&) {
        return false;
    }
}

}  // namespace db::jet
