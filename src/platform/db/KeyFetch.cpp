#include "platform/db/KeyFetch.h"

#include <QElapsedTimer>
#include <algorithm>

#include "platform/base/CurrentError.h"

namespace db::detail {

namespace {

constexpr size_t LargestBatch = 65536;
constexpr qint64 FlushMillis = 100;

}  // namespace

void collectKeys(sqlite3* source, sqlite3* writer, const QString& sql,
                 const QVariantList& parameters, int firstBatch,
                 const std::function<bool(std::vector<qint64>&)>& deliver) {
    sqlite::Statement query(source, sql);
    if (!parameters.isEmpty()) {
        query.bindAll(parameters);
    }
    const int columns = query.columnCount();
    sqlite::Statement insert;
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
    auto flush = [&] {
        if (writer) {
            sqlite::exec(writer, QStringLiteral("COMMIT; BEGIN"));
        }
        more = deliver(batch);
        batch.clear();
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
            if (batch.size() >= batchSize ||
                ((batch.size() & 255) == 0 && sinceFlush.elapsed() > FlushMillis)) {
                flush();
            }
        }
        if (writer) {
            sqlite::exec(writer, QStringLiteral("COMMIT"));
        }
    } catch (...) {
        // Rows read before a damaged page still arrived: hand them over, then fail.
        try {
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
            return from.fromScratch ? sqlite::openFile(from.scratchPath, true, from.scratchPath)
                                    : Session::openReader(from.reader);
        },
        [f, from, sql, firstRows, notify](sqlite3* source) {
            sqlite::Handle writer;
            if (from.materialise) {
                writer = sqlite::openFile(from.scratchPath, false, from.scratchPath);
                sqlite::exec(writer.get(), QStringLiteral("PRAGMA synchronous = OFF"));  // private
            }
            KeyChunks keys;
            collectKeys(source, writer.get(), sql, from.parameters, firstRows,
                        [f, &keys, &notify](std::vector<qint64>& batch) {
                            keys.append(batch);  // here, not on the owner's thread
                            const std::vector<KeyChunks::Chunk> made = keys.takeNewChunks();
                            std::lock_guard lock(f->mutex);
                            f->chunks.insert(f->chunks.end(), made.begin(), made.end());
                            f->written = keys.size();
                            f->ascending = keys.ascending();
                            f->arrived.notify_all();
                            if (!f->notifyQueued.exchange(true)) {
                                notify(f->generation);
                            }
                            return !f->reader.isCancelled();
                        });
        },
        [f, notify](std::optional<AppError> error) {
            std::lock_guard lock(f->mutex);
            if (!f->reader.isCancelled()) {
                f->error = std::move(error);
            }
            f->done = true;
            f->arrived.notify_all();
            if (!f->notifyQueued.exchange(true)) {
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
    reader.cancel();
    reader.join();
}

}  // namespace db::detail
