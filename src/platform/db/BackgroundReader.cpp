#include "platform/db/BackgroundReader.h"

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
    std::lock_guard lock(m_mutex);
    m_handle = std::move(handle);
    return !m_cancelled;
}

void BackgroundReader::close() {
    sqlite::Handle closing;
    std::lock_guard lock(m_mutex);
    closing.swap(m_handle);
}

void BackgroundReader::open(const Open& open) {
    adopt(open());
}

void BackgroundReader::start(Open open, std::function<void(sqlite3*)> work,
                             std::function<void(std::optional<AppError>)> ended) {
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
    std::lock_guard lock(m_mutex);
    m_cancelled = true;
    if (m_handle) {
        sqlite3_interrupt(m_handle.get());
    }
}

void BackgroundReader::join() {
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

}  // namespace db::detail
