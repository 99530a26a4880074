#pragma once

#include <QString>
#include <vector>

// Geographic areas of the disc: the nation, regions, every state, island area and offshore area,
// and for a few states their counties, places, metropolitan areas and ZIP codes.
namespace sample {

struct Area {
    QString geoId;
    QString geoType;  // "01" to "14"
    QString st, county, msa, csa;
    QString title1;   // full name, shown in grid cells
    QString title2;   // name alone
    QString title3;   // name in tree nodes
    QString textDef;  // document key of the area's description page, or empty
    QString mapDef;   // base name of the area's PDF map, or empty
    qint64 pop2002 = 0;
    qint64 pop1997 = 0;
    bool treeGroup = false;  // only titles a group of the trees: never an area of data rows
};

// Every area, ordered by GEO_ID.
const std::vector<Area>& areas();

// The areas of one geography type, in GEO_ID order.
std::vector<const Area*> areasOfType(const QString& geoType);

// Geography types and their texts ("01" "United States" ...).
const std::vector<std::pair<QString, QString>>& geoTypeTitles();

// The state's postal abbreviation, or "XX".
QString stateAbbrev(const QString& st);

}  // namespace sample
