/*
 * Helpers shared by the tree loaders. Prepare opens a static recordset with OpenTreeRows and parks
 * it in the node's loader slot with KeepRows. Fetch gets it back with PreparedRows, places the
 * cursor with StartRows, walks it with StepRows until OffRows, and adds children through
 * AddTreeNode.
 */
#include "trees/TreeRows.h"

#include "core/DictQuery.h"
#include "platform/base/AppError.h"

TreeRows OpenTreeRows(const DDConnection& conn, const db::Query& query) {
    auto rows = std::make_shared<db::Recordset>();
    rows->open(query, OpenConnection(conn), db::CursorType::Static, db::LockType::Optimistic);
    return rows;
}

bool KeepRows(std::any& state, TreeRows rows) {
    if (!rows) {
        state.reset();
        // Null rows stand for fixed children: the slot is emptied and true is returned, whereas an
        // empty recordset is kept and returns false.
        return true;
    }
    const bool any = rows->recordCount() > 0;
    state = std::move(rows);
    return any;
}

db::Recordset* PreparedRows(ui::FetchBuffer& buffer) {
    const auto* rows = std::any_cast<TreeRows>(&buffer.state());
    return rows ? rows->get() : nullptr;
}

void StartRows(const ui::FetchBuffer& buffer, db::Recordset& rows) {
    // A start node means an earlier request stopped partway, so the cursor is left where it
    // stands; an empty recordset has no row to move to.
    if (buffer.startNode() || rows.recordCount() == 0) {
        return;
    }
    if (buffer.backwards()) {
        rows.moveLast();
    } else {
        rows.moveFirst();
    }
}

void StepRows(const ui::FetchBuffer& buffer, db::Recordset& rows) {
    if (buffer.backwards()) {
        rows.movePrevious();
    } else {
        rows.moveNext();
    }
}

QString RowText(db::Recordset& rows, const QString& column) {
    return TextOf(rows.field(column).value());
}

ui::TreeNode& AddTreeNode(ui::FetchBuffer& buffer, const QString& text, const QString& key,
                          const QString& dataKey, const QString& code, ui::ExpandState state) {
    try {
        return buffer.add(text, key, dataKey, code, state);
    } catch (const AppError& e) {
        if (e.number() != err::KeyNotUnique) {
            throw;
        }
    }
    // A duplicate key is not fatal: the node is added again without a key. Any other AppError is
    // rethrown unchanged.
    return buffer.add(text, {}, dataKey, code, state);
}
