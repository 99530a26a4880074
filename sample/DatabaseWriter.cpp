/*
 * Builds one database file from scratch and fills it one table at a time. The constructor deletes
 * any file at the path, creates an empty database and opens a read-write connection with
 * journaling and synchronous writes turned off. Each write creates a table from its column
 * definitions, inserts the rows through one prepared statement inside a single transaction, and
 * only then builds the indexes. writeDatabase wraps the writer for callers that hold whole tables
 * in memory.
 */
#include "DatabaseWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/JetSql.h"

namespace sample {

DatabaseWriter::DatabaseWriter(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // mkpath creates any missing parent directories, so the file can be made under an output tree
    // that does not exist yet.
    QDir().mkpath(QFileInfo(absolute).absolutePath());
    // Removing the old file first means a rerun replaces the database instead of adding tables to
    // it, where CREATE TABLE of an existing name would fail.
    QFile::remove(absolute);
    db::createDatabase(absolute);
    m_connection = std::make_unique<db::Connection>();
    m_connection->setMode(db::ConnectMode::ReadWrite);
    m_connection->open(QStringLiteral("Data Source=") + db::quoteConnectionValue(absolute));
    // A generated file is rebuilt from scratch on failure: no journal needed.
    m_connection->execute(QStringLiteral("PRAGMA journal_mode=OFF"));
    // With synchronous off, SQLite does not wait for writes to reach the disk, which speeds up
    // bulk inserts. Durability matters no more here than the journal does.
    m_connection->execute(QStringLiteral("PRAGMA synchronous=OFF"));
}

DatabaseWriter::~DatabaseWriter() = default;

void DatabaseWriter::write(const Table& table) {
    // The in-memory overload hands its rows to the streaming overload, so both share one insert
    // path.
    write(table, [&table](const RowSink& sink) {
        for (const Row& row : table.rows)
            sink(row);
    });
}

void DatabaseWriter::write(const Table& definition,
                           const std::function<void(const RowSink&)>& produce) {
    QStringList cols, marks;
    for (const Column& c : definition.columns) {
        cols << db::quoteIdentifier(c.name) + QLatin1Char(' ') + c.type;
        marks << QStringLiteral("?");
    }
    const QString table = db::quoteIdentifier(definition.name);
    m_connection->execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(table, cols.join(", ")));

    // One transaction around all the inserts means one commit per table instead of one per row.
    m_connection->beginTrans();
    {
        db::Command insert = m_connection->prepare(
            QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table, marks.join(',')));
        produce([&insert](const Row& row) {
            // Parameter positions are 1-based: row[0] binds to the first '?'.
            for (size_t i = 0; i < row.size(); ++i)
                insert.bind(int(i) + 1, row[i]);
            insert.execute();
        });
    }
    m_connection->commitTrans();

    // Indexes are built after the rows, so each is built once over the full table rather than
    // updated on every insert. Each index is named table_column, e.g. naicssyn_naics.
    for (const QString& column : definition.indexes)
        m_connection->execute(QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                                  .arg(db::quoteIdentifier(definition.name + '_' + column), table,
                                       db::quoteIdentifier(column)));
}

void writeDatabase(const QString& path, const std::vector<Table>& tables) {
    DatabaseWriter writer(path);
    for (const Table& t : tables)
        writer.write(t);
}

}  // namespace sample
