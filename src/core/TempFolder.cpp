#include "core/TempFolder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMutex>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/fs/Paths.h"

namespace {

// Ours, a real folder (not a link) and closed to everyone else; tightens our own folder.
bool isPrivateFolder(const QByteArray& path) {
    struct stat st {};
    if (lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) {
        return false;
    }
    if ((st.st_mode & 077) != 0 && chmod(path.constData(), 0700) != 0) {
        return false;
    }
    return true;
}

}  // namespace

QString makePrivateFolder(const QString& base) {
    // Joined, not formatted: the base may hold "%2" of its own.
    const QString prefix = base + QStringLiteral("/tarvo02-") + QString::number(getuid());
    const QByteArray fixed = QFile::encodeName(prefix);
    if (mkdir(fixed.constData(), 0700) == 0 || (errno == EEXIST && isPrivateFolder(fixed))) {
        return QFile::decodeName(fixed);
    }
    // Someone else holds the fixed name: a fresh unique folder instead.
    QByteArray pattern = QFile::encodeName(prefix + QStringLiteral("-XXXXXX"));
    if (mkdtemp(pattern.data()) != nullptr) {
        return QFile::decodeName(pattern);
    }
    return QString();
}

QString privateTempFolder() {
    // Made once per temporary location: a fallback folder must not change between calls, but
    // a folder made under an earlier location (TMPDIR changed since) is not this one.
    static QMutex mutex;
    static QString base;
    static QString folder;
    const QMutexLocker lock(&mutex);
    const QString current = QDir::tempPath();
    if (base != current || folder.isEmpty()) {
        base = current;
        folder = makePrivateFolder(current);
    }
    if (folder.isEmpty()) {
        return folder;
    }
    // A temp cleaner may have removed it since; made again only as our own private folder.
    const QByteArray path = QFile::encodeName(folder);
    if (mkdir(path.constData(), 0700) != 0 && !(errno == EEXIST && isPrivateFolder(path))) {
        return QString();
    }
    return folder;
}

QString GetTempFolder() {
    const QString host = privateTempFolder();
    if (host.isEmpty()) {
        return QString();
    }
    const QString path = fs::windowsPath(host);
    return path.isEmpty() ? QString() : fs::withBackslash(path);
}
