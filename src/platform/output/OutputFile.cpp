#include "platform/output/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <future>

#include "platform/base/AppError.h"
#include "platform/base/PathName.h"
#include "platform/output/FileWrite.h"

namespace output {

namespace {

// Tries for a free temporary name; a folder this crowded with our names is a fault.
constexpr int NameAttempts = 100;

// A file descriptor, closed when it goes.
class Descriptor {
  public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

  private:
    int m_fd;
};

long numberOfErrno(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return err::PathNotFound;
        case EACCES:
        case EPERM:
        case EROFS:
            return err::PermissionDenied;
        default:
            return err::PathFileAccess;
    }
}

}  // namespace

AppError errnoError(int error, const QString& displayPath) {
    return writeError(numberOfErrno(error), displayPath,
                      QString::fromLocal8Bit(std::strerror(error)));
}

AppError writeError(long number, const QString& displayPath, const QString& reason) {
    return AppError(number, QStringLiteral("Cannot write '%1': %2").arg(displayPath, reason));
}

OutputFile::OutputFile(const QString& hostPath, const QString& displayPath)
    : m_target(QFileInfo(hostPath).absoluteFilePath()),
      m_display(displayPath.isEmpty() ? hostPath : displayPath) {
    refuseNulInPath(hostPath);
    // A link is followed, so the file it names gets the new content and the link stays.
    const QFileInfo link(m_target);
    if (link.isSymLink()) {
        m_target = link.exists() ? link.canonicalFilePath() : link.symLinkTarget();
    }
    const QFileInfo target(m_target);
    if (target.isDir()) {
        throw writeError(err::PathFileAccess, m_display, QStringLiteral("Is a directory"));
    }
    // O_EXCL: never write through a name someone else placed; the umask gives a new file
    // the user's usual permissions.
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        const QString name = target.dir().filePath(
            QStringLiteral(".%1.%2.part")
                .arg(target.fileName())
                .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
        const int fd = ::open(QFile::encodeName(name).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) {
                continue;
            }
            throw errnoError(errno, m_display);
        }
        m_temporary = name;
        m_file.openDescriptor(fd);
        m_open = true;
        return;
    }
    throw writeError(err::FileAlreadyExists, m_display, QStringLiteral("No free temporary name"));
}

OutputFile::~OutputFile() {
    discard();
}

QString OutputFile::temporaryPath() {
    m_file.close();
    return m_temporary;
}

AppError OutputFile::deviceError() const {
    return m_file.failed() ? errnoError(m_file.errorNumber(), m_display)
                           : writeError(err::PathFileAccess, m_display, m_file.errorString());
}

void OutputFile::flush() {
    if (!m_file.flush() || failed()) {
        throw deviceError();
    }
}

void OutputFile::commit(const std::function<void()>& waiting, int intervalMs) {
    if (!m_open) {
        throw writeError(err::PathFileAccess, m_display, QStringLiteral("Already closed"));
    }
    const QByteArray temporary = QFile::encodeName(m_temporary);
    if (m_file.isOpen()) {
        flush();
    }
    // Synced through a descriptor of our own, also for a file written by name (temporaryPath).
    const Descriptor fd(::open(temporary.constData(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        throw errnoError(errno, m_display);
    }
    // Declared after the descriptor: when `waiting` throws, the sync ends before it closes.
    std::future<int> sync = std::async(waiting ? std::launch::async : std::launch::deferred,
                                       [fd = fd.get()] { return syncFile(fd); });
    if (waiting) {
        while (sync.wait_for(std::chrono::milliseconds(intervalMs)) != std::future_status::ready) {
            waiting();
        }
    }
    const int error = sync.get();
    if (error != 0) {
        throw errnoError(error, m_display);
    }
    m_file.close();
    struct stat old {};
    if (::stat(QFile::encodeName(m_target).constData(), &old) == 0) {
        ::chmod(temporary.constData(), old.st_mode & 07777);
    }
    if (::rename(temporary.constData(), QFile::encodeName(m_target).constData()) != 0) {
        throw errnoError(errno, m_display);
    }
    m_open = false;
}

void OutputFile::discard() {
    if (!m_open) {
        return;
    }
    m_file.abandon();  // the file goes: its last block is not written first
    ::unlink(QFile::encodeName(m_temporary).constData());
    m_open = false;
}

}  // namespace output
