/*
 * Runs read-only queries on the dictionary connections for the loaders. ForEachRow, LoadRows and
 * FirstRow all go through run, which checks the connection with OpenConnection and hands each row
 * to the caller as a lookup by column name.
 */
#include "core/DictQuery.h"

#include "platform/base/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace {

// Runs the query and stops after the first row when firstOnly.
bool run(const DDConnection& conn, const QString& sql,
         const std::function<void(const DictRow&)>& onRow, bool firstOnly) {
    db::Recordset rs;
    rs.open(sql, OpenConnection(conn), db::CursorType::ForwardOnly, db::LockType::ReadOnly);
    // The row reads whatever record the recordset is on, so it is only good inside onRow.
    const DictRow row = [&](const QString& column) { return rs.field(column).value(); };
    bool any = false;
    while (!rs.eof()) {
        any = true;
        onRow(row);
        if (firstOnly) {
            break;
        }
        rs.moveNext();
    }
    rs.close();
    return any;
}

}  // namespace

db::Connection& OpenConnection(const DDConnection& conn) {
    // A null pointer and a closed connection both give AppError ObjectClosed before any query
    // runs.
    if (!conn || !conn->isOpen()) {
        throw AppError(err::ObjectClosed);
    }
    return *conn;
}

void ForEachRow(const DDConnection& conn, const QString& sql,
                const std::function<void(const DictRow&)>& onRow) {
    run(conn, sql, onRow, false);
}

void LoadRows(const DDConnection& conn, const QString& sql,
              const std::function<void(const DictRow&)>& onRow) {
    // Only a missing connection is skipped here; one that exists but is closed still raises in
    // OpenConnection.
    if (!conn) {
        return;
    }
    run(conn, sql, onRow, false);
}

bool FirstRow(const DDConnection& conn, const QString& sql,
              const std::function<void(const DictRow&)>& onRow) {
    return run(conn, sql, onRow, true);
}

QString TextOf(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}
