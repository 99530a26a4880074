#include "platform/fs/RunFolder.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/AppError.h"

namespace fs {

namespace {

const QString kLockName = QStringLiteral("/.lock");
constexpr int kAttempts = 8;

// A folder of ours and the open lock file that marks it as in use.
struct Held {
    QString folder;
    int lock = -1;
};

// The lock file of `folder`, opened (made when `make`) and locked without waiting; -1 when
// there is none or someone holds its lock.
int takeLock(const QString& folder, bool make) {
    const QByteArray path = QFile::encodeName(folder + kLockName);
    const int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | (make ? O_CREAT | O_EXCL : 0);
    const int fd = ::open(path.constData(), flags, 0600);
    if (fd < 0) {
        return -1;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// True while `held` is still the folder's lock: a sweep by another start may remove a folder
// between its making and our lock, and a temp cleaner may remove it at any time.
bool stillHeld(const Held& held) {
    struct stat open {
    }, named{};
    const QByteArray path = QFile::encodeName(held.folder + kLockName);
    return held.lock >= 0 && ::fstat(held.lock, &open) == 0 &&
           ::lstat(path.constData(), &named) == 0 && open.st_ino == named.st_ino &&
           open.st_dev == named.st_dev;
}

void release(const Held& held) {
    if (stillHeld(held)) {
        QDir(held.folder).removeRecursively();
    }
    if (held.lock >= 0) {
        ::close(held.lock);
    }
}

}  // namespace

struct RunFolder::State {
    QString prefix;
    std::mutex mutex;
    QString base;
    Held current;
    std::vector<Held> retired;

    // Files made in the current folder may still be read until the process ends.
    void retire() {
        if (current.lock >= 0) {
            retired.push_back(current);
        }
        current = {};
    }
};

RunFolder::RunFolder(QString prefix) : m_state(std::make_unique<State>()) {
    m_state->prefix = std::move(prefix);
}

RunFolder::~RunFolder() {
    for (const Held& held : m_state->retired) {
        release(held);
    }
    release(m_state->current);
}

void RunFolder::setBase(const QString& hostFolder) {
    const std::lock_guard lock(m_state->mutex);
    if (hostFolder == m_state->base) {
        return;
    }
    m_state->base = hostFolder;
    m_state->retire();
}

QString RunFolder::folder() {
    State& s = *m_state;
    const std::lock_guard lock(s.mutex);
    if (stillHeld(s.current)) {
        return s.current.folder;
    }
    s.retire();
    const QString base = s.base.isEmpty() ? QDir::tempPath() : s.base;
    for (const QString& under : {base, QDir::tempPath()}) {
        for (int i = 0; i < kAttempts; ++i) {
            QByteArray pattern = QFile::encodeName(under + u'/' + s.prefix + "XXXXXX");
            if (::mkdtemp(pattern.data()) == nullptr) {
                break;  // the base is gone or closed to us
            }
            Held made{QFile::decodeName(pattern), -1};
            made.lock = takeLock(made.folder, true);
            if (stillHeld(made)) {
                s.current = made;
                return made.folder;
            }
            // Another start's sweep took it before our lock did: it removes it.
            if (made.lock >= 0) {
                ::close(made.lock);
            }
        }
    }
    throw AppError(err::PathFileAccess,
                   QStringLiteral("Cannot make a temporary folder in '%1'.").arg(base));
}

int removeEndedRunFolders(const QString& base, const QString& prefix) {
    int removed = 0;
    const QDir dir(base);
    for (const QString& name : dir.entryList({prefix + u'*'}, QDir::Dirs | QDir::Hidden)) {
        const QString folder = dir.filePath(name);
        struct stat st {};
        if (::lstat(QFile::encodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode) ||
            st.st_uid != ::getuid()) {
            continue;  // a link or someone else's: never ours to remove
        }
        const int lock = takeLock(folder, false);
        if (lock >= 0) {
            removed += QDir(folder).removeRecursively() ? 1 : 0;
            ::close(lock);
        } else if (::rmdir(QFile::encodeName(folder).constData()) == 0) {
            ++removed;  // empty, without a lock: its start ended before it took one
        }
    }
    return removed;
}

}  // namespace fs
