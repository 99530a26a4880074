#pragma once

#include <QString>
#include <functional>

#include "platform/output/FileDevice.h"

class AppError;

namespace output {

// The file an output is written into: a new file beside the target, under a hidden
// temporary name, that commit() renames over the target. Until then the target keeps its
// old content; a file never committed is removed, so a failed or discarded output leaves
// nothing behind. Failures throw AppError (76 no such folder, 70 permission denied, 75
// other) with writeError's message; a name holding a NUL, 52.
class OutputFile {
  public:
    // hostPath is the target on this machine; displayPath names it in messages (the path as
    // the user gave it), the host path when empty.
    explicit OutputFile(const QString& hostPath, const QString& displayPath = {});
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    QIODevice& device() { return m_file; }
    // Hands the bytes written so far to the file system; throws when it does not take them.
    void flush();
    // The temporary file, for writers that open it by name (a database); closed first.
    QString temporaryPath();
    // Flushes to disk (also a file written by name) and renames the file over the target, with the
    // permissions the target had (a new target gets the user's default ones). The wait for the
    // disk runs on a thread of its own when `waiting` is given, which is called meanwhile about
    // every `intervalMs` on the calling thread (a window's events run there).
    void commit(const std::function<void()>& waiting = {}, int intervalMs = 0);
    void discard();
    // The device failed a write (the file system took fewer bytes than asked, or none).
    bool failed() const { return m_file.failed(); }
    AppError deviceError() const;

  private:
    QString m_target;
    QString m_display;
    QString m_temporary;
    FileDevice m_file;  // opened on the descriptor, so it knows no name
    bool m_open = false;
};

// The one form of an output's error message: what could not be written and why.
AppError writeError(long number, const QString& displayPath, const QString& reason);
// That message for an errno: 76 no such folder, 70 permission denied, 75 any other.
AppError errnoError(int error, const QString& displayPath);

}  // namespace output
