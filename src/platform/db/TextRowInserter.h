#pragma once

#include <QByteArrayView>
#include <QString>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/db/Sqlite.h"

namespace db {

// Inserts rows of texts into one table on a thread of its own, so that the caller makes the
// next rows while the engine stores the last ones. The texts are copied in blocks of rows,
// each block inserted several rows a statement. The connection is the thread's while the
// inserter lives, until finish() has returned; the caller opens and commits the transaction.
class TextRowInserter {
  public:
    // Throws AppError when the insert cannot be prepared (no such table, too many columns).
    TextRowInserter(sqlite3* h, const QString& table, int columns);
    // Gives up the rows not inserted yet and waits for the thread.
    ~TextRowInserter();
    TextRowInserter(const TextRowInserter&) = delete;
    TextRowInserter& operator=(const TextRowInserter&) = delete;

    // One row of UTF-8 texts, one a column; a null text is stored as an empty one. Throws the
    // failure of an earlier insert.
    void add(std::span<const QByteArrayView> row);
    // Inserts the rows still held and waits for them; throws the first failure.
    void finish();

  private:
    struct Block {
        std::string bytes;
        std::vector<size_t> ends;  // where each cell ends in `bytes`, row after row
    };

    void handOver();
    void run();
    void insert(const Block& block);

    size_t m_columns;
    size_t m_rowsPerStatement;
    sqlite::Statement m_several;  // m_rowsPerStatement rows
    sqlite::Statement m_one;      // the rows of a block's end
    Block m_filling;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Block> m_full;   // handed over, not inserted yet
    std::vector<Block> m_free;  // inserted, their room kept for more rows
    bool m_ending = false;
    bool m_giveUp = false;
    std::exception_ptr m_failure;
    std::thread m_thread;
};

}  // namespace db
