/*
 * Reads keys out of connection text, opens one database file as a shared session, and runs
 * statements, nested transactions and schema name checks on it. Connection holds the settings and
 * a shared_ptr to the session. open() builds the session from the "Data Source" value, and later
 * calls reach it through session(), which throws once the connection is closed. A Command keeps
 * its own reference to the session, so it stays tied to the file after its Connection closes or
 * moves. Settings may change only while the connection is closed.
 */
#include "platform/db/Connection.h"

#include "platform/base/AppError.h"
#include "platform/db/JetSql.h"
#include "platform/db/Session.h"
#include "platform/db/Sqlite.h"
#include "platform/fs/Paths.h"

namespace db {

// Pairs "key=value" separated by ";"; a value in quotes (' or ") may hold ";" and "=", and its
// quote doubled stands for the quote itself.
QString connectionValue(const QString& connectionString, const QString& key) {
    // Scans pair by pair from i, moving past the ";" that ends each value. For key "Mode" on "Data
    // Source='a;b';Mode=Read", the first round reads the quoted a;b and stops at the ";" at index
    // 17. The second round starts at 18 and returns "Read".
    const QString& text = connectionString;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype eq = text.indexOf(QLatin1Char('='), i);
        const qsizetype semicolon = text.indexOf(QLatin1Char(';'), i);
        // Text left with no "=" holds no more pairs, so the search ends with an empty result.
        if (eq < 0) {
            break;
        }
        // For example, "PROVIDER" in "PROVIDER;Data Source=x" is skipped whole, so its name is not
        // glued to the next key.
        if (semicolon >= 0 && semicolon < eq) {
            i = semicolon + 1;  // a part without "="
            continue;
        }
        const QString name = text.mid(i, eq - i).trimmed();
        qsizetype v = eq + 1;
        // Spaces after "=" are skipped, so the quote in "Data Source= 'x'" is still seen as the
        // opening one.
        while (v < text.size() && text[v].isSpace()) {
            ++v;
        }
        QString value;
        qsizetype next;
        const QChar quote = v < text.size() ? text[v] : QChar();
        if (quote == QLatin1Char('\'') || quote == QLatin1Char('"')) {
            // Copies characters up to the closing quote; a doubled quote adds one quote and skips
            // its twin. An unclosed quote takes the rest of the text, leaving j at its size.
            qsizetype j = v + 1;
            for (; j < text.size(); ++j) {
                if (text[j] == quote) {
                    if (j + 1 < text.size() && text[j + 1] == quote) {
                        value += quote;
                        ++j;
                        continue;
                    }
                    break;
                }
                value += text[j];
            }
            // Whatever stands between the closing quote and the next ";" is dropped from the
            // value.
            const qsizetype end = text.indexOf(QLatin1Char(';'), j);
            next = end < 0 ? text.size() : end + 1;
        } else {
            const qsizetype end = text.indexOf(QLatin1Char(';'), v);
            // An unquoted value runs to the next ";" or the end, with surrounding spaces trimmed.
            value = text.mid(v, end < 0 ? -1 : end - v).trimmed();
            next = end < 0 ? text.size() : end + 1;
        }
        // Only the key's letter case is ignored. The first matching pair wins, so a repeated key
        // yields its first value.
        if (name.compare(key, Qt::CaseInsensitive) == 0) {
            return value;
        }
        i = next;
    }
    return QString();
}

