/*
 * Picks the grid filter-tree loader by the upper-cased stub table name and gives none for any
 * other table.
 */
#include "trees/GridTree.h"

#include "trees/GridGeoTree.h"
#include "trees/GridIndustryTree.h"
#include "trees/GridValueTree.h"

std::optional<ui::TreeLoader> GridTreeLoader(const GridTreeSource& source) {
    const QString table = source.stubTable.toUpper();
    if (table == u"DD_GEOREF") {
        return GridGeoLoader(source);
    }
    if (table == u"DD_VALIDVAL" || table == u"DD_FOOTNOTES") {
        return GridValueLoader(source);
    }
    if (ListsIndustries(table)) {
        return GridIndustryLoader(source);
    }
    return std::nullopt;
}

bool ListsIndustries(const QString& stubTable) {
    // Letter case is ignored, so callers need not upper-case the name.
    return stubTable.compare(u"DD_NAICS2002", Qt::CaseInsensitive) == 0 ||
           stubTable.compare(u"DD_NAICS1997", Qt::CaseInsensitive) == 0;
}
