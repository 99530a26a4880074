/*
 * Holds the keys of a query's rows in their current order and reads cell values by key through
 * RowPages. A plain single-table select uses the table's rowids as keys and reads from the table
 * itself; any other query is copied once into a scratch table whose rowids serve as keys. fetch
 * gathers the keys either here or through a background KeyFetch, which posts queued calls to
 * takeArrived tagged with a generation, so calls from a stopped fetch are ignored.
 * setOrderInBackground fetches a new order while the old keys stay in place, and takeReordered
 * swaps them in. Every replacement of the keys bumps m_version and emits reordered.
 */
#include "platform/db/RowSet.h"

#include <algorithm>
#include <utility>

#include "platform/base/HandOff.h"
#include "platform/db/JetSql.h"
#include "platform/db/KeyFetch.h"
#include "platform/db/SqlText.h"

namespace db::detail {

namespace {

// Each condition is bracketed so an OR inside one cannot bind across the AND; {"a = 1", "", "b = 2
// OR c = 3"} gives " WHERE (a = 1) AND (b = 2 OR c = 3)", and all-empty gives an empty string.
QString joinConditions(const QStringList& parts) {
    QStringList present;
    for (const QString& p : parts) {
        if (!p.isEmpty()) {
            present << QLatin1Char('(') + p + QLatin1Char(')');
        }
    }
    return present.isEmpty() ? QString() : QStringLiteral(" WHERE ") + present.join(" AND ");
}

}  // namespace

RowSet::RowSet(std::shared_ptr<Session> session, const QString& sqliteStatement,
               const QVariantList& parameters)
    : m_session(std::move(session)), m_statement(sqliteStatement), m_parameters(parameters) {
    // The statement is prepared here to read its fields.
    sqlite::Statement query(m_session->handle(), m_statement);
    m_fields = fieldsOf(query, m_statement);
    // A base table's rows are read again under every sort and filter, which would each need
    // the values bound anew: rows of a query with values are copied once instead.
    if (m_parameters.isEmpty()) {
        analyse(m_statement);
    }
    // The key query is prepared once as a check; if it fails to compile, the rows fall back to
    // being copied.
    if (m_base) {
        try {
            sqlite::Statement check(m_session->handle(), keyQuery(QString(), true));
            m_pages.setRowQuery(sqlite::Statement(m_session->handle(),
                                                  QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?1")
                                                      .arg(m_selectList, m_from, m_keyExpr)));
        } catch (const AppError&) {
            m_base = false;
        }
    }
    // The copied rows live in the scratch table "data", and each is read back by its rowid.
    if (!m_base) {
        m_scratch = std::make_unique<ScratchRows>(m_fields);
        m_pages.setRowQuery(sqlite::Statement(
            m_scratch->handle(),
            QStringLiteral("SELECT %1 FROM data WHERE rowid = ?1").arg(m_scratch->columns())));
    }
}

// Background work is stopped before the statements go, and the row statement is released before
// the scratch file it was prepared on.
RowSet::~RowSet() {
    cancelReorder();
    stopFetch();
    m_pages.setRowQuery(sqlite::Statement());  // before the scratch file it may read goes
    m_scratch.reset();
}

// The match ignores case and the first equal name wins; -1 means no field has that name.
int RowSet::fieldIndex(const QString& name) const {
    for (size_t i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0) {
            return int(i);
        }
    }
    return -1;
}

