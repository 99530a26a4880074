#pragma once

#include <QString>
#include <vector>

#include "platform/db/FieldType.h"
#include "platform/db/Sqlite.h"

// What a prepared query returns, and the order its rows come in.
namespace db::detail {

struct FieldInfo {
    QString name;
    FieldType type;
    QString origin;        // base table column (base mode)
    QString expression;    // SQL for the field in key queries (Find, Sort, Filter)
    bool nullable = true;  // false for a table's column declared NOT NULL
};

// The fields of a prepared query, typed from their declarations; a computed field has type
// code -1 until its first value is seen.
std::vector<FieldInfo> fieldsOf(const sqlite::Statement& query, const QString& statement);

// The statement with its rows in stored order when it reads one table without ORDER BY.
QString inStoredOrder(sqlite3* h, const QString& statement);
// The same statement prepared: once, where the text above would be prepared twice.
sqlite::Statement preparedInStoredOrder(sqlite3* h, const QString& statement);

}  // namespace db::detail
