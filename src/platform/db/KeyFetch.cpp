/*
 * Collects the keys of a query's rows, either inline through collectKeys or on a background thread
 * through KeyFetch::start. collectKeys steps the statement and can copy each row into the scratch
 * table, keeping the new rowids instead. It hands keys to a callback in batches that grow fourfold
 * up to 65536, or that go out early after 100 ms. In a background fetch, that callback appends the
 * keys to a thread-local KeyChunks and publishes the new chunks, count and order under the fetch's
 * mutex. The end callback records any error unless the fetch was cancelled, and it sets done.
 */
#include "platform/db/KeyFetch.h"

#include <QElapsedTimer>
#include <algorithm>
#include <utility>

#include "platform/base/CurrentError.h"

namespace db::detail {

namespace {

constexpr size_t LargestBatch = 65536;
constexpr qint64 FlushMillis = 100;

qint64 scalar(sqlite3* db, const QString& sql) {
    sqlite::Statement query(db, sql);
    // A query that yields no row gives 0.
    return query.step() ? query.int64(0) : 0;
}

// The table's last rowid when its rowids run from `first` to it without a gap, else none.
// Asked on the connection that is reading the keys, so of the same state of the file.
std::optional<qint64> lastOfRun(sqlite3* db, const WholeTable& whole, qint64 first) {
    // Rowids are distinct, so a gapless run of count rowids spans exactly count - 1. With first 5,
    // max 14 and count 10 the rowids run; a count of 9 leaves a hole.
    const qint64 last =
        scalar(db, QStringLiteral("SELECT max(%1) FROM %2").arg(whole.key, whole.from));
    const qint64 count = scalar(db, QStringLiteral("SELECT count(*) FROM %1").arg(whole.from));
    // Unsigned: the span of any two rowids is exact.
    if (last < first || quint64(last) - quint64(first) != quint64(count) - 1) {
        return std::nullopt;
    }
    return last;
}

}  // namespace

void collectKeys(sqlite3* source, sqlite3* writer, const QString& sql,
                 const QVariantList& parameters, int firstBatch,
                 const std::function<bool(std::vector<qint64>&)>& deliver,
                 const std::optional<WholeTable>& whole) {
    sqlite::Statement query(source, sql);
    if (!parameters.isEmpty()) {
        query.bindAll(parameters);
    }
    const int columns = query.columnCount();
    sqlite::Statement insert;
    // Builds INSERT INTO data VALUES (?,?,...) with one mark per source column, and opens the
    // transaction that each flush commits.
    if (writer) {
        QStringList marks;
        for (int i = 0; i < columns; ++i) {
            marks << QStringLiteral("?");
        }
        insert = sqlite::Statement(
            writer, QStringLiteral("INSERT INTO data VALUES (%1)").arg(marks.join(',')));
        sqlite::exec(writer, QStringLiteral("BEGIN"));
    }
    std::vector<qint64> batch;
    size_t batchSize = size_t(qMax(1, firstBatch));
    QElapsedTimer sinceFlush;
    sinceFlush.start();
    bool more = true;
    // Only when the keys are the source's own rowids; with a writer they are new rowids in the
    // scratch table.
    bool askRun = whole.has_value() && writer == nullptr;  // once, as the first batch goes
    // Commits the copied rows before their keys go out, so each delivered key names a committed
    // row; deliver's answer decides whether stepping goes on.
    auto flush = [&] {
        if (writer) {
            sqlite::exec(writer, QStringLiteral("COMMIT; BEGIN"));
        }
        more = deliver(batch);
        batch.clear();
        // Starting from 100, batch sizes go 400, 1600, 6400, 25600, then 65536 each time after.
        batchSize = std::min(LargestBatch, batchSize * 4);
        sinceFlush.restart();
    };
    try {
        while (more && query.step()) {
            if (writer) {
                for (int i = 0; i < columns; ++i) {
                    sqlite3_bind_value(insert.get(), i + 1, sqlite3_column_value(query.get(), i));
                }
                insert.step();
                insert.reset();
                batch.push_back(sqlite3_last_insert_rowid(writer));
            } else {
                batch.push_back(query.int64(0));
            }
            // A batch also goes out early once 100 ms have passed, with the clock read only every
            // 256 rows.
            if (batch.size() >= batchSize ||
                ((batch.size() & 255) == 0 && sinceFlush.elapsed() > FlushMillis)) {
                // The keys so far, distinct and ascending, run without a gap when their span
                // is their number (unsigned: the span of any two rowids is exact).
                const bool runs =
                    std::exchange(askRun, false) &&
                    quint64(batch.back()) - quint64(batch.front()) == batch.size() - 1;
                const qint64 first = batch.front();
                qint64 previous = batch.back();
                flush();
                // Only the first batch is tested, and the table is asked for its max and count
                // only when that batch runs without a gap.
                const std::optional<qint64> last =
                    runs ? lastOfRun(source, *whole, first) : std::nullopt;
                if (last) {
                    // The rest of the run is written out rather than stepped. After keys 1 to 100,
                    // with last 1000, one batch of 101 to 1000 follows and stepping ends.
                    for (quint64 left = quint64(*last) - quint64(previous); more && left > 0;) {
                        const size_t n = size_t(std::min<quint64>(left, LargestBatch));
                        batch.resize(n);
                        for (size_t i = 0; i < n; ++i) {
                            batch[i] = previous + 1 + qint64(i);  // never past the last
                        }
                        previous = batch.back();
                        left -= n;
                        flush();
                    }
                    break;
                }
            }
        }
        if (writer) {
            sqlite::exec(writer, QStringLiteral("COMMIT"));
        }
    } catch (...) {
        // Rows read before a damaged page still arrived: hand them over, then fail.
        try {
            // Keeps the rows already copied and hands their keys over. If that fails, the open
            // transaction is rolled back, and the first error still propagates.
            if (writer) {
                sqlite::exec(writer, QStringLiteral("COMMIT"));
            }
            if (!batch.empty()) {
                deliver(batch);
            }
        } catch (...) {
            if (writer) {
                sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
            }
        }
        throw;
    }
    // The final batch, possibly empty, goes out unless deliver asked to stop.
    if (more) {
        deliver(batch);
    }
}

std::unique_ptr<KeyFetch> KeyFetch::start(const Source& from, const QString& sql, int firstRows,
                                          quint64 generation,
                                          std::function<void(quint64 generation)> notify) {
    auto fetch = std::make_unique<KeyFetch>();
    KeyFetch* f = fetch.get();
    f->generation = generation;
    f->reader.start(
        [from] {
            // Opens the scratch file when the rows come from it, else a session reader.
            return from.fromScratch ? sqlite::openFile(from.scratchPath, true, from.scratchPath)
                                    : Session::openReader(from.reader);
        },
        [f, from, sql, firstRows, notify](sqlite3* source) {
            sqlite::Handle writer;
            if (from.materialise) {
                // With materialise, the rows are copied into the scratch file through this second
                // connection.
                writer = sqlite::openFile(from.scratchPath, false, from.scratchPath);
                sqlite::exec(writer.get(), QStringLiteral("PRAGMA synchronous = OFF"));  // private
            }
            KeyChunks keys;
            collectKeys(
                source, writer.get(), sql, from.parameters, firstRows,
                [f, &keys, &notify](std::vector<qint64>& batch) {
                    keys.append(batch);  // here, not on the owner's thread
                    // Only chunks made since the last batch are added to f->chunks. A chunk handed
                    // over earlier may still be filling, and written tells the owner how far it
                    // may read.
                    const std::vector<KeyChunks::Chunk> made = keys.takeNewChunks();
                    std::lock_guard lock(f->mutex);
                    f->chunks.insert(f->chunks.end(), made.begin(), made.end());
                    f->written = keys.size();
                    f->ascending = keys.ascending();
                    f->arrived.notify_all();
                    // A notify goes out only when none is pending.
                    if (!f->notifyQueued.exchange(true)) {
                        notify(f->generation);
                    }
                    // Returning false after a cancel ends collectKeys at this batch.
                    return !f->reader.isCancelled();
                },
                from.whole);
        },
        [f, notify](std::optional<AppError> error) {
            std::lock_guard lock(f->mutex);
            // A cancelled fetch ends without an error.
            if (!f->reader.isCancelled()) {
                f->error = std::move(error);
            }
            f->done = true;
            f->arrived.notify_all();
            if (!f->notifyQueued.exchange(true)) {
                // If notify throws, its error is kept for the owner, unless an error is already
                // set or the fetch was cancelled.
                try {
                    notify(f->generation);
                } catch (...) {
                    // The owner finds the end when it next looks.
                    if (!f->error && !f->reader.isCancelled()) {
                        f->error = currentError();
                    }
                }
            }
        });
    return fetch;
}

void KeyFetch::stop() {
    // After cancel, the next delivered batch returns false, which ends the collection that join
    // waits for.
    reader.cancel();
    reader.join();
}

}  // namespace db::detail
