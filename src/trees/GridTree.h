#pragma once

#include <optional>

#include "trees/GridTreeRows.h"

// The grid window's filter-tree loader of a category: areas (DD_GEOREF), coded values
// (DD_VALIDVAL, DD_FOOTNOTES) or industries (DD_NAICS2002, DD_NAICS1997), as the stub table
// names it (letter case ignored); none for any other table.
std::optional<ui::TreeLoader> GridTreeLoader(const GridTreeSource& source);
// Whether the stub table gives a category the industry tree, with its whole-level nodes.
bool ListsIndustries(const QString& stubTable);
