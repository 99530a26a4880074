/*
 * Runs one count query on a background reader and hands the result back to the owning object. The
 * Run is shared between the owner and the reader's callbacks, and holds the count, the error and
 * the done and cancelled flags under one mutex. The reader's last callback marks the Run done,
 * wakes wait() and, unless cancel() came first, queues deliver() onto the owner's thread.
 * cancel(), wait() and deliver() each set m_delivered, so no signal follows any of them.
 */
#include "platform/db/BackgroundCount.h"

#include <condition_variable>
#include <mutex>
#include <optional>

#include "platform/base/AppError.h"
#include "platform/base/HandOff.h"
#include "platform/db/BackgroundReader.h"
#include "platform/db/Connection.h"
#include "platform/db/Session.h"
#include "platform/db/Sqlite.h"

namespace db {

struct BackgroundCount::Run {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    bool cancelled = false;
    qint64 count = 0;
    std::optional<AppError> error;
    detail::BackgroundReader reader;
};

BackgroundCount::BackgroundCount(const Connection& connection, const QString& statement,
                                 QObject* parent)
    : QObject(parent), m_run(std::make_shared<Run>()) {
    const std::shared_ptr<detail::Session> session = connection.session();
    const QString sql = session->rewrite(statement);
    // Preparing the statement on the owner's connection makes a bad statement throw here, before
    // the reader starts.
    sqlite::Statement check(session->handle(), sql);  // errors of the statement show here
    const detail::Session::ReaderSpec spec = session->readerSpec();
    // The callbacks keep a raw pointer to the Run. The destructor joins the reader before m_run is
    // released, so the Run outlives them.
    Run* run = m_run.get();
    run->reader.start([spec] { return detail::Session::openReader(spec); },
                      [run, sql](sqlite3* reader) {
                          sqlite::Statement query(reader, sql);
                          // A query that yields no row counts as 0.
                          const qint64 count = query.step() ? query.int64(0) : 0;
                          std::lock_guard lock(run->mutex);
                          run->count = count;
                      },
                      [this, run](std::optional<AppError> error) {
                          std::lock_guard lock(run->mutex);
                          run->done = true;
                          run->error = std::move(error);
                          run->ended.notify_all();
                          if (!run->cancelled) {
                              QMetaObject::invokeMethod(this, handOff([this] { deliver(); }),
                                                        Qt::QueuedConnection);
                          }
                      });
}

BackgroundCount::~BackgroundCount() {
    // Cancelling first stops the reader and makes any queued deliver() return early; joining then
    // ensures that no callback still uses this object or the Run.
    cancel();
    m_run->reader.join();
}

bool BackgroundCount::isRunning() const {
    std::lock_guard lock(m_run->mutex);
    return !m_run->done && !m_run->cancelled;
}

void BackgroundCount::cancel() {
    {
        std::lock_guard lock(m_run->mutex);
        m_run->cancelled = true;
        m_delivered = true;
    }
    m_run->reader.cancel();
}

qint64 BackgroundCount::wait() {
    std::unique_lock lock(m_run->mutex);
    // A cancelled count is not waited for and gives 0.
    if (m_run->cancelled) {
        return 0;
    }
    m_run->ended.wait(lock, [this] { return m_run->done; });
    // Setting this keeps a queued deliver() from emitting a result the caller already has.
    m_delivered = true;
    if (m_run->error) {
        throw *m_run->error;
    }
    return m_run->count;
}

void BackgroundCount::deliverIfEnded() {
    if (!isRunning()) {
        deliver();  // nothing after cancel() or once given
    }
}

// On the owner's thread, queued by the reader when it ends.
void BackgroundCount::deliver() {
    qint64 count = 0;
    std::optional<AppError> error;
    {
        std::lock_guard lock(m_run->mutex);
        if (m_delivered || m_run->cancelled) {
            return;
        }
        m_delivered = true;
        count = m_run->count;
        error = m_run->error;
    }
    if (error) {
        emit failed(error->number(), error->description());
    } else {
        emit counted(count);
    }
}

}  // namespace db
