#include "platform/db/BackgroundReader.h"

#include <stdexcept>

#include "platform/base/CurrentError.h"

namespace db::detail {

namespace {

// Virtual machine steps between looks at the cancel flag.
constexpr int CancelCheckSteps = 1000;

}  // namespace

BackgroundReader::~BackgroundReader() {
    cancel();
    join();
}

// Whether the reading goes on: false once cancelled.
bool BackgroundReader::adopt(sqlite::Handle handle) {
    // The engine forgets an interrupt that comes while no statement runs, so a cancel between
    // the opening and a statement's first step is also looked for as the statement runs.
    sqlite3_progress_handler(
        handle.get(), CancelCheckSteps,
        [](void* cancelled) { return static_cast<std::atomic<bool>*>(cancelled)->load() ? 1 : 0; },
        &m_cancelled);
    const auto lock = lockHandle();
    m_handle = std::move(handle);
    return !m_cancelled;
}

void BackgroundReader::close() {
    sqlite::Handle closing;  // closed after the lock is let go
    const auto lock = lockHandle();
    at(Moment::Closing, m_handle.get());
    closing.swap(m_handle);
}

std::unique_lock<std::mutex> BackgroundReader::lockHandle() {
    std::unique_lock lock(m_mutex, std::try_to_lock);
    if (!lock) {
        at(Moment::LockTaken, nullptr);
        lock.lock();
    }
    return lock;
}

void BackgroundReader::at(Moment moment, sqlite3* connection) const {
    if (m_seam) {
        m_seam(moment, connection);
    }
}

// A second reading would take the place of the first while its thread still uses the reader.
void BackgroundReader::begin() {
    if (m_begun) {
        throw std::logic_error("BackgroundReader: a reader reads once");
    }
    m_begun = true;
}

void BackgroundReader::open(const Open& open) {
    begin();
    adopt(open());
}

void BackgroundReader::start(Open open, std::function<void(sqlite3*)> work,
                             std::function<void(std::optional<AppError>)> ended) {
    begin();
    m_thread = std::thread(
        [this, open = std::move(open), work = std::move(work), ended = std::move(ended)] {
            std::optional<AppError> error;
            try {
                if (adopt(open())) {
                    work(m_handle.get());
                }
            } catch (...) {
                // Any failure is the reading's error: nothing leaves the thread.
                error = currentError();
            }
            close();
            ended(std::move(error));
        });
}

void BackgroundReader::cancel() {
    const auto lock = lockHandle();
    m_cancelled = true;
    if (sqlite3* const connection = m_handle.get()) {
        at(Moment::Interrupting, connection);
        sqlite3_interrupt(connection);
    }
}

void BackgroundReader::join() {
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

}  // namespace db::detail
