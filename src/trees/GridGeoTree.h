#pragma once

#include <QString>

#include "trees/GridTreeRows.h"

// The grid window's area filter tree (stub table DD_GEOREF): the table's United States, island
// areas and offshore areas, under them the level groups the table's flags call for, and the
// table's areas of each group.
ui::TreeLoader GridGeoLoader(const GridTreeSource& source);

// The condition that lists the children of the geography node `key` (its parent's key
// `parentKey`), or "NONE" when its children are the fixed group nodes. Codes cut from the
// key go in as quoted literals.
QString GetGeoChildSQL(const QString& key, const QString& parentKey);