QString quoteConnectionValue(const QString& value) {
    // Double quotes are used when the value has none, and single quotes when it has only double
    // ones. A value with both kinds gets double quotes, each inner one doubled, which
    // connectionValue reads back. For example, a"b'c gives "a""b'c".
    if (!value.contains(QLatin1Char('"'))) {
        return QLatin1Char('"') + value + QLatin1Char('"');
    }
    if (!value.contains(QLatin1Char('\''))) {
        return QLatin1Char('\'') + value + QLatin1Char('\'');
    }
    QString doubled = value;
    doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

Connection::Connection() = default;
Connection::Connection(const QString& connectionString) : m_connectionString(connectionString) {}
Connection::~Connection() = default;
Connection::Connection(Connection&&) noexcept = default;
Connection& Connection::operator=(Connection&&) noexcept = default;

void Connection::setConnectionString(const QString& text) {
    // The text and the mode are read only by open(), so changing them on an open connection throws
    // rather than going unused.
    if (isOpen()) {
        throw AppError(err::ObjectOpen);
    }
    m_connectionString = text;
}

void Connection::setMode(ConnectMode mode) {
    if (isOpen()) {
        throw AppError(err::ObjectOpen);
    }
    m_mode = mode;
}

void Connection::open(const QString& connectionString, ConnectOption) {
    if (isOpen()) {
        throw AppError(err::ObjectOpen);
    }
    // An empty argument keeps the stored text, so open() after the constructor or
    // setConnectionString() uses that text.
    if (!connectionString.isEmpty()) {
        m_connectionString = connectionString;
    }
    const QString source = connectionValue(m_connectionString, QStringLiteral("Data Source"));
    if (source.isEmpty()) {
        throw AppError(err::ProviderFailure,
                       QStringLiteral("The connection text names no Data Source."));
    }
    const QString host = fs::hostPath(source);
    // Only Read opens read-only; the option argument is not used.
    const bool readOnly = m_mode == ConnectMode::Read;
    auto session = std::make_shared<detail::Session>(
        sqlite::openFile(host, readOnly, source, m_table), source, host, readOnly, m_table);
    // Links are applied before the session is stored. If opening or applying them throws,
    // m_session stays empty and the connection stays closed.
    session->applyLinks();
    m_session = std::move(session);
}

void Connection::close() {
    // An AppError from the rollback is swallowed so closing goes on. The level returns to 0
    // because commands or recordsets sharing the session may outlive this connection.
    if (m_session && m_session->transactionLevel > 0) {
        try {
            sqlite::exec(m_session->handle(), QStringLiteral("ROLLBACK"));
        } catch (const AppError&) {
        }
        m_session->transactionLevel = 0;
    }
    m_session.reset();
}

QString Connection::dataSource() const {
    return isOpen() ? m_session->dataSource()
                    : connectionValue(m_connectionString, QStringLiteral("Data Source"));
}

QString Connection::hostPath() const {
    return isOpen() ? m_session->hostPath() : QString();
}

std::shared_ptr<detail::Session> Connection::session() const {
    if (!m_session) {
        throw AppError(err::ObjectClosed);
    }
    return m_session;
}

qint64 Connection::execute(const QString& statement) {
    // Prepares a fresh statement on each call and steps it to the end. sqlite3_changes64 counts
    // the rows changed by the connection's most recent insert, update or delete.
    auto s = session();
    sqlite::Statement prepared(s->handle(), s->rewrite(statement));
    while (prepared.step()) {
    }
    return sqlite3_changes64(s->handle());
}

qint64 Connection::execute(const QString& statement, const QVariantList& parameters) {
    auto s = session();
    // The cached statement is shared by every call with the same rewritten text, so it is reset on
    // both paths before another call uses it.
    sqlite::Statement& prepared = s->cached(s->rewrite(statement));
    prepared.bindAll(parameters);
    try {
        while (prepared.step()) {
        }
    } catch (...) {
        prepared.reset();
        throw;
    }
    prepared.reset();
    return sqlite3_changes64(s->handle());
}

Command Connection::prepare(const QString& statement) {
    auto s = session();
    const QString rewritten = s->rewrite(statement);
    return Command(std::move(s), rewritten);
}

int Connection::beginTrans() {
    auto s = session();
    // Level 1 opens the transaction, and deeper levels are savepoints named by their level. Three
    // calls run BEGIN, SAVEPOINT level2 and SAVEPOINT level3, and return 3. The level is stored
    // only after the statement succeeds.
    const int level = s->transactionLevel + 1;
    sqlite::exec(s->handle(), level == 1 ? QStringLiteral("BEGIN")
                                         : QStringLiteral("SAVEPOINT level%1").arg(level));
    s->transactionLevel = level;
    return level;
}

void Connection::commitTrans() {
    auto s = session();
    const int level = s->transactionLevel;
    if (level == 0) {
        throw AppError(err::ProviderFailure, QStringLiteral("No transaction is active."));
    }
    // RELEASE folds the innermost savepoint into the level outside it; only level 1 commits to the
    // file.
    sqlite::exec(s->handle(), level == 1 ? QStringLiteral("COMMIT")
                                         : QStringLiteral("RELEASE level%1").arg(level));
    s->transactionLevel = level - 1;
}

void Connection::rollbackTrans() {
    auto s = session();
    const int level = s->transactionLevel;
    if (level == 0) {
        throw AppError(err::ProviderFailure, QStringLiteral("No transaction is active."));
    }
    // ROLLBACK TO undoes a savepoint's changes but keeps it open, so RELEASE follows. At level 2
    // the text is "ROLLBACK TO level2; RELEASE level2".
    sqlite::exec(s->handle(),
                 level == 1 ? QStringLiteral("ROLLBACK")
                            : QStringLiteral("ROLLBACK TO level%1; RELEASE level%1").arg(level));
    s->transactionLevel = level - 1;
}

QString Connection::checkedTable(const QString& name) const {
    return quoteIdentifier(sqlite::tableName(session()->handle(), name));
}

QString Connection::checkedField(const QString& table, const QString& field) const {
    auto s = session();
    // The field matches without regard to case, but its name comes back as the table stores it.
    sqlite::Statement columns(s->handle(),
                              QStringLiteral("SELECT name FROM pragma_table_info(?1) WHERE name = "
                                             "?2 COLLATE NOCASE"));
    columns.bind(1, sqlite::tableName(s->handle(), table));
    columns.bind(2, field);
    if (!columns.step()) {
        throw AppError(err::ItemNotFound, AppError::standardDescription(err::ItemNotFound) +
                                              QStringLiteral(" (%1)").arg(field));
    }
    return quoteIdentifier(columns.value(0).toString());
}

// m_session is declared before m_statement, so it is set first and its handle is ready when the
// statement is prepared.
Command::Command(std::shared_ptr<detail::Session> session, const QString& statement)
    : m_session(std::move(session)),
      m_statement(std::make_unique<sqlite::Statement>(m_session->handle(), statement)) {}
Command::Command(Command&&) noexcept = default;
Command& Command::operator=(Command&&) noexcept = default;
Command::~Command() = default;

void Command::bind(int index, const QVariant& value) {
    m_statement->bind(index, value);
}

void Command::bindText(int index, QByteArrayView utf8) {
    m_statement->bindText(index, utf8);
}

void Command::bindNull(int index) {
    m_statement->bindNull(index);
}

qint64 Command::execute() {
    // The reset follows so the bound values do not carry over to the next run, unlike
    // executeKeepingValues.
    const qint64 changed = executeKeepingValues();
    m_statement->reset();
    return changed;
}

qint64 Command::executeKeepingValues() {
    // A failing step resets the statement so it can run again. A clean run only rewinds it,
    // keeping the values.
    try {
        while (m_statement->step()) {
        }
    } catch (...) {
        m_statement->reset();
        throw;
    }
    m_statement->rewind();
    return sqlite3_changes64(m_session->handle());
}

qint64 Command::execute(const QVariantList& parameters) {
    m_statement->bindAll(parameters);
    return execute();
}

bool isLockedByOthers(const AppError& e) {
    // The low byte of an extended result code is its primary code: SQLITE_BUSY_SNAPSHOT, 517,
    // gives 517 & 0xff = 5, SQLITE_BUSY.
    const long primary = e.nativeError() & 0xff;
    return e.number() == err::ProviderFailure &&
           (primary == SQLITE_BUSY || primary == SQLITE_LOCKED);
}

}  // namespace db
