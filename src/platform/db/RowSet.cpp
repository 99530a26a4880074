#include "platform/db/RowSet.h"

#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QUuid>
#include <algorithm>
#include <utility>

#include "platform/db/JetSql.h"
#include "platform/db/ScratchFolder.h"
#include "platform/db/SqlText.h"

namespace db::detail {

namespace {

constexpr qint64 PageRows = 64;
constexpr size_t PageCacheSize = 64;  // 4096 rows
constexpr size_t LargestBatch = 65536;
constexpr qint64 FlushMillis = 100;

QString joinConditions(const QStringList& parts) {
    QStringList present;
    for (const QString& p : parts) {
        if (!p.isEmpty()) {
            present << QLatin1Char('(') + p + QLatin1Char(')');
        }
    }
    return present.isEmpty() ? QString() : QStringLiteral(" WHERE ") + present.join(" AND ");
}

// Steps `sql` on `source`, collecting the first column as keys, or, with `writer`, copying each
// row into the scratch table and collecting the new rowids. `deliver` gets the keys in batches
// (the first of `firstBatch` keys) and returns false to stop.
void collect(sqlite3* source, sqlite3* writer, const QString& sql, int firstBatch,
             const std::function<bool(std::vector<qint64>&)>& deliver) {
    sqlite::Statement query(source, sql);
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

}  // namespace

std::vector<FieldInfo> fieldsOf(const sqlite::Statement& query, const QString& statement) {
    const int columns = query.columnCount();
    if (columns == 0) {
        throw AppError(err::ProviderFailure,
                       QStringLiteral("The statement returns no rows: %1").arg(statement));
    }
    std::vector<FieldInfo> fields;
    for (int i = 0; i < columns; ++i) {
        FieldInfo f;
        f.name = QString::fromUtf8(sqlite3_column_name(query.get(), i));
        const char* declared = sqlite3_column_decltype(query.get(), i);
        f.type = declared ? fieldTypeOfDeclared(QString::fromUtf8(declared)) : FieldType{-1, 0};
        if (const char* origin = sqlite3_column_origin_name(query.get(), i)) {
            f.origin = QString::fromUtf8(origin);
        }
        fields.push_back(f);
    }
    return fields;
}

struct RowSet::Fetch {
    quint64 generation = 0;
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<KeyChunks::Chunk> chunks;  // made since the owner last took them
    qint64 written = 0;                    // keys in the chunks made so far
    bool ascending = true;
    bool done = false;
    std::optional<AppError> error;
    std::atomic<bool> cancelled{false};
    std::atomic<bool> notifyQueued{false};
    sqlite3* running = nullptr;  // for interrupt, under mutex
    std::thread thread;
};

RowSet::RowSet(std::shared_ptr<Session> session, const QString& sqliteStatement)
    : m_session(std::move(session)), m_statement(sqliteStatement) {
    sqlite::Statement query(m_session->handle(), m_statement);
    m_fields = fieldsOf(query, m_statement);
    analyse(m_statement);
    if (m_base) {
        try {
            sqlite::Statement check(m_session->handle(), keyQuery(QString(), true));
            m_rowQuery = sqlite::Statement(m_session->handle(),
                                           QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?1")
                                               .arg(m_selectList, m_from, m_keyExpr));
        } catch (const AppError&) {
            m_base = false;
        }
    }
    if (!m_base) {
        prepareScratch(query);
    }
}

RowSet::~RowSet() {
    cancelReorder();
    stopFetch();
    m_rowQuery = sqlite::Statement();
    m_scratch.reset();
    if (!m_scratchPath.isEmpty()) {
        QFile::remove(m_scratchPath);
        QFile::remove(m_scratchPath + QStringLiteral("-wal"));
        QFile::remove(m_scratchPath + QStringLiteral("-shm"));
    }
}

int RowSet::fieldIndex(const QString& name) const {
    for (size_t i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0) {
            return int(i);
        }
    }
    return -1;
}

std::optional<SingleSelect> singleSelect(const QString& statement) {
    const QList<sql::Token> tokens = sql::tokenize(statement);
    if (tokens.isEmpty() || !tokens[0].isWord("SELECT")) {
        return std::nullopt;
    }
    static const char* const refused[] = {
        "DISTINCT", "ALL",    "GROUP", "HAVING", "LIMIT",   "UNION", "INTERSECT", "EXCEPT", "JOIN",
        "WINDOW",   "VALUES", "WITH",  "INTO",   "NATURAL", "CROSS", "INDEXED",   "NOT"};
    int from = -1, where = -1, order = -1;
    for (int i = 1; i < tokens.size(); ++i) {
        const sql::Token& t = tokens[i];
        if (t.depth != 0 || t.kind != sql::Token::Word) {
            continue;
        }
        for (const char* word : refused) {
            if (t.isWord(word) && !(from >= 0 && where >= 0)) {
                return std::nullopt;  // a refused word before the WHERE clause
            }
        }
        if (from < 0 && t.isWord("FROM")) {
            from = i;
        } else if (from >= 0 && where < 0 && order < 0 && t.isWord("WHERE")) {
            where = i;
        } else if (from >= 0 && t.isWord("ORDER") && i + 1 < tokens.size() &&
                   tokens[i + 1].isWord("BY")) {
            order = i;
        } else if (t.isWord("UNION") || t.isWord("LIMIT") || t.isWord("GROUP") ||
                   t.isWord("HAVING") || t.isWord("INTERSECT") || t.isWord("EXCEPT") ||
                   t.isWord("WINDOW")) {
            return std::nullopt;
        }
    }
    if (from < 0) {
        return std::nullopt;
    }
    const int fromEnd = where >= 0 ? where : order >= 0 ? order : int(tokens.size());
    QList<sql::Token> spec = tokens.mid(from + 1, fromEnd - from - 1);
    auto isName = [](const sql::Token& t) {
        return (t.kind == sql::Token::Word || t.kind == sql::Token::Identifier) && t.closed;
    };
    int n = 0;
    SingleSelect s;
    if (spec.size() >= 3 && isName(spec[0]) && spec[1].isSymbol(".") && isName(spec[2])) {
        s.schema = spec[0].text;
        n = 3;
    } else if (!spec.isEmpty() && isName(spec[0])) {
        n = 1;
    } else {
        return std::nullopt;
    }
    s.table = spec[n - 1].text;
    s.tableSpec = statement.mid(spec[0].begin, spec[n - 1].end - spec[0].begin);
    s.qualifier = s.tableSpec;
    if (n < spec.size() && spec[n].isWord("AS")) {
        ++n;
    }
    if (n < spec.size()) {
        if (!isName(spec[n]) || n + 1 != spec.size()) {
            return std::nullopt;
        }
        s.qualifier = statement.mid(spec[n].begin, spec[n].end - spec[n].begin);
    }
    const auto textBetween = [&](int first, int end) {
        if (first >= tokens.size() || first >= end) {
            return QString();
        }
        const int stop = end < tokens.size() ? tokens[end].begin : int(statement.size());
        return statement.mid(tokens[first].begin, stop - tokens[first].begin).trimmed();
    };
    s.selectList = textBetween(1, from);
    s.from = statement.mid(spec[0].begin, spec.last().end - spec[0].begin);
    s.where =
        where >= 0 ? textBetween(where + 1, order >= 0 ? order : int(tokens.size())) : QString();
    s.orderBy = order >= 0 ? textBetween(order + 2, int(tokens.size())) : QString();
    return s;
}

// Without ORDER BY the engine returns rows in whatever order the index it picks gives (a
// covering index for a narrow select): rows of one table are read in stored (rowid) order.
QString inStoredOrder(sqlite3* h, const QString& statement) {
    const std::optional<SingleSelect> s = singleSelect(statement);
    if (!s || !s->orderBy.isEmpty()) {
        return statement;
    }
    // Only a table's rows have a stored order: the engine gives a view a rowid too, but
    // ordering by it sorts the whole view before the first row (an endless view never opens).
    // The metadata call answers for tables and fails for views and tables without rowid.
    const QByteArray schema = s->schema.toUtf8();
    if (sqlite3_table_column_metadata(h, schema.isEmpty() ? nullptr : schema.constData(),
                                      s->table.toUtf8().constData(), "rowid", nullptr, nullptr,
                                      nullptr, nullptr, nullptr) != SQLITE_OK) {
        return statement;
    }
    const QString ordered =
        statement + QStringLiteral(" ORDER BY ") + s->qualifier + QStringLiteral(".rowid");
    try {
        sqlite::Statement check(h, ordered);
    } catch (const AppError&) {
        return statement;
    }
    return ordered;
}

// A plain "SELECT columns FROM one table [WHERE ...] [ORDER BY ...]" is read by the base
// table's rowids; anything else (joins, grouping, DISTINCT, views, computed columns) is copied.
void RowSet::analyse(const QString& statement) {
    const std::optional<SingleSelect> s = singleSelect(statement);
    if (!s) {
        return;
    }
    // Every column must come straight from that table (not through a view of another name).
    sqlite::Statement query(m_session->handle(), statement);
    for (int i = 0; i < query.columnCount(); ++i) {
        const char* t = sqlite3_column_table_name(query.get(), i);
        const char* d = sqlite3_column_database_name(query.get(), i);
        if (!t || !d || !sqlite3_column_origin_name(query.get(), i) ||
            QString::fromUtf8(t).compare(s->table, Qt::CaseInsensitive) != 0) {
            return;
        }
        const QString database = QString::fromUtf8(d);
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
    for (FieldInfo& f : m_fields) {
        f.expression = s->qualifier + QLatin1Char('.') + quoteIdentifier(f.origin);
    }
    m_base = true;
}

void RowSet::prepareScratch(sqlite::Statement& query) {
    Q_UNUSED(query);
    m_scratchPath = scratchFolder() + QStringLiteral("/rows-") +
                    QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".db");
    m_scratch = sqlite::createFile(m_scratchPath);
    QStringList columns, names;
    for (size_t i = 0; i < m_fields.size(); ++i) {
        FieldInfo& f = m_fields[i];
        const QString column = QStringLiteral("c%1").arg(i);
        // Affinity as in the base table, so that comparisons in Find and Filter convert alike.
        QString affinity;
        switch (f.type.code) {
            case type::Text:
            case type::Memo:
                affinity = QStringLiteral(" TEXT COLLATE NOCASE");
                break;
            case -1:
                // A computed field: no affinity, but text it holds compares without case.
                affinity = QStringLiteral(" COLLATE NOCASE");
                break;
            case type::Single:
            case type::Double:
            case type::Currency:
                affinity = QStringLiteral(" REAL");
                break;
            case type::Date:
            case type::Decimal:
                affinity = QStringLiteral(" NUMERIC");
                break;
            default:
                affinity = QStringLiteral(" INTEGER");
        }
        columns << column + affinity;
        names << column;
        f.expression = column;
    }
    // WAL lets a background copy commit while this handle reads.
    sqlite::exec(m_scratch.get(), QStringLiteral("PRAGMA journal_mode = WAL; PRAGMA synchronous "
                                                 "= OFF; CREATE TABLE data (%1)")
                                      .arg(columns.join(", ")));
    m_rowQuery = sqlite::Statement(
        m_scratch.get(),
        QStringLiteral("SELECT %1 FROM data WHERE rowid = ?1").arg(names.join(", ")));
}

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

QString RowSet::baseQuery(const QString& selected, const QString& condition, bool ordered) const {
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(selected, m_from) +
                  joinConditions({m_where, m_filter, condition});
    if (ordered && !m_sort.isEmpty()) {
        sql += QStringLiteral(" ORDER BY %1, %2").arg(m_sort, m_keyExpr);
    } else if (ordered) {
        sql += QStringLiteral(" ORDER BY ") + (m_orderBy.isEmpty() ? m_keyExpr : m_orderBy);
    }
    return sql;
}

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
    cancelReorder();
    // A background reader sees neither an open transaction's changes nor rows still to be
    // copied into the scratch table.
    const bool readable =
        m_base ? sqlite3_get_autocommit(m_session->handle()) != 0 : m_materialised;
    if (!m_async || !readable) {
        setOrder(sortSql, filterSql, sortText, filterText);
        return;
    }
    const QString sort = std::exchange(m_sort, sortSql);
    const QString filter = std::exchange(m_filter, filterSql);
    const QString sql = keyQuery(QString(), true);
    m_sort = sort;
    m_filter = filter;
    m_reorder = std::make_unique<Reorder>(Reorder{sortSql, filterSql, sortText, filterText, {}});
    m_reorder->fetch = startFetch(sql, false, 100, ++m_generation);
}

