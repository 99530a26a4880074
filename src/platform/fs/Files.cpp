/*
 * Carries out file operations on Windows-style or host paths. Each public function turns its path
 * into a host path and checks what must exist, so each missing piece throws its own AppError, and
 * only then calls the system. System failures are sorted by throwAccessError into permission
 * denied or a general access error. canWrite asks a replaceable access call, held in one
 * process-wide static that ScopedAccessCall swaps.
 */
#include "platform/fs/Files.h"

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/base/AppError.h"
#include "platform/output/OutputFile.h"

namespace fs {

namespace {

bool parentExists(const QString& host) {
    return QFileInfo(host).absoluteDir().exists();
}

// The reason a file could not be touched, as the number callers branch on.
[[noreturn]] void throwAccessError(const QString& host, bool writing) {
    const QFileInfo info(host);
    const QFileInfo parent(info.absolutePath());
    // For an existing file, writing needs both the file and its folder writable, and reading needs
    // the file readable. For a missing file only writing can be denied, by an unwritable folder.
    // Any other cause becomes the general access error.
    const bool denied =
        info.exists() ? (writing ? !info.isWritable() || !parent.isWritable() : !info.isReadable())
                      : writing && !parent.isWritable();
    throw AppError(denied ? err::PermissionDenied : err::PathFileAccess);
}

AccessCall& currentAccessCall() {
    static AccessCall call;
    return call;
}

QString existingFile(const QString& path) {
    const QString host = hostPath(path);
    if (!QFileInfo(host).isFile()) {
        // A missing file in an existing folder is FileNotFound; when its folder is missing too, it
        // is PathNotFound.
        throw AppError(parentExists(host) ? err::FileNotFound : err::PathNotFound);
    }
    return host;
}

QString existingFolder(const QString& path) {
    const QString host = hostPath(path);
    if (!QFileInfo(host).isDir()) {
        throw AppError(err::PathNotFound);
    }
    if (!QFileInfo(host).isReadable()) {
        throw AppError(err::PermissionDenied);
    }
    return host;
}

QStringList entries(const QString& folder, QDir::Filters kind, const QString& pattern) {
    QDir dir(existingFolder(folder));
    dir.setNameFilters({pattern});
    return dir.entryList(kind | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

}  // namespace

void copyFile(const QString& source, const QString& target, bool overwrite) {
    const QString from = existingFile(source);
    const QString to = hostPath(target);
    const QFileInfo toInfo(to);
    // The checks run in this order so each case gets its own number: a missing target folder, then
    // a folder at the target name, then an existing file without overwrite.
    if (!parentExists(to)) {
        throw AppError(err::PathNotFound);
    }
    if (toInfo.isDir()) {
        throw AppError(err::PathFileAccess);
    }
    if (toInfo.exists() && !overwrite) {
        throw AppError(err::FileAlreadyExists);
    }

    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) {
        throwAccessError(from, false);
    }
    // Through the output layer: a write the disk does not take whole fails the copy with its
    // reason, and the target keeps what it held.
    output::OutputFile out(to, target);
    constexpr qint64 kChunk = 1 << 20;
    while (!in.atEnd()) {
        const QByteArray block = in.read(kChunk);
        if (block.isEmpty() && in.error() != QFileDevice::NoError) {
            throw AppError(err::PathFileAccess);
        }
        // A short write, or a failure the output file already noticed, throws before commit, so a
        // half-done copy is never committed.
        if (out.device().write(block) != block.size() || out.failed()) {
            throw out.deviceError();
        }
    }
    out.commit();
}

void deleteFile(const QString& path) {
    const QString host = existingFile(path);
    if (!QFile::remove(host)) {
        throwAccessError(host, true);
    }
}

qint64 fileSize(const QString& path) {
    return QFileInfo(existingFile(path)).size();
}

QStringList listFiles(const QString& folder, const QString& pattern) {
    return entries(folder, QDir::Files, pattern);
}

QStringList listFolders(const QString& folder) {
    return entries(folder, QDir::Dirs, QStringLiteral("*"));
}

void createFolder(const QString& path) {
    const QString host = hostPath(path);
    if (QFileInfo::exists(host)) {
        throw AppError(err::PathFileAccess);
    }
    if (!parentExists(host)) {
        throw AppError(err::PathNotFound);
    }
    if (!QDir().mkdir(host)) {
        throwAccessError(host, true);
    }
}

bool canWrite(const QString& path) {
    QByteArray host;
    try {
        host = QFile::encodeName(hostPath(path));
    } catch (const AppError&) {
        return false;
    }
    const AccessCall& call = currentAccessCall();
    // An installed override answers in place of access(2), and both give 0 for allowed. An empty
    // std::function tests false, so without a ScopedAccessCall the real call is used.
    return (call ? call(host, W_OK) : ::access(host.constData(), W_OK)) == 0;
}

// Scopes nest: each keeps the call it replaced and puts it back when destroyed, so they must end
// in the reverse order of their making.
ScopedAccessCall::ScopedAccessCall(AccessCall call) : m_previous(std::move(currentAccessCall())) {
    currentAccessCall() = std::move(call);
}

ScopedAccessCall::~ScopedAccessCall() {
    currentAccessCall() = std::move(m_previous);
}

}  // namespace fs
