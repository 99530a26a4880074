#pragma once

#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <atomic>
#include <memory>
#include <vector>

#include "platform/db/BackgroundReader.h"
#include "platform/db/KeyChunks.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sqlite.h"

namespace db {

namespace detail {
class Session;
class Stream;
}  // namespace detail

// Every row of a static recordset in its current order (sort and filter applied), for output
// that reads them all: exports, printing, reports.
//
//   db::RowWalk walk(rs);                  // begin: waits for the recordset's fetch to end
//   while (walk.next()) {                  // each row; false at the end or once cancelled
//       out << walk.text(0) << walk.real(3);
//   }
//   if (walk.isCancelled()) ...            // end
//
// One statement is stepped from the first row to the last, on a read-only connection of the
// walk's own, instead of looking rows up by key a page at a time; a row that statement does
// not give (changed since the fetch) is looked up by its key. The current row of the recordset
// does not move. Cells are read by type without a QVariant each; value() gives what
// Recordset::valueAt gives.
//
// Built on the recordset's thread; next() and the cell reads may then run on one other thread
// (a background export), except while the recordset's connection has a transaction open: then
// the walk reads through that connection, on its thread. cancel() may be called from any
// thread while the walk exists. Errors of the engine are thrown as AppError.
//
// A forward-only recordset is walked from its current row on and moves with the walk (its one
// statement is the walk's), ending at EOF; there rowCount() is -1 and bookmark() has no
// meaning. It stays on the recordset's thread.
class RowWalk {
  public:
    explicit RowWalk(const Recordset& recordset);
    ~RowWalk();
    RowWalk(const RowWalk&) = delete;
    RowWalk& operator=(const RowWalk&) = delete;

    int columnCount() const { return int(m_types.size()); }
    int type(int column) const { return m_types[size_t(column)]; }  // type code, FieldType.h
    qint64 rowCount() const { return m_forward ? -1 : m_keys.size(); }

    bool next();
    qint64 row() const { return m_row; }  // 0-based; -1 before the first next()
    Bookmark bookmark() const { return m_keys[m_row]; }

    // Cells of the current row (0-based columns, unchecked). A Null reads as 0 or empty text.
    bool isNull(int column) const;
    // How the engine stores the cell: a value as stored, before the field's type reads it.
    enum class Stored { Null, Integer, Real, Text, Blob };
    Stored stored(int column) const;
    qint64 int64(int column) const;
    double real(int column) const;
    QString text(int column) const;
    // The cell as UTF-8, valid until the next call on the walk; a Null reads as empty text.
    QByteArrayView utf8(int column) const;
    QVariant value(int column) const;

    void cancel();
    bool isCancelled() const { return m_cancelled.load(); }
    // Whether next() and the cell reads may run on another thread: not for a forward-only
    // recordset, nor while the recordset's connection has a transaction open.
    bool runsOffThread() const { return !m_forward && !m_session; }

  private:
    void stepStream();
    void finish();
    void lookUp(qint64 key);
    bool nextForward();

    detail::KeyChunks m_keys;  // the row set's keys when the walk began
    bool m_keysAscending = true;
    std::vector<int> m_types;
    std::shared_ptr<detail::Session> m_session;  // read through when it has a transaction open
    detail::BackgroundReader m_reader;           // else a read-only connection of the walk's own
    sqlite::Statement m_stream;
    sqlite::Statement m_lookup;
    sqlite3_stmt* m_current = nullptr;    // the statement standing on the current row, if any
    int m_firstCell = 1;                  // its column of cell 0: the key comes first
    detail::Stream* m_forward = nullptr;  // a forward-only recordset's rows
    bool m_streamRow = false;             // the stream stands on a row not yet handed out
    bool m_streamEnded = false;
    qint64 m_row = -1;
    std::atomic<bool> m_cancelled{false};
};

}  // namespace db