bool RowSet::isReordering() {
    if (m_reorder && !m_reorder->fetch) {
        const Reorder order = std::move(*m_reorder);
        m_reorder.reset();
        setOrder(order.sortSql, order.filterSql, order.sortText, order.filterText);
    }
    return m_reorder != nullptr;
}

void RowSet::cancelReorder() {
    if (m_reorder && m_reorder->fetch) {
        Fetch* f = m_reorder->fetch.get();
        {
            std::lock_guard lock(f->mutex);
            f->cancelled = true;
            if (f->running) {
                sqlite3_interrupt(f->running);
            }
        }
        f->thread.join();
    }
    m_reorder.reset();
}

// The first keys of the new order, or its end: the rows switch to it now.
void RowSet::takeReordered() {
    Fetch* f = m_reorder->fetch.get();
    bool started;
    bool failed;
    {
        std::lock_guard lock(f->mutex);
        started = f->written > 0 || f->done;
        failed = f->done && f->error && f->written == 0;
        f->notifyQueued = false;
    }
    if (!started) {
        return;
    }
    if (failed) {
        f->thread.join();
        m_reorder->fetch.reset();  // made here when next asked, as setOrder would
        return;
    }
    const std::unique_ptr<Reorder> order = std::move(m_reorder);
    stopFetch(false);
    m_sort = order->sortSql;
    m_filter = order->filterSql;
    m_sortText = order->sortText;
    m_filterText = order->filterText;
    m_keys.clear();
    m_pages.clear();
    m_complete = false;
    ++m_version;
    m_fetch = std::move(order->fetch);
    emit reordered();
    if (m_fetch) {
        takeArrived(m_fetch->generation, false, 0);
    }
}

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

    const bool materialise = !m_base && !m_materialised;
    const QString sql =
        materialise ? inStoredOrder(m_session->handle(), m_statement) : keyQuery(QString(), true);
    // A background reader has a connection of its own, which sees neither the changes of an
    // open transaction nor this connection's temporary tables: such reads run here.
    const bool readsSession = m_base || materialise;
    if (async && !(readsSession && !sqlite3_get_autocommit(m_session->handle()))) {
        m_fetch = startFetch(sql, materialise, firstRows, generation);
        m_opening = true;
        waitFor(firstRows);
        m_opening = false;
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
        m_materialised = m_materialised && !materialise;
    }
    sqlite3* source = readsSession ? m_session->handle() : m_scratch.get();
    try {
        collect(source, materialise ? m_scratch.get() : nullptr, sql, 4096,
                [this](std::vector<qint64>& keys) {
                    append(keys);
                    return true;
                });
    } catch (...) {
        m_complete = true;
        m_materialised = m_materialised || materialise;
        throw;
    }
    m_complete = true;
    m_materialised = m_materialised || materialise;
    resolveComputedTypes();
    emit fetchEnded(0, QString());
}

