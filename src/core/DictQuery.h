#pragma once

#include <QString>
#include <QVariant>
#include <functional>

#include "core/DDConnections.h"

// Read-only queries on the dictionary connections, the one place the loaders meet the
// database layer.

// A row's value by column name (any letter case); Null as an invalid QVariant.
using DictRow = std::function<QVariant(const QString& column)>;

// Runs sql forward-only and read-only and hands each row to onRow in order. Values inside sql
// are quoted literals (db::quote). Raises AppError when the connection is missing or closed or
// the query fails.
void ForEachRow(const DDConnection& conn, const QString& sql,
                const std::function<void(const DictRow&)>& onRow);

// For the start-up loaders: ForEachRow, except that a connection that failed to open (which
// was reported then) leaves the loader's cache empty without a further message.
void LoadRows(const DDConnection& conn, const QString& sql,
              const std::function<void(const DictRow&)>& onRow);

// Calls onRow with the first row, if any; returns whether there was one.
bool FirstRow(const DDConnection& conn, const QString& sql,
              const std::function<void(const DictRow&)>& onRow);

// The open connection itself; 3704 when it is missing or closed.
db::Connection& OpenConnection(const DDConnection& conn);

// Null, or an empty value, as an empty text.
QString TextOf(const QVariant& v);
