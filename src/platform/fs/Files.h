#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/fs/Paths.h"

// File operations on Windows-style paths (see Paths.h). Failures throw AppError: 53 file not
// found, 58 file already exists, 70 permission denied, 75 path/file access error, 76 path
// not found (and 68 from the drive table).
namespace fs {

// Copies through a temporary file in the target's folder renamed into place, so the target
// is either the old file or the whole new one.
void copyFile(const QString& source, const QString& target, bool overwrite = true);
void deleteFile(const QString& path);
qint64 fileSize(const QString& path);

// Names of the plain files / subfolders of a folder whose names match `pattern` ("*.htm",
// without regard to letter case), in name order; hidden entries are left out.
QStringList listFiles(const QString& folder, const QString& pattern = QStringLiteral("*"));
QStringList listFolders(const QString& folder);

// One new folder: 75 when it exists already, 76 when its parent does not.
void createFolder(const QString& path);

// Whether this user may write the file, or make and remove files in the folder: false on
// read-only media, without permission, or when the path cannot be resolved. Asked of the
// system, not read from the permission bits, which do not stop root.
bool canWrite(const QString& path);

// The system call underneath canWrite, as access(2) on a host path: 0, or -1 with errno set.
using AccessCall = std::function<int(const QByteArray& hostPath, int mode)>;

// Puts another call in the place of access(2) while it lives (a test's read-only medium, which
// permissions cannot make for root); the one before it comes back after.
class ScopedAccessCall {
  public:
    explicit ScopedAccessCall(AccessCall call);
    ~ScopedAccessCall();
    ScopedAccessCall(const ScopedAccessCall&) = delete;
    ScopedAccessCall& operator=(const ScopedAccessCall&) = delete;

  private:
    AccessCall m_previous;
};

}  // namespace fs
