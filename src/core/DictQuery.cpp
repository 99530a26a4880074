#include "core/DictQuery.h"

#include <QHash>

#include "platform/base/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/Session.h"
#include "platform/db/Sqlite.h"

namespace {

// Runs the query and stops after the first row when firstOnly.
bool run(const DDConnection& conn, const QString& sql, const QVariantList& params,
         const std::function<void(const DictRow&)>& onRow, bool firstOnly) {
    auto session = OpenConnection(conn).session();
    db::sqlite::Statement statement(session->handle(), session->rewrite(sql));
    statement.bindAll(params);
    QHash<QString, int> columns;
    for (int i = 0; i < statement.columnCount(); ++i) {
        columns.insert(QString::fromUtf8(sqlite3_column_name(statement.get(), i)).toCaseFolded(),
                       i);
    }
    const DictRow row = [&](const QString& column) {
        const auto it = columns.constFind(column.toCaseFolded());
        if (it == columns.cend()) {
            throw AppError(err::ItemNotFound, AppError::standardDescription(err::ItemNotFound) +
                                                  QStringLiteral(" (%1)").arg(column));
        }
        return statement.value(*it);
    };
    bool any = false;
    while (statement.step()) {
        any = true;
        onRow(row);
        if (firstOnly) {
            break;
        }
    }
    return any;
}

}  // namespace

db::Connection& OpenConnection(const DDConnection& conn) {
    if (!conn || !conn->isOpen()) {
        throw AppError(err::ObjectClosed);
    }
    return *conn;
}

void ForEachRow(const DDConnection& conn, const QString& sql, const QVariantList& params,
                const std::function<void(const DictRow&)>& onRow) {
    run(conn, sql, params, onRow, false);
}

bool FirstRow(const DDConnection& conn, const QString& sql, const QVariantList& params,
              const std::function<void(const DictRow&)>& onRow) {
    return run(conn, sql, params, onRow, true);
}

QString TextOf(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}
