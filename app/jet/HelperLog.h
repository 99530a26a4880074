#pragma once

#include <sys/types.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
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
    static constexpr size_t MaxLine = 4096;

    // Calls `line` with each line that `bytes` ends (without its end), in order.
    template <class Line>
    void take(std::string_view bytes, Line&& line) {
        for (;;) {
            const size_t end = bytes.find('\n');
            if (end == std::string_view::npos) {
                m_partial.append(bytes.substr(0, room(bytes.size())));
                return;
            }
            if (m_partial.empty()) {
                line(bytes.substr(0, std::min(end, MaxLine)));
            } else {
                m_partial.append(bytes.substr(0, room(end)));
                line(std::string_view(m_partial));
                m_partial.clear();
            }
            bytes.remove_prefix(end + 1);
        }
    }
    // Calls `line` with a last line that never got its end, if any.
    template <class Line>
    void finish(Line&& line) {
        if (!m_partial.empty()) {
            line(std::string_view(m_partial));
            m_partial.clear();
        }
    }

  private:
    size_t room(size_t size) const { return std::min(size, MaxLine - m_partial.size()); }

    std::string m_partial;
};

class Log {
  public:
    static constexpr int64_t DefaultCap = 256 * 1024;

    // Writes to the descriptor `fd`, which it does not own.
    explicit Log(int fd, int64_t cap = DefaultCap) : m_fd(fd), m_cap(cap) {}
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    // Bytes as they come from one writer; a line may arrive in pieces. Safe from any thread.
    void take(std::string_view bytes);
    // One whole line (without its end), as another writer's.
    void line(std::string_view text);
    // Writes the pending count of a repeated line and a last unfinished line.
    void finish();
    // How many times the last line came again so far.
    int64_t repeats();
    // The descriptor written to, for a last word when nothing else can be called.
    int fd() const { return m_fd; }
    // Keeps every writer out while held. A fork under it finds no thread of ours inside the
    // allocator, which a child then waiting on its lock would wait on for ever.
    std::unique_lock<std::mutex> hold() { return std::unique_lock<std::mutex>(m_mutex); }

  private:
    void lineLocked(std::string_view text);
    void flushRepeats();
    void put(std::string_view text);

    std::mutex m_mutex;
    int m_fd;
    int64_t m_cap;
    int64_t m_written = 0;
    bool m_full = false;
    LineSplitter m_lines;
    std::optional<std::string> m_last;
    int64_t m_repeats = 0;
};

// What a table's reader writes, a line at a time into the log: every line it writes is a
// complaint, the last one too when it has no end.
class Complaints {
  public:
    explicit Complaints(Log& log) : m_log(log) {}
    void take(std::string_view bytes);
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
    static constexpr int64_t FloodRepeats = 1000;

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