// A plain "SELECT columns FROM one table [WHERE ...] [ORDER BY ...]" is read by the base
// table's rowids; anything else (joins, grouping, DISTINCT, views, computed columns) is copied.
void RowSet::analyse(const QString& statement) {
    const std::optional<sql::SingleSelect> s = sql::singleSelect(statement);
    if (!s) {
        return;
    }
    // Every column must come straight from that table (not through a view of another name).
    sqlite::Statement query(m_session->handle(), statement);
    // SQLite reports no table, database or origin name for an expression column, and any such
    // column ends the analysis with m_base still false.
    for (int i = 0; i < query.columnCount(); ++i) {
        const char* t = sqlite3_column_table_name(query.get(), i);
        const char* d = sqlite3_column_database_name(query.get(), i);
        if (!t || !d || !sqlite3_column_origin_name(query.get(), i) ||
            QString::fromUtf8(t).compare(s->table, Qt::CaseInsensitive) != 0) {
            return;
        }
        const QString database = QString::fromUtf8(d);
        // An unqualified table must come from main or temp; a qualified one must come from the
        // schema it names.
        if (s->schema.isEmpty()
                ? (database != QLatin1String("main") && database != QLatin1String("temp"))
                : database.compare(s->schema, Qt::CaseInsensitive) != 0) {
            return;
        }
    }
    m_selectList = s->selectList;
    m_from = s->from;
    m_tableSpec = s->tableSpec;
    m_baseTable = s->table;
    m_where = s->where;
    m_orderBy = s->orderBy;
    m_keyExpr = s->qualifier + QStringLiteral(".rowid");
    // Each field's expression names its origin column on the table's qualifier, so sort and filter
    // text can refer to it directly.
    for (FieldInfo& f : m_fields) {
        f.expression = s->qualifier + QLatin1Char('.') + quoteIdentifier(f.origin);
    }
    m_base = true;
}

// The key comes first, then any extra columns; ordering always ends on the key, so equal sort
// values keep a fixed order. For example, a copied set sorted "c DESC" under filter f gives
// "SELECT rowid FROM data WHERE (f) ORDER BY c DESC, rowid".
QString RowSet::keyQuery(const QString& condition, bool ordered, const QString& columns) const {
    const QString key = m_base ? m_keyExpr : QStringLiteral("rowid");
    const QString selected = columns.isEmpty() ? key : key + QStringLiteral(", ") + columns;
    if (m_base) {
        return baseQuery(selected, condition, ordered);
    }
    QString sql =
        QStringLiteral("SELECT %1 FROM data").arg(selected) + joinConditions({m_filter, condition});
    if (ordered) {
        sql += m_sort.isEmpty() ? QStringLiteral(" ORDER BY rowid")
                                : QStringLiteral(" ORDER BY %1, rowid").arg(m_sort);
    }
    return sql;
}

// Only an unfiltered, unsorted base query whose key SQL is the plain ordered key query counts as
// the whole table in key order.
std::optional<WholeTable> RowSet::wholeTable(const QString& keySql) const {
    if (m_base && m_where.isEmpty() && m_filter.isEmpty() && m_sort.isEmpty() &&
        m_orderBy.isEmpty() && keySql == keyQuery(QString(), true)) {
        return WholeTable{m_from, m_keyExpr};
    }
    return std::nullopt;
}

QString RowSet::baseQuery(const QString& selected, const QString& condition, bool ordered) const {
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(selected, m_from) +
                  joinConditions({m_where, m_filter, condition});
    // An explicit sort is followed by the key as a tie-breaker; otherwise the query's own ORDER BY
    // applies, and failing that, key order.
    if (ordered && !m_sort.isEmpty()) {
        sql += QStringLiteral(" ORDER BY %1, %2").arg(m_sort, m_keyExpr);
    } else if (ordered) {
        sql += QStringLiteral(" ORDER BY ") + (m_orderBy.isEmpty() ? m_keyExpr : m_orderBy);
    }
    return sql;
}

// The keys are fetched again in the same mode, async or not, as the last fetch.
void RowSet::setOrder(const QString& sortSql, const QString& filterSql, const QString& sortText,
                      const QString& filterText) {
    m_sort = sortSql;
    m_filter = filterSql;
    m_sortText = sortText;
    m_filterText = filterText;
    fetch(m_async);
}

void RowSet::setOrderInBackground(const QString& sortSql, const QString& filterSql,
                                  const QString& sortText, const QString& filterText) {
    // A reorder still pending is dropped, so only the newest order can switch in.
    cancelReorder();
    // A background reader sees neither an open transaction's changes nor rows still to be
    // copied into the scratch table.
    const bool readable =
        m_base ? sqlite3_get_autocommit(m_session->handle()) != 0 : m_materialised;
    // Otherwise the reorder runs synchronously, as setSort would.
    if (!m_async || !readable) {
        setOrder(sortSql, filterSql, sortText, filterText);
        return;
    }
    // The new sort and filter are swapped in only to build the SQL, then restored, so the current
    // keys keep their order until the switch.
    const QString sort = std::exchange(m_sort, sortSql);
    const QString filter = std::exchange(m_filter, filterSql);
    const QString sql = keyQuery(QString(), true);
    m_sort = sort;
    m_filter = filter;
    m_reorder = std::make_unique<Reorder>(Reorder{sortSql, filterSql, sortText, filterText, {}});
    // A fresh generation lets takeArrived tell this fetch's arrivals apart from the main fetch's.
    m_reorder->fetch = startFetch(sql, false, 100, ++m_generation);
}

