/*
 * writeAll and syncFile wrap write(2) and fsync(2), retrying after EINTR and turning failures into
 * an errno value. The scoped classes swap in another system call through process-wide function
 * slots and put the previous one back when they are destroyed, so nested scopes must end in
 * reverse order.
 */
#include "platform/output/FileWrite.h"

#include <unistd.h>
#include <cerrno>

namespace output {

namespace {

WriteCall& currentCall() {
    static WriteCall call;
    return call;
}

SyncCall& currentSync() {
    static SyncCall call;
    return call;
}

}  // namespace

int writeAll(int fd, const char* data, qint64 size) {
    const WriteCall& call = currentCall();
    while (size > 0) {
        errno = 0;
        // errno is reset first, so a failure that sets no errno can be told apart.
        const qint64 written =
            call ? call(fd, data, size) : qint64(::write(fd, data, size_t(size)));
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // Writing 100 bytes, a call that takes 60 moves on to the last 40; a following call that
        // takes 0 ends with ENOSPC.
        if (written <= 0) {
            return written < 0 && errno != 0 ? errno : ENOSPC;
        }
        data += written;
        size -= written;
    }
    return 0;
}

int syncFile(int fd) {
    const SyncCall& call = currentSync();
    int rc = 0;
    do {
        errno = 0;
        rc = call ? call(fd) : ::fsync(fd);
    } while (rc != 0 && errno == EINTR);
    // A failure with no errno becomes EIO.
    return rc == 0 ? 0 : (errno != 0 ? errno : EIO);
}

// The previous call is moved out before the new one goes in, so the destructor can bring it back.
ScopedSyncCall::ScopedSyncCall(SyncCall call) : m_previous(std::move(currentSync())) {
    currentSync() = std::move(call);
}

ScopedSyncCall::~ScopedSyncCall() {
    currentSync() = std::move(m_previous);
}

ScopedWriteCall::ScopedWriteCall(WriteCall call) : m_previous(std::move(currentCall())) {
    currentCall() = std::move(call);
}

ScopedWriteCall::~ScopedWriteCall() {
    currentCall() = std::move(m_previous);
}

}  // namespace output
