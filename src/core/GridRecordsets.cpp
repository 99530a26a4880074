/*
 * Opens static, read-only, client-side recordsets for the data grids and counts rows with "select
 * count(*)" statements. An open first closes the recordset, then sets the cursor location, then
 * opens, so the new settings apply to the new query. The grid is bound only after the open has
 * succeeded.
 */
#include "core/GridRecordsets.h"

#include "platform/db/BackgroundCount.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/grid/DataGrid.h"

namespace {

// Example: table "T" with " where a = ?" gives "Select count(*) from " + the checked name of "T" +
// " where a = ?".
QString countStatement(const db::Connection& connection, const QString& table,
                       const QString& condition) {
    return QStringLiteral("Select count(*) from ") + connection.checkedTable(table) +
           QLatin1Char(' ') + condition;
}

void bindGrid(ui::DataGrid& grid, db::Recordset& recordset) {
    grid.setDataSource(recordset);
    grid.rebind();
}

}  // namespace

long OpenGridRecordset(ui::DataGrid& grid, const db::Connection& connection,
                       db::Recordset& recordset, const db::Query& query) {
    ui::Hourglass busy;
    recordset.close();
    recordset.setCursorLocation(db::CursorLocation::Client);
    recordset.open(query, connection, db::CursorType::Static, db::LockType::ReadOnly);
    long count = 0;
    // bof and eof both set means no rows; the count stays 0 and no move is made. Otherwise moving
    // to the last row makes the cursor fetch every row, so recordCount is complete. moveFirst then
    // leaves the grid on the first row.
    if (!(recordset.bof() && recordset.eof())) {
        recordset.moveLast();
        count = static_cast<long>(recordset.recordCount());
        recordset.moveFirst();
    }
    bindGrid(grid, recordset);
    return count;
}

void OpenGridRecordsetAsync(ui::DataGrid& grid, const db::Connection& connection,
                            db::Recordset& recordset, const QString& query) {
    ui::Hourglass busy;
    // A fetch still running is cancelled before close, so the recordset can be reopened on the new
    // query.
    if (recordset.isOpen() && recordset.isFetching()) {
        recordset.cancel();
    }
    recordset.close();
    recordset.setCursorLocation(db::CursorLocation::Client);
    recordset.open(query, connection, db::CursorType::Static, db::LockType::ReadOnly,
                   db::OpenOption::AsyncFetch);
    bindGrid(grid, recordset);
}

long CountRows(const db::Connection& connection, const QString& table, const QString& condition,
               const QVariantList& parameters) {
    db::Recordset rs;
    rs.open(db::Query(countStatement(connection, table, condition), parameters), connection,
            db::CursorType::ForwardOnly, db::LockType::ReadOnly);
    // The forward-only cursor reads the single count row. eof on open means no row came back,
    // which is taken as 0.
    const long count = rs.eof() ? 0 : static_cast<long>(rs.field(0).value().toLongLong());
    rs.close();
    return count;
}

std::unique_ptr<db::BackgroundCount> CountRowsInBackground(const db::Connection& connection,
                                                           const QString& table,
                                                           const QString& condition) {
    return std::make_unique<db::BackgroundCount>(connection,
                                                 countStatement(connection, table, condition));
}