bool RowSet::isReordering() {
    // A reorder whose background fetch failed before any rows arrived has no fetch left, so it
    // runs here synchronously and throws what setSort would.
    if (m_reorder && !m_reorder->fetch) {
        const Reorder order = std::move(*m_reorder);
        m_reorder.reset();
        setOrder(order.sortSql, order.filterSql, order.sortText, order.filterText);
    }
    return m_reorder != nullptr;
}

void RowSet::cancelReorder() {
    if (m_reorder && m_reorder->fetch) {
        m_reorder->fetch->stop();
    }
    m_reorder.reset();
}

// The first keys of the new order, or its end: the rows switch to it now.
void RowSet::takeReordered() {
    KeyFetch* f = m_reorder->fetch.get();
    bool started;
    bool failed;
    {
        std::lock_guard lock(f->mutex);
        // The switch waits until at least one key is written or the reader has finished.
        started = f->written > 0 || f->done;
        // The reorder counts as failed only when the reader ended with an error and wrote no keys.
        failed = f->done && f->error && f->written == 0;
        f->notifyQueued = false;
    }
    if (!started) {
        return;
    }
    if (failed) {
        f->reader.join();
        m_reorder->fetch.reset();  // made here when next asked, as setOrder would
        return;
    }
    const std::unique_ptr<Reorder> order = std::move(m_reorder);
    // The old fetch is dropped without keeping its remaining keys, since the new order replaces
    // them.
    stopFetch(false);
    m_sort = order->sortSql;
    m_filter = order->filterSql;
    m_sortText = order->sortText;
    m_filterText = order->filterText;
    m_keys.clear();
    m_pages.clear();
    m_complete = false;
    ++m_version;
    // The reorder's fetch becomes the main fetch; because m_reorder is now empty, takeArrived
    // adopts the keys that have already arrived.
    m_fetch = std::move(order->fetch);
    emit reordered();
    if (m_fetch) {
        takeArrived(m_fetch->generation, false, 0);
    }
}

// Every key is dropped and reordered is emitted before any new key arrives.
void RowSet::fetch(bool async, int firstRows) {
    cancelReorder();
    stopFetch(false);
    m_keys.clear();
    m_pages.clear();
    m_complete = false;
    m_async = async;
    ++m_version;
    const quint64 generation = ++m_generation;
    emit reordered();

    // Only the first fetch of a copied query copies the rows; later fetches read keys from the
    // scratch table.
    const bool materialise = !m_base && !m_materialised;
    const QString sql =
        materialise ? inStoredOrder(m_session->handle(), m_statement) : keyQuery(QString(), true);
    // A background reader has a connection of its own, which sees neither the changes of an
    // open transaction nor this connection's temporary tables: such reads run here.
    const bool readsSession = m_base || materialise;
    // Background reading is refused only when the fetch reads this session while a transaction is
    // open.
    if (async && !(readsSession && !sqlite3_get_autocommit(m_session->handle()))) {
        m_fetch = startFetch(sql, materialise, firstRows, generation);
        m_opening = true;
        // This blocks until firstRows keys have arrived or the reader ends; m_opening keeps
        // takeArrived from reporting an opening error that is handled below.
        waitFor(firstRows);
        m_opening = false;
        // It returns unless the reader ended with an error and no keys, which means the query
        // could not run in the background at all.
        if (!m_complete || !m_lastError || !m_keys.empty()) {
            if (m_complete && m_lastError) {
                // The rows broke off after some arrived (a damaged page): the query opens on
                // those, and the break is reported as if it came later, once watchers exist.
                const AppError e = *m_lastError;
                QMetaObject::invokeMethod(
                    this, [this, e] { emit fetchEnded(e.number(), e.description()); },
                    Qt::QueuedConnection);
            }
            return;
        }
        m_lastError.reset();  // the reader could not run it at all: try here
        m_complete = false;
        // startFetch marked the rows as copied, so that mark is undone when this fetch was the
        // copy.
        m_materialised = m_materialised && !materialise;
    }
    // A base or copying fetch reads the session; a later fetch of a copied query reads the scratch
    // table.
    sqlite3* source = readsSession ? m_session->handle() : m_scratch->handle();
    try {
        // m_fetch is empty here, so append announces each batch through rowsArrived.
        collectKeys(
            source, materialise ? m_scratch->handle() : nullptr, sql,
            materialise ? m_parameters : QVariantList(), 4096,
            [this](std::vector<qint64>& keys) {
                append(keys);
                return true;
            },
            wholeTable(sql));
    } catch (...) {
        // Even on failure the fetch is marked complete, and the scratch table counts as filled,
        // before the error is rethrown.
        m_complete = true;
        m_materialised = m_materialised || materialise;
        throw;
    }
    m_complete = true;
    m_materialised = m_materialised || materialise;
    resolveComputedTypes();
    emit fetchEnded(0, QString());
}

