/*
 * Builds a database file in the fixture's temporary folder and opens connections to it with
 * client-side cursors. createTable makes the file and table T, then inserts each given row through
 * one prepared statement.
 */
#include "platform/db/DbFixture.h"

#include "platform/db/Database.h"

namespace dbtest {

Fixture::Fixture() = default;

void Fixture::createTable(const QString& file, const QList<QVariantList>& rows) {
    db::createDatabase(path(file));
    db::createTable(path(file), QStringLiteral("T"),
                    {{QStringLiteral("ID"), db::type::Integer},
                     {QStringLiteral("CODE"), db::type::Text, 10},
                     {QStringLiteral("NAME"), db::type::Text, 40},
                     {QStringLiteral("AMOUNT"), db::type::Double},
                     {QStringLiteral("FLAG"), db::type::YesNo}});
    db::Connection cn = open(file);
    // All inserts share one transaction, committed only after the last row; an insert that throws
    // leaves it uncommitted.
    cn.beginTrans();
    auto insert = cn.prepare(QStringLiteral("INSERT INTO T VALUES (?, ?, ?, ?, ?)"));
    for (const QVariantList& row : rows) {
        insert.execute(row);
    }
    cn.commitTrans();
}

db::Connection Fixture::open(const QString& file, db::ConnectMode mode) const {
    db::Connection cn;
    cn.setCursorLocation(db::CursorLocation::Client);
    cn.setMode(mode);
    cn.open(connectionText(path(file)));
    return cn;
}

}  // namespace dbtest
