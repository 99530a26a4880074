#pragma once

#include <QtGlobal>
#include <functional>

// Bytes into an open file. Every output file is written through here, so that a file system
// that takes fewer bytes than asked (a full disk, a quota) fails the output instead of
// leaving a cut-off file that reads as whole: the output pipeline's files (OutputFile), the
// settings file, file copies, FTP downloads and the helper program's log and answers. Not
// through here, and why:
// - the database engine's own writes (SQLite files, a Jet file's readable copy): the engine
//   reports a full disk itself (AppError 61, which the output pipeline words as its own) and
//   its journal keeps the file whole;
// - logs that are read while they grow (the FTP trace): a cut-off log still says what it
//   holds, and losing a line is no reason to fail a transfer;
// - the run folder's lock: a file that holds nothing.
namespace output {

// Writes all `size` bytes to the descriptor, again after an interruption or a partial write.
// 0 when every byte was written, else the errno of the failure: ENOSPC when the file system
// took fewer bytes and named no error.
int writeAll(int fd, const char* data, qint64 size);

// The system call underneath writeAll, as write(2): bytes taken, or -1 with errno set.
using WriteCall = std::function<qint64(int fd, const char* data, qint64 size)>;

// Puts another call in the place of write(2) while it lives (a test's small disk); the one
// before it comes back after.
class ScopedWriteCall {
  public:
    explicit ScopedWriteCall(WriteCall call);
    ~ScopedWriteCall();
    ScopedWriteCall(const ScopedWriteCall&) = delete;
    ScopedWriteCall& operator=(const ScopedWriteCall&) = delete;

  private:
    WriteCall m_previous;
};

// Hands what was written to a file to the disk, as fsync(2): 0, or the errno of the failure
// (EIO from a disk that failed after the file was written). Every output file's commit syncs
// through here.
int syncFile(int fd);

// The system call underneath syncFile, as fsync(2): 0, or -1 with errno set.
using SyncCall = std::function<int(int fd)>;

// Puts another call in the place of fsync(2) while it lives (a test's failing disk); the one
// before it comes back after. It may be called on any thread.
class ScopedSyncCall {
  public:
    explicit ScopedSyncCall(SyncCall call);
    ~ScopedSyncCall();
    ScopedSyncCall(const ScopedSyncCall&) = delete;
    ScopedSyncCall& operator=(const ScopedSyncCall&) = delete;

  private:
    SyncCall m_previous;
};

}  // namespace output
