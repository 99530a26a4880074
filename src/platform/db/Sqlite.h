#pragma once

#include <sqlite3.h>

#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <memory>

// Thin RAII over the SQLite C API, shared by the classes of this layer. Errors become AppError
// with the provider's general-failure number and the engine's message.
namespace db::sqlite {

struct HandleCloser {
    void operator()(sqlite3* h) const { sqlite3_close_v2(h); }
};
using Handle = std::unique_ptr<sqlite3, HandleCloser>;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};

// The first `count` bytes of a file (fewer when it is shorter) and its size, read through the
// engine's own file layer. Whether a file is a database of ours or a Jet file is asked this way,
// never through a descriptor of our own: closing one on a file that a connection holds would
// drop every lock the process has on it, while the engine keeps its descriptor open until those
// locks are released. Raises -2147467259 "Cannot open file" naming `displayPath`.
struct FileHead {
    QByteArray bytes;
    qint64 size = 0;
};
FileHead readFileHead(const QString& hostPath, int count, const QString& displayPath);

// Refuses a missing file (-2147467259 "Could not find file"), a file that is not a database or
// is cut short ("Unrecognized database format").
// Returns true for a Jet file (checked by its reader).
bool checkDatabaseFile(const QString& hostPath, const QString& displayPath);
// The file the engine opens for a database file: the file itself, or for a Jet file its SQLite
// copy (see jet/ReadableCopy.h), with `table` in it when one is given, otherwise every table.
// Raises the errors of checkDatabaseFile and of the copy.
QString engineFile(const QString& hostPath, const QString& displayPath, const QString& table = {});
// Opens a database file that must already exist (a Jet file always read-only); registers the
// dialect functions. Never creates a file. `displayPath` names the file in error texts; `table`
// is the table the connection is opened for (see engineFile). A statement on a Jet file's copy
// naming a table not copied yet waits for the whole copy.
Handle openFile(const QString& hostPath, bool readOnly, const QString& displayPath,
                const QString& table = {});
// Opens a database file (a Jet file's copy) for reading only, on a connection that may attach
// another database to write into: the source of a copy made inside the engine.
Handle openToCopyFrom(const QString& hostPath, const QString& displayPath);
// Creates a new empty database file (an existing file is an error).
Handle createFile(const QString& hostPath);
// The same in an empty file made for it (an output's temporary file); a file that holds
// anything is an error.
Handle openEmptyFile(const QString& hostPath);
// A private scratch database in a temporary file that SQLite removes on close.
Handle openScratch();

// The stored spelling of a table or view (main or temporary), letter case ignored; empty when
// there is none.
QString findTable(sqlite3* h, const QString& name);
// The same, raising 3078 "Cannot find the input table or query" when there is none.
QString tableName(sqlite3* h, const QString& name);

// Throws the engine's error as AppError -2147467259 with its message (after `context` and
// ": " when given); a full disk as AppError 61 with the system's reason.
[[noreturn]] void fail(sqlite3* h, int rc, const QString& context = {});
// Runs statements that return no rows.
void exec(sqlite3* h, const QString& sql);
QString errorText(sqlite3* h);

// A column of the row a statement stands on, by storage class: null, qlonglong, double,
// QString, QByteArray.
QVariant columnValue(sqlite3_stmt* statement, int column);

// One prepared statement. Move-only.
class Statement {
  public:
    Statement() = default;
    Statement(sqlite3* h, const QString& sql);  // throws on a syntax error or a trailing statement

    bool isValid() const { return m_stmt != nullptr; }
    sqlite3_stmt* get() const { return m_stmt.get(); }

    void bind(int index, const QVariant& value);  // 1-based
    void bindAll(const QVariantList& values);
    void bindInt64(int index, qint64 value) { sqlite3_bind_int64(m_stmt.get(), index, value); }
    void bindText(int index, QByteArrayView utf8);  // copied
    // Not copied: the bytes must stay as they are until the statement's next step has run.
    void bindTextUntilStep(int index, QByteArrayView utf8);
    void bindNull(int index);
    bool step();    // true while a row is there; throws on error
    void reset();   // to the start, bound values cleared
    void rewind();  // to the start, bound values kept
    int columnCount() const { return sqlite3_column_count(m_stmt.get()); }
    QVariant value(
        int column) const;  // by storage class: null, qlonglong, double, QString, QByteArray
    qint64 int64(int column) const { return sqlite3_column_int64(m_stmt.get(), column); }

  private:
    sqlite3* m_db = nullptr;
    std::unique_ptr<sqlite3_stmt, StatementFinalizer> m_stmt;
};

}  // namespace db::sqlite
