#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/FieldType.h"
#include "platform/db/Query.h"

namespace db {

namespace detail {
class RowSet;
class Stream;
struct FieldInfo;
}  // namespace detail

// Static: all rows, any move, bookmarks, RecordCount. ForwardOnly: rows read once in order
// (moveNext; moveFirst runs the query again); RecordCount is -1. Keyset and Dynamic act as
// Static.
enum class CursorType { ForwardOnly = 0, Keyset = 1, Dynamic = 2, Static = 3 };
// ReadOnly refuses AddNew; the others allow it on a recordset over one table.
enum class LockType { ReadOnly = 1, Pessimistic = 2, Optimistic = 3, BatchOptimistic = 4 };
// AsyncFetch: open returns once the first rows are there; the rest arrive in the background.
enum class OpenOption { None = 0, AsyncFetch = 0x20 };
enum class SearchDirection { Backward = -1, Forward = 1 };
enum class BookmarkOrder { LessThan = 0, Equal = 1, GreaterThan = 2 };

// absolutePosition() off the rows.
constexpr qint64 PositionUnknown = -1;
constexpr qint64 PositionBOF = -2;
constexpr qint64 PositionEOF = -3;

using Bookmark = qint64;

class Recordset;

// A field of a recordset's current row; a light handle, valid while the recordset is open.
class Field {
  public:
    QString name() const;
    int type() const;         // type code, see FieldType.h
    int definedSize() const;  // declared size (text: its length)
    // The whole declared type: code, size, a decimal's precision and scale, the declaration.
    FieldType fieldType() const;
    bool nullable() const;  // false for a column declared NOT NULL
    // The current row's value: null (invalid QVariant) for Null, int/qlonglong/double, QString,
    // -1/0 for Yes/No. 3021 at BOF or EOF.
    QVariant value() const;
    // Sets the value of the row being added (after addNew); 3251 otherwise.
    void setValue(const QVariant& value);

  private:
    friend class Recordset;
    Field(Recordset* rs, int index) : m_rs(rs), m_index(index) {}
    const detail::FieldInfo& info() const;
    Recordset* m_rs;
    int m_index;
};

// A recordset: the rows of a query on a connection, with a current row.
//
//   db::Recordset rs;
//   rs.open("select * from T where ST = '01'", cn, db::CursorType::Static,
//           db::LockType::ReadOnly, db::OpenOption::AsyncFetch);
//   while (!rs.eof()) { use(rs.field("GEO_ID").value()); rs.moveNext(); }
//
// The source is a SELECT statement or a table name. Field names are matched without regard to
// letter case; a missing name raises 3265. Moving past either end raises 3021.
//
// Sort and Filter apply to the rows shared with clones: a clone sees the same rows in the same
// order and has its own current row. Bookmarks stay valid across Sort, Filter and Clone.
// After a re-open, Sort or Filter every recordset sharing the rows stands on its first row.
//
// For item models: fetchedCount(), valueAt(row, column) and bookmarkAt(row) read by 0-based
// row in the current order without moving the current row; rowsFetched() tells that more rows
// arrived, fetchCompleted() that the background fetch ended, reopened() that the rows were
// replaced (open, Sort, Filter): reset the model then.
//
// A recordset and its connection belong to the thread that opened them.
class Recordset : public QObject {
    Q_OBJECT
  public:
    explicit Recordset(QObject* parent = nullptr);
    ~Recordset() override;

    void setCursorLocation(CursorLocation location) { m_cursorLocation = location; }
    CursorLocation cursorLocation() const { return m_cursorLocation; }

    // Closes first if open. Errors of the query are thrown; the recordset then stays closed.
    void open(const QString& source, const Connection& connection,
              CursorType cursor = CursorType::ForwardOnly, LockType lock = LockType::ReadOnly,
              OpenOption option = OpenOption::None);
    // A statement whose "?" take the query's parameters in order, with any cursor.
    void open(const Query& query, const Connection& connection,
              CursorType cursor = CursorType::ForwardOnly, LockType lock = LockType::ReadOnly,
              OpenOption option = OpenOption::None);
    // A forward-only read of a statement whose "?" take `parameters` in order, so values from
    // outside never become part of the statement's text.
    void openForwardOnly(const QString& statement, const QVariantList& parameters,
                         const Connection& connection);
    // Cancels a running fetch unless a clone still shares the rows; closing a closed recordset
    // is a no-op.
    void close();
    bool isOpen() const;
    ObjectState state() const { return isOpen() ? ObjectState::Open : ObjectState::Closed; }
    CursorType cursorType() const { return m_cursor; }

