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
    if (table == u"DD_NAICS2002" || table == u"DD_NAICS1997") {
        return GridIndustryLoader(source);
    }
    return std::nullopt;
}
