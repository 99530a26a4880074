#pragma once

#include <QString>
#include <optional>

#include "core/FileFlags.h"
#include "platform/ui/tree/TreeLoader.h"

namespace db {
class Connection;
}

// The grid window's filter-tree loaders: geography (DD_GEOREF), coded values (DD_VALIDVAL,
// DD_FOOTNOTES) and industry (DD_NAICS2002, DD_NAICS1997). Each node keeps the rows prepared
// for it in its own loader slot, so a continuing request reads its own rows whatever else was
// opened since, in this tree or another window's.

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

// The loader the stub table names (letter case ignored); none for any other table.
std::optional<ui::TreeLoader> GridTreeLoader(const GridTreeSource& source);

// The condition that lists the children of the geography node `key` (its parent's key
// `parentKey`), or "NONE" when its children are the fixed group nodes. Codes cut from the
// key go in as quoted literals.
QString GetGeoChildSQL(const QString& key, const QString& parentKey);

// The whole-level nodes of the industry tree: caption and LIKE pattern per code length.
struct WholeLevel {
    int digits;
    const char* text;
};
inline constexpr WholeLevel kWholeLevels[] = {
    {2, "All Sectors (2-digit)"},         {3, "All Subsectors (3-digit)"},
    {4, "All Industry Groups (4-digit)"}, {5, "All Industries (5-digit)"},
    {6, "All US Industries (6-digit)"},
};
