/*
 * Builds a SQLite database from a Jet file in two passes: first every table of the file is
 * created, its columns declared through mappedType for the file's Jet version, then each table's
 * rows are streamed through one prepared insert. Each table is filled inside its own transaction,
 * and tableDone hears of it only after its COMMIT, so a table reported done holds all its rows.
 */
#include "platform/db/jet/SqliteCopy.h"

#include "platform/db/FieldType.h"
#include "platform/db/JetSql.h"
#include "platform/db/Sqlite.h"
#include "platform/db/jet/JetFile.h"

namespace db::jet {

void copyToSqlite(const QString& jetHostPath, const QString& displayPath,
                  const QString& targetHostPath,
                  const std::function<void(const QString&)>& tableDone) {
    File jet(jetHostPath, displayPath);
    const std::vector<Table> tables = jet.tables();
    auto h = sqlite::createFile(targetHostPath);
    // A scratch file written once: no journal; the caller renames it into place when done.
    sqlite::exec(h.get(), QStringLiteral("PRAGMA journal_mode = OFF"));
    sqlite::exec(h.get(), QStringLiteral("PRAGMA synchronous = OFF"));
    // Every table is created before any row is written, so the copy's schema is whole while its
    // rows still arrive.
    for (const Table& t : tables) {
        QStringList columns;
        for (const Column& c : t.columns) {
            const MappedType m = mappedType(c, jet.version());
            columns << quoteIdentifier(c.name) + QLatin1Char(' ') + declarationOf(m.code, m.size);
        }
        sqlite::exec(h.get(),
                     QStringLiteral("CREATE TABLE %1 (%2)")
                         .arg(quoteIdentifier(t.name), columns.join(QStringLiteral(", "))));
    }
    for (const Table& t : tables) {
        QStringList marks;
        for (size_t i = 0; i < t.columns.size(); ++i) {
            marks << QStringLiteral("?");
        }
        sqlite::Statement insert(h.get(), QStringLiteral("INSERT INTO %1 VALUES (%2)")
                                              .arg(quoteIdentifier(t.name), marks.join(',')));
        // All rows of one table go in one transaction rather than one commit per row.
        sqlite::exec(h.get(), QStringLiteral("BEGIN"));
        jet.forEachRow(t, [&](const QVariantList& row) {
            insert.bindAll(row);
            insert.step();
            // Resetting lets the same statement be bound again for the next row.
            insert.reset();
            return true;
        });
        sqlite::exec(h.get(), QStringLiteral("COMMIT"));
        if (tableDone) {
            tableDone(t.name);
        }
    }
}

}  // namespace db::jet
