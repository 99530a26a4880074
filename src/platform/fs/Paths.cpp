#include "platform/fs/Paths.h"

#include <QFileInfo>

namespace fs {

QString hostPath(const QString& path) {
    return path;
}

QString windowsPath(const QString& hostPath) {
    return hostPath;
}

bool fileExists(const QString& path) {
    return QFileInfo(hostPath(path)).isFile();
}

bool folderExists(const QString& path) {
    return QFileInfo(hostPath(path)).isDir();
}

}  // namespace fs
