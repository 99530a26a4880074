/*
 * Opens queries on the window's table and wraps a category's prepare and fetch steps into a tree
 * loader that holds its own copy of the source.
 */
#include "trees/GridTreeRows.h"

#include <memory>

#include "core/ErrorBox.h"
#include "platform/base/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

TreeRows OpenTableRows(const db::Connection& cn, const QString& sql) {
    // Returned as a shared pointer, which the node's loader slot keeps between requests.
    auto rows = std::make_shared<db::Recordset>();
    rows->open(sql, cn, db::CursorType::Static, db::LockType::ReadOnly);
    return rows;
}

bool AnyTableRow(const db::Connection& cn, const QString& sql) {
    db::Recordset rows;
    rows.open(sql, cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly);
    // Only whether the cursor starts at end of file is used.
    return !rows.eof();
}

ui::TreeLoader MakeGridTreeLoader(const GridTreeSource& source, GridTreePrepare prepare,
                                  GridTreeFetch fetch) {
    // Each step captures the source by value, so the caller's struct need not live on; the
    // connection it points to still must.
    return {[source, prepare](ui::TreeNode* parent, std::any& state) {
                return prepare(parent, state, source);
            },
            [source, fetch](ui::FetchBuffer& buffer) {
                // Only fetch runs inside the try; an AppError from prepare is not caught here.
                try {
                    fetch(buffer, source);
                } catch (const AppError& error) {
                    ShowError(error);
                }
            }};
}