std::unique_ptr<KeyFetch> RowSet::startFetch(const QString& sql, bool materialise, int firstRows,
                                             quint64 generation) {
    const KeyFetch::Source source{m_session->readerSpec(),
                                  m_scratch ? m_scratch->path() : QString(),
                                  !m_base && !materialise,
                                  materialise,
                                  materialise ? m_parameters : QVariantList(),
                                  wholeTable(sql)};
    // The callback runs on the reader's thread and only posts a queued takeArrived back to this
    // object's thread.
    auto fetch = KeyFetch::start(source, sql, firstRows, generation, [this](quint64 g) {
        QMetaObject::invokeMethod(this, handOff([this, g] { takeArrived(g, false, 0); }),
                                  Qt::QueuedConnection);
    });
    // The rows count as copied from the start, because the reader does the copying.
    m_materialised = m_materialised || materialise;
    return fetch;
}

void RowSet::takeArrived(quint64 generation, bool wait, qint64 until) {
    // Calls carrying the pending reorder's generation go to takeReordered.
    if (m_reorder && m_reorder->fetch && m_reorder->fetch->generation == generation) {
        takeReordered();
        return;
    }
    KeyFetch* f = m_fetch.get();
    if (!f || f->generation != generation) {
        return;  // a fetch that was stopped or replaced
    }
    for (;;) {
        std::vector<KeyChunks::Chunk> got;
        qint64 written;
        bool ascending;
        bool done;
        std::optional<AppError> error;
        {
            std::unique_lock lock(f->mutex);
            if (wait) {
                // When waiting, this blocks until the reader has written more keys than are held
                // here or has finished.
                f->arrived.wait(lock, [this, f] { return f->written > fetchedCount() || f->done; });
            }
            got.swap(f->chunks);
            written = f->written;
            ascending = f->ascending;
            done = f->done;
            error = f->error;
            f->notifyQueued = false;
        }
        const bool more = written > fetchedCount();
        const bool first = m_keys.empty() && more;
        if (more) {
            m_keys.adopt(std::move(got), written, ascending);
        }
        // Computed field types are resolved from the first row as soon as it exists.
        if (first) {
            resolveComputedTypes();
        }
        if (done) {
            // The reader is finished, so its thread is joined before the fetch is released.
            f->reader.join();
            m_fetch.reset();
            m_complete = true;
            if (m_keys.empty()) {
                resolveComputedTypes();
            }
            m_lastError = error;
            if (!(error && m_opening)) {  // an error while opening is thrown by fetch()
                emit fetchEnded(error ? error->number() : 0,
                                error ? error->description() : QString());
            }
            return;
        }
        if (more) {
            emit rowsArrived(fetchedCount());
            // A slot connected to rowsArrived may stop or replace the fetch, so f must not be used
            // after that.
            if (m_fetch.get() != f) {
                return;  // a slot stopped or replaced the fetch
            }
        }
        // Without waiting, one batch is taken; when waiting, it loops until `until` keys are held.
        if (!wait || fetchedCount() >= until) {
            return;
        }
    }
}

void RowSet::append(const std::vector<qint64>& keys) {
    if (keys.empty()) {
        return;
    }
    m_keys.append(keys);
    // Keys from a background fetch are announced in takeArrived instead.
    if (!m_fetch) {
        emit rowsArrived(fetchedCount());
    }
}

