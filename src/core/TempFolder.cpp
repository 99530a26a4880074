#include "core/TempFolder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QStringList>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/base/AppError.h"
#include "platform/fs/Paths.h"
#include "platform/fs/RunFolder.h"

namespace {

enum class Tighten { No, Yes };

// Ours, a real folder (not a link) and closed to everyone else; tightens our own folder when
// asked to.
bool isPrivateFolder(const QByteArray& path, Tighten tighten) {
    struct stat st {};
    if (lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) {
        return false;
    }
    if ((st.st_mode & 077) == 0) {
        return true;
    }
    return tighten == Tighten::Yes && chmod(path.constData(), 0700) == 0;
}

// Unique folders made in place of a refused fixed name: nobody else will use them again.
class FallbackFolders {
  public:
    ~FallbackFolders() {
        for (const QString& folder : m_folders) {
            QDir(folder).removeRecursively();
        }
    }
    void add(const QString& folder) { m_folders.append(folder); }

  private:
    QStringList m_folders;
};

QString fixedNameUnder(const QString& base) {
    // Joined, not formatted: the base may hold "%2" of its own.
    return base + QStringLiteral("/tarvo02-") + QString::number(getuid());
}

}  // namespace

bool isClosedFolder(const QString& path) {
    return isPrivateFolder(QFile::encodeName(path), Tighten::No);
}

bool ensurePrivateFolder(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    return mkdir(name.constData(), 0700) == 0 ||
           (errno == EEXIST && isPrivateFolder(name, Tighten::Yes));
}

QString makePrivateFolder(const QString& base) {
    const QString prefix = fixedNameUnder(base);
    if (ensurePrivateFolder(prefix)) {
        return prefix;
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
    static FallbackFolders fallbacks;
    if (base != current || folder.isEmpty()) {
        base = current;
        folder = makePrivateFolder(current);
        if (!folder.isEmpty() && folder != fixedNameUnder(current)) {
            fallbacks.add(folder);
        }
    }
    if (folder.isEmpty()) {
        return folder;
    }
    // A temp cleaner may have removed it since; made again only as our own private folder.
    return ensurePrivateFolder(folder) ? folder : QString();
}

namespace {

const QString kCopyPrefix = QStringLiteral("run-");

fs::RunFolder& copyFolder() {
    static fs::RunFolder folder(kCopyPrefix);
    return folder;
}

}  // namespace

QString copyTempFolder() {
    const QString base = privateTempFolder();
    if (base.isEmpty()) {
        return QString();
    }
    copyFolder().setBase(base);
    try {
        return copyFolder().folder();
    } catch (const AppError&) {
        return QString();
    }
}

int removeEndedCopyFolders() {
    const QString base = privateTempFolder();
    return base.isEmpty() ? 0 : fs::removeEndedRunFolders(base, kCopyPrefix);
}

QString GetTempFolder() {
    const QString host = copyTempFolder();
    if (host.isEmpty()) {
        return QString();
    }
    const QString path = fs::windowsPath(host);
    return path.isEmpty() ? QString() : fs::withBackslash(path);
}
