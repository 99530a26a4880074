#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <optional>
#include <vector>

#include "platform/base/AppError.h"
#include "platform/db/FieldType.h"
#include "platform/db/KeyChunks.h"
#include "platform/db/KeyFetch.h"
#include "platform/db/QueryShape.h"
#include "platform/db/RowPages.h"
#include "platform/db/ScratchRows.h"
#include "platform/db/Session.h"
#include "platform/db/Sqlite.h"

// The rows of a static recordset, shared by the recordset and its clones.
//
// A row is known by its key: the rowid of the base table when the query reads one table, else
// the rowid of a private scratch table that the query's rows are copied into. Only the keys
// are kept (8 bytes a row), in the current order; cell values are read through a prepared
// "... WHERE rowid = ?" a page at a time into a small cache (RowPages). Sort and Filter query
// the keys again with ORDER BY and WHERE, so a key (a bookmark) stays valid across them.
//
// Keys are collected by a fetch that runs inline or on a background thread with its own
// read-only connection; the owner's thread takes what arrived when it is told to (a queued
// call) or when it has to wait for rows it needs. A background fetch writes the keys into
// chunks itself: taking them is a few pointers and a count, however many rows came.
// A whole table read in stored order whose rowids run without a gap (most tables) has its
// keys written out after the first batch instead of stepped row by row: all of them are there
// in the time of a count, so a move to the end soon after the open does not wait for them.
namespace db::detail {

class RowSet : public QObject {
    Q_OBJECT
  public:
    // Prepares the query on the session; throws what the engine reports. A query with
    // parameters (bound to its "?" in order) is copied: its rows are read once.
    RowSet(std::shared_ptr<Session> session, const QString& sqliteStatement,
           const QVariantList& parameters = {});
    ~RowSet() override;

    const std::vector<FieldInfo>& fields() const { return m_fields; }
    int fieldIndex(const QString& name) const;  // -1 when absent; letter case ignored
    bool isBaseTable() const { return m_base; }
    const std::shared_ptr<Session>& session() const { return m_session; }

    // Starts collecting keys for the current sort and filter; returns when `firstRows` keys
    // are there or all are (async), or when all are there (not async).
    void fetch(bool async, int firstRows = 100);
    // Sort and filter as SQL (ORDER BY terms, condition) and as the texts they came from.
    void setOrder(const QString& sortSql, const QString& filterSql, const QString& sortText,
                  const QString& filterText);
    // The same, with the keys of the new order collected by a background reader while the
    // current rows stay: they switch to the new order in one step (reordered()) when its first
    // keys arrive. Where no background reader can collect them, this is setOrder().
    void setOrderInBackground(const QString& sortSql, const QString& filterSql,
                              const QString& sortText, const QString& filterText);
    // Whether a new order is still being made. One the reader could not make is made here
    // instead, throwing what the engine reports.
    bool isReordering();
    void cancelReorder();  // the rows keep their order
    const QString& sortText() const { return m_sortText; }
    const QString& filterText() const { return m_filterText; }
    const QString& sortSql() const { return m_sort; }
    const QString& filterSql() const { return m_filter; }
    bool isAsync() const { return m_async; }

    qint64 fetchedCount() const { return m_keys.size(); }
    bool isComplete() const { return m_complete; }
    bool isFetching() const { return !m_complete; }
    void cancelFetch();
    // The recordsets over these rows (an original and its clones); the last to let go stops
    // the fetch. releaseHolder returns whether it was the last.
    void addHolder() { ++m_holders; }
    bool releaseHolder() { return --m_holders == 0; }
    // Takes waiting keys until at least `count` are known or the fetch has ended.
    void waitFor(qint64 count);
    void waitComplete() { waitFor(std::numeric_limits<qint64>::max()); }
    quint64 version() const { return m_version; }

    qint64 keyAt(qint64 row) const { return m_keys[row]; }
    // Position of a key in the current order, searching outward from `hint`; -1 if absent.
    qint64 rowOfKey(qint64 key, qint64 hint);
    QVariant value(qint64 row, int column);
    // Keys that meet a criteria condition (already in SQL form), sorted ascending.
    std::vector<qint64> matchingKeys(const QString& condition);

    // What a walk over every row needs, taken once the fetch has ended (it waits for that): a
    // statement giving each row's key and then its fields in the current order, one giving
    // them for a key (?1), the keys themselves and where to read.
    struct WalkPlan {
        QString stream;
        QString lookup;
        KeyChunks keys;  // a snapshot: shares the chunks, copies no key
        std::vector<int> types;
        // Read through this session when it has a transaction open (its changes are seen by no
        // other connection), else through a reader of its own.
        std::shared_ptr<Session> session;
        Session::ReaderSpec reader;
        QString scratchPath;  // copied rows: the scratch file
    };
    WalkPlan walkPlan();

    // What a copy of every row inside the engine needs, once the fetch has ended: a statement
    // giving the fields in the current order straight from the base table, and the file it
    // reads. None when the rows are not a base table's of a file read without attachments or
    // links, or the session has a transaction open.
    struct CopyPlan {
        QString select;
        qint64 rows = 0;
        std::vector<int> types;
        QString hostPath;
        QString dataSource;
    };
    std::optional<CopyPlan> copyPlan();

    // Appends a new row of the base table; returns its key.
    qint64 insert(const std::vector<QVariant>& values);
    QString baseTable() const { return m_baseTable; }

  signals:
    void rowsArrived(qint64 count);
    void fetchEnded(long errorNumber, const QString& description);
    void reordered();

  private:
    void analyse(const QString& statement);
    QString keyQuery(const QString& condition, bool ordered, const QString& columns = {}) const;
    QString baseQuery(const QString& selected, const QString& condition, bool ordered) const;
    // The table whose rowids `keySql` reads, when it reads them all in order.
    std::optional<WholeTable> wholeTable(const QString& keySql) const;
    std::unique_ptr<KeyFetch> startFetch(const QString& sql, bool materialise, int firstRows,
                                         quint64 generation);
    void takeArrived(quint64 generation, bool wait, qint64 until);
    void takeReordered();
    void append(const std::vector<qint64>& keys);
    void resolveComputedTypes();
    void stopFetch(bool keep = false);

    std::shared_ptr<Session> m_session;
    std::vector<FieldInfo> m_fields;
    bool m_base = false;
    QString m_statement;  // the query as SQLite reads it
    QVariantList m_parameters;
    QString m_selectList, m_from, m_tableSpec, m_baseTable, m_keyExpr, m_where, m_orderBy;

    // Scratch copy for queries that are not a plain single-table select.
    std::unique_ptr<ScratchRows> m_scratch;

    KeyChunks m_keys;
    RowPages m_pages{m_keys, m_fields};  // reads the scratch copy: declared after it
    bool m_complete = true;
    bool m_async = false;
    QString m_sort, m_filter;  // as SQL
    QString m_sortText, m_filterText;
    quint64 m_version = 0;
    quint64 m_generation = 0;
    std::unique_ptr<KeyFetch> m_fetch;
    // A new order being made in the background, and the order it is.
    struct Reorder {
        QString sortSql, filterSql, sortText, filterText;
        std::unique_ptr<KeyFetch> fetch;  // null once the reader failed
    };
    std::unique_ptr<Reorder> m_reorder;
    bool m_materialised = false;
    std::optional<AppError> m_lastError;
    bool m_opening = false;  // fetch() waits for the first rows
    int m_holders = 0;
};

}  // namespace db::detail
