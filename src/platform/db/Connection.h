#pragma once

#include <QByteArrayView>
#include <QString>
#include <QVariantList>
#include <memory>

class AppError;

namespace db {

namespace detail {
class Session;
}
namespace sqlite {
class Statement;
}

enum class CursorLocation { Server = 2, Client = 3 };
// Read opens the file read-only; Unknown and ReadWrite open it for reading and writing.
enum class ConnectMode { Unknown = 0, Read = 1, ReadWrite = 3 };
// An asynchronous connect is accepted and done at once: the connection is usable when open()
// returns.
enum class ConnectOption { Unspecified = -1, Async = 16 };
enum class ObjectState { Closed = 0, Open = 1 };

class Command;

// A connection to one database file.
//
//   db::Connection cn;
//   cn.setCursorLocation(db::CursorLocation::Client);
//   cn.setMode(db::ConnectMode::Read);
//   cn.open("PROVIDER=...;Data Source=D:\\Auxil\\DD_FIELD.mdb;");
//
// The connection text's "Data Source" names the file (a Windows-style path resolved through
// fs::hostPath, or a host path); other keys are ignored. Opening never creates a file and
// throws AppError: -2147467259 for a missing file ("Could not find file '<path>'.") or one that
// is not a database ("Unrecognized database format '<path>'."), 68 for an unmapped drive.
// Movable, not copyable; closing or destroying it leaves recordsets opened on it readable.
class Connection {
  public:
    Connection();
    explicit Connection(const QString& connectionString);
    ~Connection();
    Connection(Connection&&) noexcept;
    Connection& operator=(Connection&&) noexcept;

    QString connectionString() const { return m_connectionString; }
    void setConnectionString(const QString& text);
    CursorLocation cursorLocation() const { return m_cursorLocation; }
    void setCursorLocation(CursorLocation location) { m_cursorLocation = location; }
    ConnectMode mode() const { return m_mode; }
    void setMode(ConnectMode mode);  // 3705 while open
    // The table the connection is opened for: on a Jet file it opens once that table is read,
    // while the file's other tables are still being read (see sqlite::openFile).
    void setTable(const QString& table) { m_table = table; }

    void open(const QString& connectionString = QString(),
              ConnectOption option = ConnectOption::Unspecified);
    void close();  // closing a closed connection is a no-op
    bool isOpen() const { return m_session != nullptr; }
    ObjectState state() const { return isOpen() ? ObjectState::Open : ObjectState::Closed; }
    QString dataSource() const;  // the "Data Source" text as given
    QString hostPath() const;    // the file it resolved to

    // Runs one statement that returns no rows; returns the number of rows it changed. A text
    // holding more than one statement is refused. Parameters bind to "?" in order; statements
    // run with parameters are prepared once and kept.
    qint64 execute(const QString& statement);
    qint64 execute(const QString& statement, const QVariantList& parameters);
    // A prepared statement for repeated runs, such as bulk inserts inside a transaction.
    Command prepare(const QString& statement);

    // Transactions nest; returns the new level.
    int beginTrans();
    void commitTrans();
    void rollbackTrans();

    // A table name from outside, checked against the database: returns it as a quoted
    // identifier with the database's spelling; 3078 when there is no such table or view.
    QString checkedTable(const QString& name) const;
    // A field name of a table, checked likewise: 3265 when the table has no such field.
    QString checkedField(const QString& table, const QString& field) const;

    // For recordsets: the shared session; 3704 when closed.
    std::shared_ptr<detail::Session> session() const;

  private:
    QString m_connectionString;
    CursorLocation m_cursorLocation = CursorLocation::Server;
    ConnectMode m_mode = ConnectMode::Unknown;
    QString m_table;
    std::shared_ptr<detail::Session> m_session;
};

// A prepared statement on a connection: bind values, run, run again.
//
//   cn.beginTrans();
//   auto insert = cn.prepare("INSERT INTO T (A, B) VALUES (?, ?)");
//   for (...) insert.execute({a, b});
//   cn.commitTrans();
class Command {
  public:
    Command(Command&&) noexcept;
    Command& operator=(Command&&) noexcept;
    ~Command();

    void bind(int index, const QVariant& value);  // 1-based
    // Text given as UTF-8 (copied), and Null: for callers that bind many rows without a
    // QVariant a value.
    void bindText(int index, QByteArrayView utf8);
    void bindNull(int index);
    qint64 execute();  // runs with the bound values, then resets
    qint64 execute(const QVariantList& parameters);
    // execute() that keeps the bound values, for a caller that binds every parameter on every
    // run: the engine then reuses its buffers instead of freeing them each time.
    qint64 executeKeepingValues();

  private:
    friend class Connection;
    Command(std::shared_ptr<detail::Session> session, const QString& statement);
    std::shared_ptr<detail::Session> m_session;
    std::unique_ptr<sqlite::Statement> m_statement;
};

// The value of key `key` in a connection text ("Data Source=x;Mode=Read"), letter case of the
// key ignored, quotes around the value removed; empty when absent. A quoted value may hold ";".
QString connectionValue(const QString& connectionString, const QString& key);
// A value in quotes for a connection text, whatever it holds: "Data Source=" +
// quoteConnectionValue(path).
QString quoteConnectionValue(const QString& value);

// True when e is the failure of a statement that waited in vain for another connection (of this
// program or another) to let go of the database: a reader kept a write from committing, or a
// writer kept the database.
bool isLockedByOthers(const AppError& e);

}  // namespace db