void RowSet::waitFor(qint64 count) {
    if (m_fetch && fetchedCount() < count) {
        takeArrived(m_fetch->generation, true, count);
    }
}

void RowSet::stopFetch(bool keep) {
    if (!m_fetch) {
        return;
    }
    KeyFetch* f = m_fetch.get();
    f->stop();
    const bool more = f->written > fetchedCount();
    // With keep, keys that were written but not yet adopted are taken in; either way the fetch
    // counts as complete.
    if (keep && more) {
        m_keys.adopt(std::move(f->chunks), f->written, f->ascending);
    }
    m_fetch.reset();
    m_complete = true;
    if (keep && more) {
        emit rowsArrived(fetchedCount());
    }
}

// Cancelling keeps the rows that arrived and reports an ordinary end.
void RowSet::cancelFetch() {
    if (!m_fetch) {
        return;
    }
    stopFetch(true);
    resolveComputedTypes();
    emit fetchEnded(0, QString());
}

void RowSet::resolveComputedTypes() {
    for (size_t i = 0; i < m_fields.size(); ++i) {
        FieldInfo& f = m_fields[i];
        // A code of -1 marks a field whose type is not known yet; it takes the type of the first
        // row's stored value, or of null when there are no rows.
        if (f.type.code != -1) {
            continue;
        }
        f.type = fieldTypeOfValue(m_keys.empty() ? QVariant() : m_pages.storedValue(0, int(i)));
        // The cached pages were converted with the old type, so they are dropped.
        m_pages.clear();
    }
}

qint64 RowSet::rowOfKey(qint64 key, qint64 hint) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        const qint64 n = fetchedCount();
        // Ascending keys allow a binary search; otherwise the search fans out from the hint.
        if (m_keys.ascending()) {
            const qint64 at = m_keys.lowerBound(key);
            if (at < n && m_keys[at] == key) {
                return at;
            }
        } else {
            // Lookups cluster around the rows on screen: search outward from the hint.
            const qint64 start = qBound<qint64>(0, hint, qMax<qint64>(0, n - 1));
            for (qint64 d = 0; d < n; ++d) {
                const qint64 up = start + d;
                const qint64 down = start - d;
                if (up >= n && down < 0) {
                    break;
                }
                if (up < n && m_keys[up] == key) {
                    return up;
                }
                if (down >= 0 && m_keys[down] == key) {
                    return down;
                }
            }
        }
        // A miss in an incomplete fetch is retried once after waiting for every key.
        if (m_complete) {
            break;
        }
        waitComplete();
    }
    return -1;
}

QVariant RowSet::value(qint64 row, int column) {
    return m_pages.value(row, column);
}

// The query is unordered, and the keys are sorted ascending before return.
std::vector<qint64> RowSet::matchingKeys(const QString& condition) {
    sqlite3* h = m_base ? m_session->handle() : m_scratch->handle();
    sqlite::Statement query(h, keyQuery(condition, false));
    std::vector<qint64> keys;
    while (query.step()) {
        keys.push_back(query.int64(0));
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

qint64 RowSet::insert(const std::vector<QVariant>& values) {
    if (!m_base) {
        throw AppError(err::NotSupported);
    }
    // Waiting for the whole fetch puts the new key after every fetched one.
    waitComplete();
    QStringList columns, marks;
    for (const FieldInfo& f : m_fields) {
        columns << quoteIdentifier(f.origin);
        marks << QStringLiteral("?");
    }
    sqlite::Statement& insert =
        m_session->cached(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                              .arg(m_tableSpec, columns.join(", "), marks.join(", ")));
    for (size_t i = 0; i < values.size(); ++i) {
        QVariant v = values[i];
        // A Yes/No value is stored as -1 or 0, so 2.5 becomes -1; null stays null.
        if (m_fields[i].type.code == type::YesNo && v.isValid() && !v.isNull()) {
            v = v.toDouble() != 0 ? -1 : 0;
        }
        insert.bind(int(i) + 1, v);
    }
    try {
        insert.step();
    } catch (...) {
        // The cached statement is reset even on failure, so it can be used again.
        insert.reset();
        throw;
    }
    insert.reset();
    // In base mode the new row's rowid is its key, and it is appended at the end of the current
    // order whatever the sort.
    const qint64 key = sqlite3_last_insert_rowid(m_session->handle());
    append({key});
    return key;
}

}  // namespace db::detail
