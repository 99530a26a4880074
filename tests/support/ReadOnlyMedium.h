#pragma once

#include <sqlite3.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QUrl>
#include <cerrno>

#include "platform/fs/Files.h"

// A file or folder, with everything in it, as the program's write checks (fs::canWrite) see
// one on read-only media. Tests may run as root, whom permissions do not stop, and the engine's
// own writes are not stopped: a test shows that nothing was written by the file's bytes.
// With Reach::Alone only the folder itself: its files may be written but no file made beside
// them (another user's folder holding a file writable by all).
class WriteProtected {
  public:
    enum class Reach { WithContents, Alone };
    explicit WriteProtected(const QString& hostPath, Reach reach = Reach::WithContents)
        : m_path(QFile::encodeName(QDir::cleanPath(QDir(hostPath).absolutePath()))),
          m_call([this, reach](const QByteArray& path, int mode) {
              const QByteArray clean = QFile::encodeName(QDir::cleanPath(QFile::decodeName(path)));
              const bool inside = reach == Reach::WithContents && clean.startsWith(m_path + '/');
              if ((mode & W_OK) && (clean == m_path || inside)) {
                  errno = EROFS;
                  return -1;
              }
              return ::access(path.constData(), mode);
          }) {}

  private:
    QByteArray m_path;
    fs::ScopedAccessCall m_call;
};

// Opens a database file read-only as from read-only media, where nothing can be made beside
// it: a file in write-ahead-log mode, whose readers need the log's shared index beside it,
// does not open. The engine's message, or empty when the file opened and its tables listed.
inline QString openErrorOnReadOnlyMedium(const QString& file) {
    const QByteArray uri =
        QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toEncoded(QUrl::FullyEncoded) +
        QByteArrayLiteral("?mode=ro&nolock=1");
    sqlite3* h = nullptr;
    int rc = sqlite3_open_v2(uri.constData(), &h, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_exec(h, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    const QString error = rc == SQLITE_OK ? QString() : QString::fromUtf8(sqlite3_errmsg(h));
    sqlite3_close_v2(h);
    return error;
}
