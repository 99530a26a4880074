#include "jet/HelperLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/output/FileWrite.h"

namespace jetcopy {

void Log::take(QByteArrayView bytes) {
    std::lock_guard lock(m_mutex);
    m_lines.take(bytes, [this](QByteArrayView text) { lineLocked(text); });
}

void Log::line(QByteArrayView text) {
    std::lock_guard lock(m_mutex);
    lineLocked(text);
}

void Log::finish() {
    std::lock_guard lock(m_mutex);
    m_lines.finish([this](QByteArrayView text) { lineLocked(text); });
    flushRepeats();
}

qint64 Log::repeats() {
    std::lock_guard lock(m_mutex);
    return m_repeats;
}

void Log::lineLocked(QByteArrayView text) {
    if (!m_last.isNull() && text == m_last) {
        ++m_repeats;
        return;
    }
    flushRepeats();
    m_last = text.toByteArray();
    if (m_last.isNull()) {
        m_last = QByteArray("");  // an empty line is a line too
    }
    put(text);
}

void Log::flushRepeats() {
    if (m_repeats > 0) {
        put(QByteArray("  (the line above ") + QByteArray::number(m_repeats) +
            (m_repeats == 1 ? " more time)" : " more times)"));
        m_repeats = 0;
    }
}

void Log::put(QByteArrayView text) {
    if (m_full) {
        return;
    }
    QByteArray out;
    if (m_written + text.size() + 1 > m_cap) {
        m_full = true;
        out = "tarvo02-jet: the log is cut short here.\n";
    } else {
        out = text.toByteArray() + '\n';
    }
    m_written += out.size();
    // A log nobody reads any more (a closed pipe, a full disk) has nothing to keep.
    output::writeAll(m_fd, out.constData(), out.size());
}

bool LogPump::start() {
    int channel[2];
    if (pipe2(channel, O_CLOEXEC) != 0) {
        return false;
    }
    std::fflush(nullptr);
    dup2(channel[1], STDOUT_FILENO);
    dup2(channel[1], STDERR_FILENO);
    close(channel[1]);
    m_read = channel[0];
    m_thread = std::thread([this] {
        char buffer[65536];
        for (;;) {
            const ssize_t n = read(m_read, buffer, sizeof buffer);
            if (n > 0) {
                m_log.take(QByteArrayView(buffer, n));
                if (m_flood && m_log.repeats() >= FloodRepeats) {
                    m_flood();
                }
            } else if (n == 0 || errno != EINTR) {
                break;
            }
        }
    });
    return true;
}

void LogPump::stop() {
    if (!m_thread.joinable()) {
        return;
    }
    std::fflush(nullptr);
    // The last writers gone, the thread reads to the end.
    const int nothing = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nothing >= 0) {
        dup2(nothing, STDOUT_FILENO);
        dup2(nothing, STDERR_FILENO);
        close(nothing);
    } else {
        // Without a place for them, the writers' ends close all the same.
        close(STDOUT_FILENO);
        close(STDERR_FILENO);
    }
    m_thread.join();
    close(m_read);
    m_read = -1;
    m_log.finish();
}

}  // namespace jetcopy
