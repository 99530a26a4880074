#include "platform/db/QueryShape.h"

#include <optional>

#include "platform/base/AppError.h"
#include "platform/db/SqlText.h"

namespace db::detail {

std::vector<FieldInfo> fieldsOf(const sqlite::Statement& query, const QString& statement) {
    const int columns = query.columnCount();
    if (columns == 0) {
        throw AppError(err::ProviderFailure,
                       QStringLiteral("The statement returns no rows: %1").arg(statement));
    }
    std::vector<FieldInfo> fields;
    for (int i = 0; i < columns; ++i) {
        FieldInfo f;
        f.name = QString::fromUtf8(sqlite3_column_name(query.get(), i));
        const char* declared = sqlite3_column_decltype(query.get(), i);
        f.type = declared ? fieldTypeOfDeclared(QString::fromUtf8(declared)) : FieldType{-1, 0};
        if (const char* origin = sqlite3_column_origin_name(query.get(), i)) {
            f.origin = QString::fromUtf8(origin);
            int notNull = 0;
            if (sqlite3_table_column_metadata(
                    sqlite3_db_handle(query.get()), sqlite3_column_database_name(query.get(), i),
                    sqlite3_column_table_name(query.get(), i), origin, nullptr, nullptr, &notNull,
                    nullptr, nullptr) == SQLITE_OK) {
                f.nullable = notNull == 0;
            }
        }
        fields.push_back(f);
    }
    return fields;
}

namespace {

// Without ORDER BY the engine returns rows in whatever order the index it picks gives (a
// covering index for a narrow select): rows of one table are read in stored (rowid) order.
std::optional<QString> storedOrderText(sqlite3* h, const QString& statement) {
    const std::optional<sql::SingleSelect> s = sql::singleSelect(statement);
    if (!s || !s->orderBy.isEmpty()) {
        return std::nullopt;
    }
    // Only a table's rows have a stored order: the engine gives a view a rowid too, but
    // ordering by it sorts the whole view before the first row (an endless view never opens).
    // The metadata call answers for tables and fails for views and tables without rowid.
    const QByteArray schema = s->schema.toUtf8();
    if (sqlite3_table_column_metadata(h, schema.isEmpty() ? nullptr : schema.constData(),
                                      s->table.toUtf8().constData(), "rowid", nullptr, nullptr,
                                      nullptr, nullptr, nullptr) != SQLITE_OK) {
        return std::nullopt;
    }
    return statement + QStringLiteral(" ORDER BY ") + s->qualifier + QStringLiteral(".rowid");
}

}  // namespace

QString inStoredOrder(sqlite3* h, const QString& statement) {
    const std::optional<QString> ordered = storedOrderText(h, statement);
    if (!ordered) {
        return statement;
    }
    try {
        sqlite::Statement check(h, *ordered);
    } catch (const AppError&) {
        return statement;
    }
    return *ordered;
}

sqlite::Statement preparedInStoredOrder(sqlite3* h, const QString& statement) {
    if (const std::optional<QString> ordered = storedOrderText(h, statement)) {
        try {
            return sqlite::Statement(h, *ordered);
        } catch (const AppError&) {
            // prepared as it stands below
        }
    }
    return sqlite::Statement(h, statement);
}

}  // namespace db::detail