std::unique_ptr<RowSet::Fetch> RowSet::startFetch(const QString& sql, bool materialise,
                                                  int firstRows, quint64 generation) {
    auto fetch = std::make_unique<Fetch>();
    Fetch* f = fetch.get();
    f->generation = generation;
    const bool fromScratch = !m_base && !materialise;
    const Session::ReaderSpec spec = m_session->readerSpec();
    const QString scratchPath = m_scratchPath;
    f->thread = std::thread([this, f, spec, scratchPath, sql, materialise, fromScratch, firstRows] {
        try {
            sqlite::Handle source = fromScratch ? sqlite::openFile(scratchPath, true, scratchPath)
                                                : Session::openReader(spec);
            sqlite::Handle writer;
            if (materialise) {
                writer = sqlite::openFile(scratchPath, false, scratchPath);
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
            collect(source.get(), writer.get(), sql, firstRows,
                    [this, f, &keys](std::vector<qint64>& batch) {
                        keys.append(batch);  // here, not on the owner's thread
                        const std::vector<KeyChunks::Chunk> made = keys.takeNewChunks();
                        std::lock_guard lock(f->mutex);
                        f->chunks.insert(f->chunks.end(), made.begin(), made.end());
                        f->written = keys.size();
                        f->ascending = keys.ascending();
                        f->arrived.notify_all();
                        if (!f->notifyQueued.exchange(true)) {
                            const quint64 g = f->generation;
                            QMetaObject::invokeMethod(
                                this, [this, g] { takeArrived(g, false, 0); },
                                Qt::QueuedConnection);
                        }
                        return !f->cancelled.load();
                    });
            std::lock_guard lock(f->mutex);
            f->running = nullptr;
        } catch (const AppError& e) {
            std::lock_guard lock(f->mutex);
            f->running = nullptr;
            if (!f->cancelled) {
                f->error = e;
            }
        }
        std::lock_guard lock(f->mutex);
        f->done = true;
        f->arrived.notify_all();
        if (!f->notifyQueued.exchange(true)) {
            const quint64 g = f->generation;
            QMetaObject::invokeMethod(
                this, [this, g] { takeArrived(g, false, 0); }, Qt::QueuedConnection);
        }
    });
    m_materialised = m_materialised || materialise;
    return fetch;
}

void RowSet::takeArrived(quint64 generation, bool wait, qint64 until) {
    if (m_reorder && m_reorder->fetch && m_reorder->fetch->generation == generation) {
        takeReordered();
        return;
    }
    Fetch* f = m_fetch.get();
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
        if (first) {
            resolveComputedTypes();
        }
        if (done) {
            f->thread.join();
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
            if (m_fetch.get() != f) {
                return;  // a slot stopped or replaced the fetch
            }
        }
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
    Fetch* f = m_fetch.get();
    {
        std::lock_guard lock(f->mutex);
        f->cancelled = true;
        if (f->running) {
            sqlite3_interrupt(f->running);
        }
    }
    f->thread.join();
    const bool more = f->written > fetchedCount();
    if (keep && more) {
        m_keys.adopt(std::move(f->chunks), f->written, f->ascending);
    }
    m_fetch.reset();
    m_complete = true;
    if (keep && more) {
        emit rowsArrived(fetchedCount());
    }
}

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
        if (f.type.code != -1) {
            continue;
        }
        QVariant first;
        if (!m_keys.empty()) {
            m_rowQuery.bindInt64(1, m_keys.front());
            if (m_rowQuery.step()) {
                first = m_rowQuery.value(int(i));
            }
            m_rowQuery.reset();
        }
        f.type = fieldTypeOfValue(first);
        m_pages.clear();
    }
}

