#pragma once

#include <QString>
#include <any>

#include "core/FileFlags.h"
#include "platform/ui/tree/TreeLoader.h"
#include "trees/TreeRows.h"

namespace db {
class Connection;
}

// What the grid window's filter trees share. Each node keeps the rows prepared for it in its
// own loader slot, so a continuing request reads its own rows whatever else was opened since,
// in this tree or another window's.

// What a category's tree reads of its window. The connection is the window's own data
// connection and must outlive the loader.
struct GridTreeSource {
    const db::Connection* connection = nullptr;
    QString table;      // CurrentTblName
    FileFlags flags;    // the table's catalogue flags
    QString field;      // the category's field, upper-cased
    QString stubTable;  // chooses the loader
    QString caption;    // the category list's text, the root's caption
};

// Opens sql as a static, read-only recordset on the window's table connection.
TreeRows OpenTableRows(const db::Connection& cn, const QString& sql);

// Whether the query gives a row; the query asks for one at most.
bool AnyTableRow(const db::Connection& cn, const QString& sql);

// A loader of the two steps over source. A loader error while the user opens a node ends that
// request with the error box.
using GridTreePrepare = bool (*)(const ui::TreeNode* parent, std::any& state,
                                 const GridTreeSource& source);
using GridTreeFetch = void (*)(ui::FetchBuffer& buffer, const GridTreeSource& source);
ui::TreeLoader MakeGridTreeLoader(const GridTreeSource& source, GridTreePrepare prepare,
                                  GridTreeFetch fetch);
