#pragma once

#include <sys/types.h>

#include <QByteArray>
#include <QByteArrayView>
#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/base/Sanitizers.h"

// The helper's log, its standard error, kept bounded: libmdb complains on standard error (or
// output) once a row, and a damaged file can make that gigabytes. A line that comes again and
// again is written once and then how many more times it came; past a cap on the whole, one last
// line says the rest was left out.
namespace jetcopy {

// Lines out of bytes that arrive in pieces. A line longer than MaxLine is cut there and the rest
// of it dropped, so that a writer with no line end in sight costs no more than that.
class LineSplitter {
  public:
    static constexpr qsizetype MaxLine = 4096;

    // Calls `line` with each line that `bytes` ends (without its end), in order.
    template <class Line>
    void take(QByteArrayView bytes, Line&& line) {
        for (;;) {
            const qsizetype end = bytes.indexOf('\n');
            if (end < 0) {
                m_partial.append(bytes.first(room(bytes.size())));
                return;
            }
            if (m_partial.isEmpty()) {
                line(bytes.first(std::min(end, MaxLine)));
            } else {
                m_partial.append(bytes.first(room(end)));
                line(QByteArrayView(m_partial));
                m_partial.clear();
            }
            bytes = bytes.sliced(end + 1);
        }
    }
    // Calls `line` with a last line that never got its end, if any.
    template <class Line>
    void finish(Line&& line) {
        if (!m_partial.isEmpty()) {
            line(QByteArrayView(m_partial));
            m_partial.clear();
        }
    }

  private:
    qsizetype room(qsizetype size) const { return std::min(size, MaxLine - m_partial.size()); }

    QByteArray m_partial;
};

class Log {
  public:
    static constexpr qint64 DefaultCap = 256 * 1024;

    // Writes to the descriptor `fd`, which it does not own.
    explicit Log(int fd, qint64 cap = DefaultCap) : m_fd(fd), m_cap(cap) {}
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    // Bytes as they come from one writer; a line may arrive in pieces. Safe from any thread.
    void take(QByteArrayView bytes);
    // One whole line (without its end), as another writer's.
    void line(QByteArrayView text);
    // Writes the pending count of a repeated line and a last unfinished line.
    void finish();
    // How many times the last line came again so far.
    qint64 repeats();
    // The descriptor written to, for a last word when nothing else can be called.
    int fd() const { return m_fd; }
    // Keeps every writer out while held. A fork under it finds no thread of ours inside the
    // allocator, which a child then waiting on its lock would wait on for ever.
    std::unique_lock<std::mutex> hold() { return std::unique_lock<std::mutex>(m_mutex); }

  private:
    void lineLocked(QByteArrayView text);
    void flushRepeats();
    void put(QByteArrayView text);

    std::mutex m_mutex;
    int m_fd;
    qint64 m_cap;
    qint64 m_written = 0;
    bool m_full = false;
    LineSplitter m_lines;
    QByteArray m_last;
    qint64 m_repeats = 0;
};

// What a table's reader writes, a line at a time into the log: every line it writes is a
// complaint, the last one too when it has no end.
class Complaints {
  public:
    explicit Complaints(Log& log) : m_log(log) {}
    void take(QByteArrayView bytes);
    // Takes a last line that never got its end.
    void finish();
    int count() const { return m_count; }

  private:
    Log& m_log;
    LineSplitter m_lines;
    int m_count = 0;
};

// Sends whatever this process and its children write to standard output and error through a
// Log, read on a thread of its own. From `stop` on both go to nothing. When one line comes again
// FloodRepeats times (libmdb gone round in circles on a damaged file, where nothing else stops
// it), `flood` is called on that thread; it is not expected to return.
//
// While it runs, a signal that ends the process (a trap or abort in the library, a fault) first
// lets the log take what is still on its way and then names the signal in it: without that,
// the lines in the pipe would end with the process.
class LogPump {
  public:
    static constexpr qint64 FloodRepeats = 1000;

    LogPump(Log& log, std::function<void()> flood) : m_log(log), m_flood(std::move(flood)) {}
    ~LogPump() { stop(); }
    LogPump(const LogPump&) = delete;
    LogPump& operator=(const LogPump&) = delete;

    bool start();
    void stop();

  private:
    static void fatalSignal(int signal);
    void pump();

    Log& m_log;
    std::function<void()> m_flood;
    int m_read = -1;
    int m_nothing = -1;  // /dev/null, opened beforehand for the signal handler
    pid_t m_process = 0;
    std::atomic<int> m_signal{0};
    std::atomic<bool> m_drained{false};
    std::atomic<bool> m_running{false};
    std::thread m_thread;
};

}  // namespace jetcopy
