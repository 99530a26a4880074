#pragma once

#include <QString>
#include <QVariantList>
#include <memory>

#include "platform/db/Query.h"

namespace db {
class BackgroundCount;
class Connection;
class Recordset;
}  // namespace db
namespace ui {
class DataGrid;
}

// The queries behind the grids. They trap nothing: a failing query reaches the caller, and a
// recordset closed for a new query stays closed when that query fails.

// Opens `recordset` static and read-only on `query`, binds `grid` to it and returns its row
// count (waiting for every row).
long OpenGridRecordset(ui::DataGrid& grid, const db::Connection& connection,
                       db::Recordset& recordset, const db::Query& query);

// Opens `recordset` on `query` with the rows fetched in the background (a fetch still running
// on it is cancelled first) and binds `grid` to it; returns once the first rows are there.
void OpenGridRecordsetAsync(ui::DataGrid& grid, const db::Connection& connection,
                            db::Recordset& recordset, const QString& query);

// The number of rows of `table` under `condition` (" where ..." or empty), whose "?" take
// `parameters` in order. The table name is checked against the database first (3078 when it
// holds no such table).
long CountRows(const db::Connection& connection, const QString& table, const QString& condition,
               const QVariantList& parameters = {});

// CountRows off the caller's thread: the count arrives through the object's counted() signal,
// and cancelling or destroying it stops the count. Errors of the statement are thrown here.
std::unique_ptr<db::BackgroundCount> CountRowsInBackground(const db::Connection& connection,
                                                           const QString& table,
                                                           const QString& condition);
