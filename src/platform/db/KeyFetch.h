#pragma once

#include <QString>
#include <QVariantList>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/base/AppError.h"
#include "platform/db/BackgroundReader.h"
#include "platform/db/KeyChunks.h"
#include "platform/db/Session.h"
#include "platform/db/Sqlite.h"

// Collecting the keys of a row set: inline on the caller's connection, or on a background
// thread with a read-only connection of its own that writes them into chunks for the owner.
namespace db::detail {

// A whole table read in the order of its rowids: `from` is the query's FROM clause and `key`
// its rowid expression.
struct WholeTable {
    QString from;
    QString key;
};

// Steps `sql` on `source` with `parameters` bound to its "?" in order, collecting the first
// column as keys, or, with `writer`, copying each row into the scratch table and collecting the
// new rowids. `deliver` gets the keys in batches (the first of `firstBatch` keys) and returns
// false to stop. With `whole` (`sql` reading its rowids in order), once the first batch is
// delivered, rowids that run without a gap are written out rather than stepped one by one.
void collectKeys(sqlite3* source, sqlite3* writer, const QString& sql,
                 const QVariantList& parameters, int firstBatch,
                 const std::function<bool(std::vector<qint64>&)>& deliver,
                 const std::optional<WholeTable>& whole = std::nullopt);

// One background collection. The owner takes the chunks under `mutex`; `notify` (called on
// the reading thread, at most once until the owner clears notifyQueued) tells it to.
struct KeyFetch {
    quint64 generation = 0;
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<KeyChunks::Chunk> chunks;  // made since the owner last took them
    qint64 written = 0;                    // keys in the chunks made so far
    bool ascending = true;
    bool done = false;
    std::optional<AppError> error;
    std::atomic<bool> notifyQueued{false};
    BackgroundReader reader;  // last: its thread ends before the rest goes

    // Where the rows are read: the scratch file (`fromScratch`), else a reader as `reader`
    // describes; with `materialise`, they are copied into the scratch file as they come.
    struct Source {
        Session::ReaderSpec reader;
        QString scratchPath;
        bool fromScratch = false;
        bool materialise = false;
        QVariantList parameters;  // bound to the statement's "?" in order
        std::optional<WholeTable> whole;
    };
    static std::unique_ptr<KeyFetch> start(const Source& source, const QString& sql, int firstRows,
                                           quint64 generation,
                                           std::function<void(quint64 generation)> notify);
    // Interrupts the reading and waits for the thread to end.
    void stop();
};

}  // namespace db::detail