    bool isFetching() const;
    void cancel();  // stops a running background fetch; the rows that arrived stay
    // Another recordset over the same rows, on the first row.
    std::unique_ptr<Recordset> clone(QObject* parent = nullptr) const;

    bool bof() const;
    bool eof() const;  // waits for the fetch when the current row is past the rows so far
    void moveFirst();
    void moveLast();  // waits for the whole fetch
    void moveNext();
    void movePrevious();
    void move(qint64 count);
    qint64 absolutePosition() const;  // 1-based, or PositionBOF / PositionEOF
    void setAbsolutePosition(qint64 position);
    qint64 recordCount() const;  // waits for the whole fetch; -1 for ForwardOnly

    int fieldCount() const;
    Field field(int index);  // 0-based; 3265 out of range
    Field field(const QString& name);
    QStringList fieldNames() const;

    Bookmark bookmark() const;            // 3021 at BOF or EOF
    void setBookmark(Bookmark bookmark);  // 3001 when no row has it (e.g. filtered out)
    BookmarkOrder compareBookmarks(Bookmark a, Bookmark b) const;

    // Moves to the first row from the start (the current row, or `start`), skipping
    // `skipRows` first, that meets a one-field criteria such as "GEO_ID = '0400000US01'" or
    // "NAICS2002 LIKE '31*'"; no match leaves EOF (forward) or BOF (backward). Returns whether
    // a row was found.
    bool find(const QString& criteria, qint64 skipRows = 0,
              SearchDirection direction = SearchDirection::Forward,
              std::optional<Bookmark> start = std::nullopt);
    // "F1 ASC, F2 DESC"; "" restores the query's order.
    QString sort() const;
    void setSort(const QString& sort);
    // setSort without waiting: the rows keep their order, and the caller its events, until the
    // first rows of the new order are there; then they switch in one step (reopened()).
    // isSorting() says whether that is still to come; a sort that could not run in the
    // background runs there, throwing what setSort would. cancelSort() keeps the order.
    void beginSort(const QString& sort);
    bool isSorting();
    void cancelSort();
    // A criteria text such as "ST = '01' AND ESTAB > 10"; "" removes the filter.
    QString filter() const;
    void setFilter(const QString& criteria);

    // Adding a row to a recordset over one table: addNew, field(...).setValue(...), update.
    // A move while adding updates first.
    void addNew();
    void update();
    void cancelUpdate();
    bool isAdding() const { return m_adding; }

    // For item models (0-based rows in the current order; the current row does not move).
    qint64 fetchedCount() const;
    QVariant valueAt(qint64 row, int column) const;
    Bookmark bookmarkAt(qint64 row) const;
    qint64 rowOfBookmark(Bookmark bookmark) const;  // -1 when absent

  signals:
    void rowsFetched(qint64 count);
    void fetchCompleted(long errorNumber, const QString& description);
    void reopened();
    // The current row moved (0-based; -1 before the first row, fetched count past the last).
    void positionChanged(qint64 row);

  private:
    void applySort(const QString& sort, bool background);
    friend class Field;
    friend class RowWalk;
    friend class EngineCopy;
    void requireOpen() const;
    // The fields of the rows or of the stream, whichever is open; 3704 when closed.
    const std::vector<detail::FieldInfo>& fields() const;
    void requireStatic() const;
    void requireRow() const;
    void settle() const;
    void attach(std::shared_ptr<detail::RowSet> rows);
    void commitPending();
    void notifyMoved(qint64 before);
    int indexOf(const QString& name) const;
    QVariant currentValue(int index) const;
    QString fieldExpression(const QString& name) const;
    // A criteria text (Find, Filter) as its SQL condition.
    QString criteriaCondition(const QString& criteria) const;

    CursorLocation m_cursorLocation = CursorLocation::Server;
    CursorType m_cursor = CursorType::ForwardOnly;
    LockType m_lock = LockType::ReadOnly;
    // Static rows. Calls that may wait for rows copy this pointer first: a slot run while they
    // wait may close the recordset.
    std::shared_ptr<detail::RowSet> m_rows;
    std::unique_ptr<detail::Stream> m_stream;  // forward-only
    mutable qint64 m_pos = 0;                  // 0-based row; -1 BOF; >= count EOF
    mutable quint64 m_version = 0;
    bool m_adding = false;
    std::vector<QVariant> m_newRow;
};

}  // namespace db
