#include "jet/HelperLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/output/FileWrite.h"

namespace jetcopy {

void Log::take(std::string_view bytes) {
    std::lock_guard lock(m_mutex);
    m_lines.take(bytes, [this](std::string_view text) { lineLocked(text); });
}

void Log::line(std::string_view text) {
    std::lock_guard lock(m_mutex);
    lineLocked(text);
}

void Log::finish() {
    std::lock_guard lock(m_mutex);
    m_lines.finish([this](std::string_view text) { lineLocked(text); });
    flushRepeats();
}

int64_t Log::repeats() {
    std::lock_guard lock(m_mutex);
    return m_repeats;
}

void Log::lineLocked(std::string_view text) {
    if (m_last && text == *m_last) {
        ++m_repeats;
        return;
    }
    flushRepeats();
    m_last = std::string(text);
    put(text);
}

void Log::flushRepeats() {
    if (m_repeats > 0) {
        put("  (the line above " + std::to_string(m_repeats) +
            (m_repeats == 1 ? " more time)" : " more times)"));
        m_repeats = 0;
    }
}

void Log::put(std::string_view text) {
    if (m_full) {
        return;
    }
    std::string out;
    if (m_written + int64_t(text.size()) + 1 > m_cap) {
        m_full = true;
        out = "tarvo02-jet: the log is cut short here.\n";
    } else {
        out = std::string(text) + '\n';
    }
    m_written += int64_t(out.size());
    // A log nobody reads any more (a closed pipe, a full disk) has nothing to keep.
    output::writeAll(m_fd, out.data(), int64_t(out.size()));
}

void Complaints::take(std::string_view bytes) {
    m_lines.take(bytes, [this](std::string_view text) {
        m_log.line(text);
        ++m_count;
    });
}

void Complaints::finish() {
    m_lines.finish([this](std::string_view text) {
        m_log.line(text);
        ++m_count;
    });
}

namespace {

// The pump that a fatal signal reports to: a handler has no other way to find it.
std::atomic<LogPump*> fatalPump{nullptr};

constexpr int FatalSignals[] = {SIGTRAP, SIGABRT, SIGTERM, SIGXCPU,
#ifndef TARVO02_ASAN
                                // The address sanitizer reports these itself.
                                SIGSEGV, SIGBUS, SIGFPE, SIGILL
#endif
};

std::string signalLine(int signal) {
    const char* name = sigabbrev_np(signal);
    return "tarvo02-jet: ended by signal " + std::to_string(signal) +
           (name ? std::string(" (SIG") + name + ')' : std::string()) + '.';
}

}  // namespace

void LogPump::fatalSignal(int signal) {
    LogPump* pump = fatalPump.load();
    // A table's reader (a child of ours) has no pump thread: it just ends.
    if (pump && getpid() == pump->m_process) {
        pump->m_signal = signal;
        // With the writers' ends closed the thread reads to the end, writes the rest and the
        // signal, and says so. It may wait for a lock this thread held: then a plain last word.
        dup2(pump->m_nothing, STDOUT_FILENO);
        dup2(pump->m_nothing, STDERR_FILENO);
        for (int i = 0; i < 200 && !pump->m_drained; ++i) {
            const timespec tick{0, 10'000'000};
            nanosleep(&tick, nullptr);
        }
        if (!pump->m_drained) {
            static constexpr char prefix[] = "tarvo02-jet: ended by signal ";
            char line[sizeof prefix + 8];
            std::memcpy(line, prefix, sizeof prefix - 1);
            size_t at = sizeof prefix - 1;
            if (signal >= 10) {
                line[at++] = char('0' + signal / 10 % 10);
            }
            line[at++] = char('0' + signal % 10);
            line[at++] = '.';
            line[at++] = '\n';
            [[maybe_unused]] const ssize_t n = write(pump->m_log.fd(), line, at);
        }
    }
    // The handler is reset: the signal, blocked until the handler returns, then ends the process
    // as it would have.
    raise(signal);
}

bool LogPump::start() {
    int channel[2];
    if (pipe2(channel, O_CLOEXEC) != 0) {
        return false;
    }
    m_nothing = open("/dev/null", O_WRONLY | O_CLOEXEC);
    std::fflush(nullptr);
    dup2(channel[1], STDOUT_FILENO);
    dup2(channel[1], STDERR_FILENO);
    close(channel[1]);
    m_read = channel[0];
    m_process = getpid();
    m_thread = std::thread([this] {
        m_running = true;
        m_running.notify_one();
        pump();
    });
    // Until the thread runs, its start may hold the allocator's locks: a fork then would leave
    // a child waiting on them for ever.
    m_running.wait(false);
    if (m_nothing >= 0) {
        fatalPump = this;
        struct sigaction action {};
        action.sa_handler = &LogPump::fatalSignal;
        action.sa_flags = SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        for (const int signal : FatalSignals) {
            sigaction(signal, &action, nullptr);
        }
    }
    return true;
}

void LogPump::pump() {
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(m_read, buffer, sizeof buffer);
        if (n > 0) {
            m_log.take(std::string_view(buffer, n));
            if (m_flood && m_log.repeats() >= FloodRepeats) {
                m_flood();
            }
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    m_log.finish();
    if (const int signal = m_signal; signal != 0) {
        m_log.line(signalLine(signal));
    }
    m_drained = true;
}

void LogPump::stop() {
    if (!m_thread.joinable()) {
        return;
    }
    if (fatalPump.load() == this) {
        for (const int signal : FatalSignals) {
            std::signal(signal, SIG_DFL);
        }
        fatalPump = nullptr;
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
    if (m_nothing >= 0) {
        close(m_nothing);
        m_nothing = -1;
    }
}

}  // namespace jetcopy
