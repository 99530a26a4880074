#pragma once

#include <sqlite3.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <mutex>

#include "platform/output/FileWrite.h"

// A file system with room for `capacity` more bytes, as the output layer's writes see it:
// a write that does not fit is taken in part (fewer bytes than asked, no error), the next one
// fails with ENOSPC, or, on a disk that `takesNothing`, takes no byte and names no error (as
// some file systems answer when full). The database engine's writes (the files it fills by
// name) count only when `engine` says so: they reach the disk through the engine's own system
// calls, which the disk then takes the place of.
class SmallDisk {
  public:
    enum class WhenFull { FailsWithEnospc, TakesNothing };
    enum class Engine { NotCounted, Counted };

    explicit SmallDisk(qint64 capacity, WhenFull whenFull = WhenFull::FailsWithEnospc,
                       Engine engine = Engine::NotCounted)
        : m_left(capacity),
          m_whenFull(whenFull),
          m_call([this](int fd, const char* data, qint64 size) {
              return take(size, [&](qint64 n) { return qint64(::write(fd, data, size_t(n))); });
          }) {
        if (engine == Engine::Counted) {
            engineCalls(this);
        }
    }
    ~SmallDisk() {
        if (current() == this) {
            engineCalls(nullptr);
        }
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // Whether the engine wrote, and whether any of its writes ran on the window's thread.
    bool engineWrote() {
        const std::lock_guard lock(m_mutex);
        return m_engineWrites > 0;
    }
    bool engineWroteOnWindowThread() {
        const std::lock_guard lock(m_mutex);
        return m_engineOnWindowThread;
    }

  private:
    // The engine may write on a thread of its own.
    template <typename Write>
    qint64 take(qint64 size, const Write& write) {
        const std::lock_guard lock(m_mutex);
        if (m_left <= 0) {
            errno = m_whenFull == WhenFull::FailsWithEnospc ? ENOSPC : 0;
            return m_whenFull == WhenFull::FailsWithEnospc ? -1 : 0;
        }
        const qint64 taken = write(std::min(size, m_left));
        if (taken > 0) {
            m_left -= taken;
        }
        return taken;
    }

    static SmallDisk*& current() {
        static SmallDisk* disk = nullptr;
        return disk;
    }

    // One of the engine's writes, taken as the disk takes any other.
    template <typename Write>
    static qint64 engineTake(qint64 size, const Write& write) {
        SmallDisk& disk = *current();
        {
            const std::lock_guard lock(disk.m_mutex);
            ++disk.m_engineWrites;
            disk.m_engineOnWindowThread =
                disk.m_engineOnWindowThread || QThread::currentThread() == qApp->thread();
        }
        return disk.take(size, write);
    }

    static ssize_t engineWrite(int fd, const void* data, size_t size) {
        return ssize_t(engineTake(qint64(size),
                                  [&](qint64 n) { return qint64(::write(fd, data, size_t(n))); }));
    }
    static ssize_t enginePwrite(int fd, const void* data, size_t size, off_t offset) {
        return ssize_t(engineTake(
            qint64(size), [&](qint64 n) { return qint64(::pwrite(fd, data, size_t(n), offset)); }));
    }
    static ssize_t enginePwrite64(int fd, const void* data, size_t size, off64_t offset) {
        return ssize_t(engineTake(qint64(size), [&](qint64 n) {
            return qint64(::pwrite64(fd, data, size_t(n), offset));
        }));
    }

    // The engine's file system calls for writing, ours while `disk` is given, its own again
    // after. Whichever of them the engine was built to use is taken.
    static void engineCalls(SmallDisk* disk) {
        sqlite3_vfs* vfs = sqlite3_vfs_find("unix");
        if (vfs == nullptr || vfs->iVersion < 3) {
            return;
        }
        current() = disk;
        const auto call = [disk](auto function) {
            return disk ? reinterpret_cast<sqlite3_syscall_ptr>(function) : nullptr;
        };
        vfs->xSetSystemCall(vfs, "write", call(&engineWrite));
        vfs->xSetSystemCall(vfs, "pwrite", call(&enginePwrite));
        vfs->xSetSystemCall(vfs, "pwrite64", call(&enginePwrite64));
    }

    std::mutex m_mutex;
    qint64 m_left;
    WhenFull m_whenFull;
    qint64 m_engineWrites = 0;
    bool m_engineOnWindowThread = false;
    output::ScopedWriteCall m_call;
};
