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
    f->thread = std::thread([f, from, sql, firstRows, notify = std::move(notify)] {
        try {
            sqlite::Handle source = from.fromScratch
                                        ? sqlite::openFile(from.scratchPath, true, from.scratchPath)
                                        : Session::openReader(from.reader);
            sqlite::Handle writer;
            if (from.materialise) {
                writer = sqlite::openFile(from.scratchPath, false, from.scratchPath);
            }
            {
                std::lock_guard lock(f->mutex);
                if (f->cancelled) {
                    f->done = true;
                    f->arrived.notify_all();
                    return;
                }
                f->running = source.get();
            }
            KeyChunks keys;
            collectKeys(source.get(), writer.get(), sql, from.parameters, firstRows,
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
                            return !f->cancelled.load();
                        });
            std::lock_guard lock(f->mutex);
            f->running = nullptr;
        } catch (...) {
            // Whatever failed, the owner gets it as the fetch's error; nothing leaves the thread.
            std::lock_guard lock(f->mutex);
            f->running = nullptr;
            if (!f->cancelled) {
                f->error = currentError();
            }
        }
        std::lock_guard lock(f->mutex);
        f->done = true;
        f->arrived.notify_all();
        if (!f->notifyQueued.exchange(true)) {
            try {
                notify(f->generation);
            } catch (...) {
                // The owner finds the end when it next looks.
                if (!f->error && !f->cancelled) {
                    f->error = currentError();
                }
            }
        }
    });
    return fetch;
}

void KeyFetch::stop() {
    {
        std::lock_guard lock(mutex);
        cancelled = true;
        if (running) {
            sqlite3_interrupt(running);
        }
    }
    thread.join();
}

}  // namespace db::detail