qint64 RowSet::rowOfKey(qint64 key, qint64 hint) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        const qint64 n = fetchedCount();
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
        if (m_complete) {
            break;
        }
        waitComplete();
    }
    return -1;
}

const RowSet::Page& RowSet::page(qint64 index) {
    const qint64 first = index * PageRows;
    const qint64 rows = qMin(PageRows, fetchedCount() - first);
    for (auto it = m_pages.begin(); it != m_pages.end(); ++it) {
        if (it->version == m_version && it->index == index && it->rows >= rows) {
            m_pages.splice(m_pages.begin(), m_pages, it);
            return m_pages.front();
        }
    }
    Page p{m_version, index, rows, {}};
    const size_t columns = m_fields.size();
    p.cells.resize(size_t(rows) * columns);
    // One read transaction per page, not one file lock per row (unless the caller holds one).
    sqlite3* const h = sqlite3_db_handle(m_rowQuery.get());
    const bool ownTransaction = sqlite3_get_autocommit(h) != 0;
    if (ownTransaction) {
        sqlite::exec(h, QStringLiteral("BEGIN"));
    }
    const auto endTransaction = qScopeGuard([&] {
        if (ownTransaction) {
            sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        }
    });
    for (qint64 r = 0; r < rows; ++r) {
        m_rowQuery.bindInt64(1, m_keys[first + r]);
        if (m_rowQuery.step()) {
            for (size_t c = 0; c < columns; ++c) {
                p.cells[size_t(r) * columns + c] =
                    valueOfType(m_fields[c].type.code, m_rowQuery.value(int(c)));
            }
        }
        m_rowQuery.reset();
    }
    m_pages.push_front(std::move(p));
    if (m_pages.size() > PageCacheSize) {
        m_pages.pop_back();
    }
    return m_pages.front();
}

