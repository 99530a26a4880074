#pragma once

#include <QString>
#include <memory>

#include "core/DDConnections.h"
#include "platform/db/Query.h"
#include "platform/db/Recordset.h"
#include "platform/ui/tree/FetchBuffer.h"

// The rows a loader prepared for the children of one node. They live in that node's loader
// slot, so two trees, or two nodes of one tree, never read each other's rows.
using TreeRows = std::shared_ptr<db::Recordset>;

// Opens the query as a static recordset on a dictionary connection, so its row count is known
// at once. Raises 3704 for a closed connection and the query's own error when it fails.
TreeRows OpenTreeRows(const DDConnection& conn, const db::Query& query);

// Keeps rows in the slot prepare() was given and answers whether there are any. Rows of none
// (fixed children) clear the slot.
bool KeepRows(std::any& state, TreeRows rows);

// The rows prepared for the buffer's parent; nullptr when its children are fixed nodes.
db::Recordset* PreparedRows(ui::FetchBuffer& buffer);

// On the first request for a parent, stand on the first row, or the last going backwards;
// a later request goes on from where the previous one stopped.
void StartRows(const ui::FetchBuffer& buffer, db::Recordset& rows);
// One row on in the buffer's direction.
void StepRows(const ui::FetchBuffer& buffer, db::Recordset& rows);
inline bool OffRows(const db::Recordset& rows) {
    return rows.bof() || rows.eof();
}

// A column of the current row as text; Null gives the empty text.
QString RowText(db::Recordset& rows, const QString& column);
// A node's text; empty for no node.
inline QString textOf(const ui::TreeNode* node) {
    return node ? node->text() : QString();
}

// Adds a child; a key that another node of the tree holds is left off the new node.
ui::TreeNode& AddTreeNode(ui::FetchBuffer& buffer, const QString& text, const QString& key,
                          const QString& dataKey, const QString& code, ui::ExpandState state);
