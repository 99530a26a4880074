#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/base/AppError.h"
#include "platform/db/Sqlite.h"

namespace db::detail {

// A read-only connection of its own that any thread may cancel while another reads on it.
//
//   BackgroundReader reader;
//   reader.start([spec] { return Session::openReader(spec); },
//                [](sqlite3* h) { ... step statements on h ... },
//                [](std::optional<AppError> error) { ... the end, on the reading thread ... });
//   reader.cancel();  // from any thread, at any moment
//
// cancel() interrupts under the lock the closing takes, so an interrupt never reaches a closed
// connection. Destroying the reader cancels it and waits for its thread. A reader reads once:
// start() or open(), one of them, one time; a second call throws std::logic_error and leaves
// the first reading as it was.
class BackgroundReader {
  public:
    using Open = std::function<sqlite::Handle()>;

    BackgroundReader() = default;
    ~BackgroundReader();
    BackgroundReader(const BackgroundReader&) = delete;
    BackgroundReader& operator=(const BackgroundReader&) = delete;

    // Opens the connection on the caller's thread, for reading there or on one other thread.
    void open(const Open& open);
    sqlite3* handle() const { return m_handle.get(); }

    // On a thread of its own: opens the connection, gives it to `work` unless cancelled by
    // then, closes it, and calls `ended` (which must not throw) with the error that `open` or
    // `work` threw.
    void start(Open open, std::function<void(sqlite3*)> work,
               std::function<void(std::optional<AppError> error)> ended);

    // Stops the reading: the statement running on the connection fails, as do later ones.
    void cancel();
    bool isCancelled() const { return m_cancelled.load(); }
    // Waits for the thread of start() to end.
    void join();

    // The moments a test may hold the reader at: the reading thread closing the connection,
    // holding the lock; a thread finding that lock taken, before it waits for it; cancel()
    // about to interrupt the connection, holding the lock. Set before start().
    enum class Moment { Closing, LockTaken, Interrupting };
    using Seam = std::function<void(Moment moment, sqlite3* connection)>;
    void setSeam(Seam seam) { m_seam = std::move(seam); }

  private:
    void begin();
    std::unique_lock<std::mutex> lockHandle();
    void at(Moment moment, sqlite3* connection) const;
    bool adopt(sqlite::Handle handle);
    void close();

    bool m_begun = false;  // start() or open() was called
    Seam m_seam;
    std::mutex m_mutex;
    sqlite::Handle m_handle;  // set and closed under m_mutex
    std::atomic<bool> m_cancelled{false};
    std::thread m_thread;
};

}  // namespace db::detail