QVariant RowSet::value(qint64 row, int column) {
    const Page& p = page(row / PageRows);
    return p.cells[size_t(row % PageRows) * m_fields.size() + size_t(column)];
}

std::vector<qint64> RowSet::matchingKeys(const QString& condition) {
    sqlite3* h = m_base ? m_session->handle() : m_scratch.get();
    sqlite::Statement query(h, keyQuery(condition, false));
    std::vector<qint64> keys;
    while (query.step()) {
        keys.push_back(query.int64(0));
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

RowSet::WalkPlan RowSet::walkPlan() {
    waitComplete();
    WalkPlan plan;
    QString columns;
    if (m_base) {
        columns = m_selectList;
        plan.lookup = QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 = ?1")
                          .arg(m_keyExpr, m_selectList, m_from);
    } else {
        QStringList names;
        for (size_t i = 0; i < m_fields.size(); ++i) {
            names << QStringLiteral("c%1").arg(i);
        }
        columns = names.join(QStringLiteral(", "));
        plan.lookup = QStringLiteral("SELECT rowid, %1 FROM data WHERE rowid = ?1").arg(columns);
        plan.scratchPath = m_scratchPath;
    }
    plan.stream = keyQuery(QString(), true, columns);
    plan.keys = m_keys.toVector();
    plan.keysAscending = m_keys.ascending();
    for (const FieldInfo& f : m_fields) {
        plan.types.push_back(f.type.code);
    }
    if (m_base && !sqlite3_get_autocommit(m_session->handle())) {
        plan.session = m_session;
    } else if (m_base) {
        plan.reader = m_session->readerSpec();
    }
    return plan;
}

std::optional<RowSet::CopyPlan> RowSet::copyPlan() {
    waitComplete();
    // A pending transaction is seen by this session only; attachments and links would have
    // to be set up again on the copy's connection.
    if (!m_base || !sqlite3_get_autocommit(m_session->handle())) {
        return std::nullopt;
    }
    const Session::ReaderSpec reader = m_session->readerSpec();
    if (!reader.attachments.empty() || !reader.viewStatements.empty()) {
        return std::nullopt;
    }
    CopyPlan plan;
    plan.select = baseQuery(m_selectList, QString(), true);
    plan.rows = qint64(m_keys.size());
    plan.hostPath = reader.hostPath;
    plan.dataSource = reader.dataSource;
    for (const FieldInfo& f : m_fields) {
        plan.types.push_back(f.type.code);
    }
    return plan;
}

qint64 RowSet::insert(const std::vector<QVariant>& values) {
    if (!m_base) {
        throw AppError(err::NotSupported);
    }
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
        if (m_fields[i].type.code == type::YesNo && v.isValid() && !v.isNull()) {
            v = v.toDouble() != 0 ? -1 : 0;
        }
        insert.bind(int(i) + 1, v);
    }
    try {
        insert.step();
    } catch (...) {
        insert.reset();
        throw;
    }
    insert.reset();
    const qint64 key = sqlite3_last_insert_rowid(m_session->handle());
    append({key});
    return key;
}

}  // namespace db::detail
