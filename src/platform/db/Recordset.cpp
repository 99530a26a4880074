/*
 * Implements Recordset and Field over one of two back ends: a forward-only Stream, or a RowSet of
 * keys that clones share and that may still be fetching. On a RowSet, the position m_pos runs from
 * -1, before the first row, to fetchedCount, past the last. m_version holds the RowSet version
 * last seen, and settle sends the position to the first row when that version has moved. Most
 * moves wait only as far as the row they need, but moveLast, recordCount and find wait for the
 * whole fetch. addNew starts a pending row that Field::setValue fills and that update, or the next
 * move, inserts.
 */
#include "platform/db/Recordset.h"

#include <algorithm>

#include "platform/base/AppError.h"
#include "platform/db/JetSql.h"
#include "platform/db/RowSet.h"
#include "platform/db/SqlText.h"
#include "platform/db/Stream.h"

namespace db {

namespace {

[[noreturn]] void badArguments() {
    throw AppError(err::BadArguments);
}

[[noreturn]] void missingField(const QString& name) {
    throw AppError(err::ItemNotFound, AppError::standardDescription(err::ItemNotFound) +
                                          QStringLiteral(" (%1)").arg(name));
}

// A source that is one name reads that whole table.
bool isTableName(const QString& source) {
    // Orders qualifies; Orders o is two tokens, and a lone SELECT is not a name.
    const QList<sql::Token> tokens = sql::tokenize(source);
    return tokens.size() == 1 && tokens[0].closed &&
           (tokens[0].kind == sql::Token::Identifier ||
            (tokens[0].kind == sql::Token::Word && !tokens[0].isWord("SELECT")));
}

}  // namespace

const detail::FieldInfo& Field::info() const {
    // Goes through fields(), which throws when the recordset is closed.
    return m_rs->fields()[size_t(m_index)];
}

QString Field::name() const {
    return info().name;
}

int Field::type() const {
    return info().type.code;
}

FieldType Field::fieldType() const {
    return info().type;
}

bool Field::nullable() const {
    return info().nullable;
}

int Field::definedSize() const {
    return info().type.definedSize;
}

QVariant Field::value() const {
    return m_rs->currentValue(m_index);
}

void Field::setValue(const QVariant& value) {
    m_rs->requireOpen();
    // Values can be set only on the row being added; existing rows are not edited here.
    if (!m_rs->m_adding) {
        throw AppError(err::NotSupported);
    }
    m_rs->m_newRow[size_t(m_index)] = value;
}

Recordset::Recordset(QObject* parent) : QObject(parent) {}

Recordset::~Recordset() {
    // Closing releases this recordset's hold on shared rows.
    close();
}

void Recordset::open(const QString& source, const Connection& connection, CursorType cursor,
                     LockType lock, OpenOption option) {
    QString text = source.trimmed();
    // Trailing semicolons are removed, so "Orders;;" becomes "Orders".
    while (text.endsWith(QLatin1Char(';'))) {
        text.chop(1);
    }
    if (!isTableName(text)) {
        // Anything but a bare name is opened as a statement.
        open(Query(text), connection, cursor, lock, option);
        return;
    }
    close();
    open(Query(QStringLiteral("SELECT * FROM ") +
               connection.checkedTable(sql::tokenize(text).front().text)),
         connection, cursor, lock, option);
}

void Recordset::open(const Query& query, const Connection& connection, CursorType cursor,
                     LockType lock, OpenOption option) {
    close();
    auto session = connection.session();
    const QString statement = session->rewrite(query.sql.trimmed());
    m_cursor = cursor;
    m_lock = lock;
    try {
        // ForwardOnly reads through a Stream. Every other cursor builds a RowSet and starts its
        // fetch, passing whether AsyncFetch was asked for.
        if (cursor == CursorType::ForwardOnly) {
            m_stream = std::make_unique<detail::Stream>(session, statement, query.parameters);
            emit reopened();
        } else {
            auto rows = std::make_shared<detail::RowSet>(session, statement, query.parameters);
            attach(rows);
            rows->fetch(option == OpenOption::AsyncFetch);
            m_pos = 0;
            m_version = rows->version();
        }
    } catch (...) {
        // A failed open leaves the recordset closed rather than half built.
        close();
        throw;
    }
}

void Recordset::openForwardOnly(const QString& statement, const QVariantList& parameters,
                                const Connection& connection) {
    open(Query(statement, parameters), connection);
}

void Recordset::attach(std::shared_ptr<detail::RowSet> rows) {
    m_rows = std::move(rows);
    // Counted so that close can tell when the last holder goes. A Sort or Filter through any
    // holder arrives here as reopened.
    m_rows->addHolder();
    connect(m_rows.get(), &detail::RowSet::rowsArrived, this, &Recordset::rowsFetched);
    connect(m_rows.get(), &detail::RowSet::fetchEnded, this, &Recordset::fetchCompleted);
    connect(m_rows.get(), &detail::RowSet::reordered, this, &Recordset::reopened);
}

void Recordset::close() {
    if (m_rows) {
        // Clones share the rows: their fetch goes on until the last of them closes.
        if (m_rows->releaseHolder()) {
            m_rows->cancelFetch();
        }
        // Disconnects so that shared rows no longer signal a closed recordset.
        disconnect(m_rows.get(), nullptr, this, nullptr);
        m_rows.reset();
    }
    m_stream.reset();
    m_adding = false;
    m_newRow.clear();
}

bool Recordset::isOpen() const {
    return m_rows || m_stream;
}

bool Recordset::isFetching() const {
    return m_rows && m_rows->isFetching();
}

void Recordset::cancel() {
    if (m_rows) {
        m_rows->cancelFetch();
    }
}

std::unique_ptr<Recordset> Recordset::clone(QObject* parent) const {
    requireStatic();
    // The copy shares the RowSet and starts on its first row, at the RowSet's current version.
    auto copy = std::make_unique<Recordset>(parent);
    copy->m_cursorLocation = m_cursorLocation;
    copy->m_cursor = m_cursor;
    copy->m_lock = m_lock;
    copy->attach(m_rows);
    copy->m_pos = 0;
    copy->m_version = m_rows->version();
    return copy;
}

void Recordset::requireOpen() const {
    if (!isOpen()) {
        throw AppError(err::ObjectClosed);
    }
}

void Recordset::requireStatic() const {
    requireOpen();
    if (!m_rows) {
        throw AppError(err::NotSupported);
    }
}

// A re-open, Sort or Filter through any recordset sharing the rows puts this one on the first.
void Recordset::settle() const {
    if (m_rows && m_version != m_rows->version()) {
        m_version = m_rows->version();
        m_pos = 0;
    }
}

bool Recordset::bof() const {
    // A local copy keeps the RowSet alive for the call even if m_rows is reset during a wait.
    const auto rows = m_rows;
    requireOpen();
    if (m_stream) {
        return m_stream->isEmpty();
    }
    settle();
    if (m_pos < 0) {
        return true;
    }
    // Waits for up to one row before counting.
    rows->waitFor(1);
    return rows->fetchedCount() == 0;
}

bool Recordset::eof() const {
    const auto rows = m_rows;
    requireOpen();
    if (m_stream) {
        return m_stream->atEnd();
    }
    settle();
    if (m_pos < 0) {
        // Before the first row, eof holds only when there are no rows at all.
        rows->waitFor(1);
        return rows->fetchedCount() == 0;
    }
    // At m_pos 9 this waits for 10 rows; if fewer arrive, the position is EOF.
    rows->waitFor(m_pos + 1);
    return m_pos >= rows->fetchedCount();
}

void Recordset::requireRow() const {
    if (bof() || eof()) {
        throw AppError(err::NoCurrentRecord);
    }
}

void Recordset::commitPending() {
    // Any move first inserts a row that is being added.
    if (m_adding) {
        update();
    }
}

void Recordset::notifyMoved(qint64 before) {
    // Only a static recordset whose position really changed emits positionChanged.
    if (!m_stream && m_pos != before) {
        emit positionChanged(m_pos);
    }
}

void Recordset::moveFirst() {
    requireOpen();
    commitPending();
    if (m_stream) {
        // A stream restarts only when it has moved past its first row.
        if (!m_stream->atFirst()) {
            m_stream->restart();
        }
        return;
    }
    settle();
    const qint64 before = m_pos;
    m_pos = 0;
    notifyMoved(before);
}

void Recordset::moveLast() {
    const auto rows = m_rows;
    requireOpen();
    commitPending();
    if (m_stream) {
        throw AppError(err::NotSupported);
    }
    settle();
    // The last row is known only once the fetch completes. With no rows, m_pos becomes 0, which
    // eof then reports.
    rows->waitComplete();
    const qint64 before = m_pos;
    m_pos = qMax<qint64>(0, rows->fetchedCount() - 1);
    notifyMoved(before);
}

void Recordset::moveNext() {
    requireOpen();
    commitPending();
    if (eof()) {
        throw AppError(err::NoCurrentRecord);
    }
    if (m_stream) {
        m_stream->next();
        return;
    }
    // Moving off the last row puts m_pos at fetchedCount, which is EOF.
    ++m_pos;
    notifyMoved(m_pos - 1);
}

void Recordset::movePrevious() {
    requireStatic();
    commitPending();
    if (bof()) {
        throw AppError(err::NoCurrentRecord);
    }
    --m_pos;
    notifyMoved(m_pos + 1);
}

void Recordset::move(qint64 count) {
    const auto rows = m_rows;
    requireOpen();
    commitPending();
    // A count of zero moves nowhere, even at BOF or EOF.
    if (count == 0) {
        return;
    }
    if ((count > 0 && eof()) || (count < 0 && bof())) {
        throw AppError(err::NoCurrentRecord);
    }
    if (m_stream) {
        if (count < 0) {
            throw AppError(err::NotSupported);
        }
        // A stream moves forward one row at a time and stops at its end.
        for (qint64 i = 0; i < count && !m_stream->atEnd(); ++i) {
            m_stream->next();
        }
        return;
    }
    const qint64 before = m_pos;
    const qint64 target = m_pos + count;
    // Overshoot lands on BOF or EOF. From m_pos 5, move(10) with 8 rows waits for 16 rows, then
    // sets m_pos to 8, which is EOF.
    if (target < 0) {
        m_pos = -1;
    } else {
        rows->waitFor(target + 1);
        m_pos = qMin(target, rows->fetchedCount());
    }
    notifyMoved(before);
}

qint64 Recordset::absolutePosition() const {
    requireOpen();
    if (m_stream) {
        return PositionUnknown;
    }
    if (bof()) {
        return PositionBOF;
    }
    if (eof()) {
        return PositionEOF;
    }
    // Positions count from 1.
    return m_pos + 1;
}

void Recordset::setAbsolutePosition(qint64 position) {
    const auto rows = m_rows;
    requireStatic();
    commitPending();
    settle();
    // Valid positions run from 1 to the row count, and the wait goes only as far as the requested
    // row.
    if (position < 1) {
        badArguments();
    }
    rows->waitFor(position);
    if (position > rows->fetchedCount()) {
        badArguments();
    }
    const qint64 before = m_pos;
    m_pos = position - 1;
    notifyMoved(before);
}

qint64 Recordset::recordCount() const {
    const auto rows = m_rows;
    requireOpen();
    if (m_stream) {
        // A stream's count is unknown.
        return -1;
    }
    rows->waitComplete();
    return rows->fetchedCount();
}

const std::vector<detail::FieldInfo>& Recordset::fields() const {
    requireOpen();
    return m_rows ? m_rows->fields() : m_stream->fields();
}

int Recordset::fieldCount() const {
    return int(fields().size());
}

QStringList Recordset::fieldNames() const {
    QStringList names;
    for (const auto& f : fields()) {
        names << f.name;
    }
    return names;
}

int Recordset::indexOf(const QString& name) const {
    const auto& all = fields();
    for (size_t i = 0; i < all.size(); ++i) {
        // Names match without regard to case, and the first match wins.
        if (all[i].name.compare(name, Qt::CaseInsensitive) == 0) {
            return int(i);
        }
    }
    missingField(name);
}

Field Recordset::field(int index) {
    if (index < 0 || index >= fieldCount()) {
        missingField(QString::number(index));
    }
    return Field(this, index);
}

Field Recordset::field(const QString& name) {
    return Field(this, indexOf(name));
}

QVariant Recordset::currentValue(int index) const {
    const auto rows = m_rows;
    requireOpen();
    if (m_adding) {
        // While adding, values come from the pending row, whether or not there is a current row.
        return m_newRow[size_t(index)];
    }
    requireRow();
    return m_stream ? m_stream->value(index) : rows->value(m_pos, index);
}

Bookmark Recordset::bookmark() const {
    requireStatic();
    requireRow();
    // The bookmark is the current row's key.
    return m_rows->keyAt(m_pos);
}

void Recordset::setBookmark(Bookmark bookmark) {
    const auto rows = m_rows;
    requireStatic();
    commitPending();
    settle();
    const qint64 row = rows->rowOfKey(bookmark, m_pos);
    // A key with no row in the current order is a bad argument.
    if (row < 0) {
        badArguments();
    }
    const qint64 before = m_pos;
    m_pos = row;
    notifyMoved(before);
}

BookmarkOrder Recordset::compareBookmarks(Bookmark a, Bookmark b) const {
    const auto rows = m_rows;
    requireStatic();
    const qint64 ra = rows->rowOfKey(a, m_pos);
    const qint64 rb = rows->rowOfKey(b, ra);
    // Bookmarks compare by the rows they hold in the current order.
    if (ra < 0 || rb < 0) {
        badArguments();
    }
    return ra < rb    ? BookmarkOrder::LessThan
           : ra == rb ? BookmarkOrder::Equal
                      : BookmarkOrder::GreaterThan;
}

QString Recordset::fieldExpression(const QString& name) const {
    return m_rows->fields()[size_t(indexOf(name))].expression;
}

QString Recordset::criteriaCondition(const QString& criteria) const {
    return sql::translateCriteria(criteria, [this, &criteria](const QString& name) {
        const detail::FieldInfo& field = m_rows->fields()[size_t(indexOf(name))];
        // Text fields, and computed ones, which may hold text, compare without case.
        const int code = field.type.code;
        return code == type::Text || code == type::Memo || code == -1
                   ? comparedWith(field.expression, {criteria})
                   : field.expression;
    });
}

bool Recordset::find(const QString& criteria, qint64 skipRows, SearchDirection direction,
                     std::optional<Bookmark> start) {
    const auto rows = m_rows;
    requireStatic();
    commitPending();
    settle();
    // The criteria are translated before the wait, so a bad one fails at once.
    const QString condition = criteriaCondition(criteria);
    rows->waitComplete();
    const qint64 n = rows->fetchedCount();
    qint64 from = m_pos;
    if (start) {
        from = rows->rowOfKey(*start, m_pos);
        if (from < 0) {
            badArguments();
        }
    }
    const bool forward = direction == SearchDirection::Forward;
    // The search begins skipRows away from the start row and is clamped into range. Going backward
    // from EOF with skipRows 0, it starts on the last row.
    qint64 pos = from + (forward ? skipRows : -skipRows);
    if (forward && pos < 0) {
        pos = 0;
    }
    if (!forward && pos >= n) {
        pos = n - 1;
    }
    const std::vector<qint64> hits = rows->matchingKeys(condition);
    if (!hits.empty()) {
        for (; pos >= 0 && pos < n; pos += forward ? 1 : -1) {
            // Each row's key is looked up in hits, so the walk follows the current order.
            if (std::binary_search(hits.begin(), hits.end(), rows->keyAt(pos))) {
                const qint64 before = m_pos;
                m_pos = pos;
                notifyMoved(before);
                return true;
            }
        }
    }
    const qint64 before = m_pos;
    // No match leaves the recordset at EOF when searching forward, or at BOF when searching
    // backward.
    m_pos = forward ? n : -1;
    notifyMoved(before);
    return false;
}

QString Recordset::sort() const {
    return m_rows ? m_rows->sortText() : QString();
}

QString Recordset::filter() const {
    return m_rows ? m_rows->filterText() : QString();
}

void Recordset::setSort(const QString& sort) {
    applySort(sort, false);
}

void Recordset::beginSort(const QString& sort) {
    applySort(sort, true);
}

void Recordset::applySort(const QString& sort, bool background) {
    const auto rows = m_rows;
    requireStatic();
    commitPending();
    const QString sql =
        sql::translateSort(sort, [this](const QString& name) { return fieldExpression(name); });
    if (background) {
        rows->setOrderInBackground(sql, rows->filterSql(), sort.trimmed(), rows->filterText());
    } else {
        rows->setOrder(sql, rows->filterSql(), sort.trimmed(), rows->filterText());
    }
    // If the RowSet's version moved, settle puts this recordset on the first row.
    settle();
}

bool Recordset::isSorting() {
    const auto rows = m_rows;
    // Read before settle, which may move the position once the sort has landed.
    const bool sorting = rows && rows->isReordering();
    settle();
    return sorting;
}

void Recordset::cancelSort() {
    if (m_rows) {
        m_rows->cancelReorder();
    }
}

void Recordset::setFilter(const QString& criteria) {
    const auto rows = m_rows;
    requireStatic();
    commitPending();
    const QString text = criteria.trimmed();
    const QString sql = text.isEmpty() ? QString() : criteriaCondition(text);
    // The current sort is kept, and empty criteria remove the filter.
    rows->setOrder(rows->sortSql(), sql, rows->sortText(), text);
    settle();
}

void Recordset::addNew() {
    requireOpen();
    // Only a static, writable recordset on a base table can add rows.
    if (!m_rows || m_lock == LockType::ReadOnly || !m_rows->isBaseTable()) {
        throw AppError(err::NotSupported);
    }
    commitPending();
    m_adding = true;
    // One invalid QVariant per field.
    m_newRow.assign(m_rows->fields().size(), QVariant());
}

void Recordset::update() {
    const auto rows = m_rows;
    requireOpen();
    if (!m_adding) {
        return;
    }
    m_adding = false;
    std::vector<QVariant> row;
    row.swap(m_newRow);
    const qint64 key = rows->insert(row);
    settle();
    // The new row becomes current, located by its key.
    m_pos = rows->rowOfKey(key, rows->fetchedCount() - 1);
}

void Recordset::cancelUpdate() {
    m_adding = false;
    m_newRow.clear();
}

qint64 Recordset::fetchedCount() const {
    return m_rows ? m_rows->fetchedCount() : 0;
}

QVariant Recordset::valueAt(qint64 row, int column) const {
    requireStatic();
    // Checked against the rows fetched so far, without waiting.
    if (row < 0 || row >= m_rows->fetchedCount()) {
        badArguments();
    }
    if (column < 0 || column >= int(m_rows->fields().size())) {
        missingField(QString::number(column));
    }
    return m_rows->value(row, column);
}

Bookmark Recordset::bookmarkAt(qint64 row) const {
    requireStatic();
    if (row < 0 || row >= m_rows->fetchedCount()) {
        badArguments();
    }
    return m_rows->keyAt(row);
}

qint64 Recordset::rowOfBookmark(Bookmark bookmark) const {
    const auto rows = m_rows;
    requireStatic();
    // Returns rowOfKey's answer unchanged, including the negative result that the calls above
    // reject.
    return rows->rowOfKey(bookmark, m_pos);
}

}  // namespace db
