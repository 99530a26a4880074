/*
 * Maps between GEO_ID summary-level prefixes, geography-type codes, keywords and tree level
 * numbers, and from state codes to postal abbreviations. Every lookup scans its table from the top
 * and takes the first match, so order decides ties. One level carries the combined type "08','09".
 * The prefix search skips it, the reverse search can return it, and GeoTypeCodes splits it back
 * into single codes.
 */
#include "core/GeoCodes.h"

#include <array>

#include "core/CatalogueCodes.h"

namespace {

// The table is built once, on the first call, and lives for the rest of the run. Every function
// here reads this one instance.
const std::array<GeoLevel, 18>& levelTable() {
    static const std::array<GeoLevel, 18> table{{
        {"01000US", "01", {QStringLiteral("US")}, 1},
        {"04000US", "02", {QStringLiteral("ST"), QStringLiteral("04000IA")}, 2},
        {"05000US", "03", {QStringLiteral("COUNTY")}, 3},
        {"17000US", "04", {QStringLiteral("CONSCIT")}, 4},
        {"E6000US", "05", {QStringLiteral("PLACE")}, 5},
        {"E6500US", "06", {}, 6},
        {"33000US", "07", {QStringLiteral("CSA")}, 7},
        {"32000US", "08", {QStringLiteral("MESA")}, 8},
        {"31000US", "09", {QStringLiteral("MISA")}, 9},
        {"31400US", "10", {QStringLiteral("MD"), QStringLiteral("METRODI")}, 10},
        {"02000US", "12", {QStringLiteral("REGION")}, 12},
        {"E2000US", "13", {}, 13},
        {"86000US", "14", {}, 14},
        {"30000US", "08','09", {QStringLiteral("MSA")}, 89},
        {"73000US", "", {}, 17},
        {"72000US", "", {}, 18},
        {"71000US", "", {}, 19},
        {"71400US", "", {}, 110},
    }};
    return table;
}

// The combined type of "30000US" is a fragment meant to stand between the quotes of an IN
// list; it is never a single code.
const QString kBothStatAreaTypes = QStringLiteral("08','09");

struct StateEntry {
    const char* code;
    const char* abbrev;
};

constexpr StateEntry kStates[] = {
    {"01", "AL"}, {"02", "AK"},      {"04", "AZ"},     {"05", "AR"},        {"06", "CA"},
    {"08", "CO"}, {"09", "CT"},      {"10", "DE"},     {"11", "DC"},        {"12", "FL"},
    {"13", "GA"}, {"15", "HI"},      {"16", "ID"},     {"17", "IL"},        {"18", "IN"},
    {"19", "IA"}, {"20", "KS"},      {"21", "KY"},     {"22", "LA"},        {"23", "ME"},
    {"24", "MD"}, {"25", "MA"},      {"26", "MI"},     {"27", "MN"},        {"28", "MS"},
    {"29", "MO"}, {"30", "MT"},      {"31", "NE"},     {"32", "NV"},        {"33", "NH"},
    {"34", "NJ"}, {"35", "NM"},      {"36", "NY"},     {"37", "NC"},        {"38", "ND"},
    {"39", "OH"}, {"40", "OK"},      {"41", "OR"},     {"42", "PA"},        {"44", "RI"},
    {"45", "SC"}, {"46", "SD"},      {"47", "TN"},     {"48", "TX"},        {"49", "UT"},
    {"50", "VT"}, {"51", "VA"},      {"53", "WA"},     {"54", "WV"},        {"55", "WI"},
    {"56", "WY"}, {"60", "AS"},      {"66", "GU"},     {"69", "NMI"},       {"72", "PR"},
    {"78", "VI"}, {"80", "Mine OA"}, {"81", "Atl OA"}, {"82", "Mexico OA"}, {"83", "Pacific OA"},
};

}  // namespace

std::span<const GeoLevel> GeoLevels() {
    return levelTable();
}

// Example: 3 gives "05000US". 11 is in no row and gives an empty text.
QString GeoLevelPrefix(int levelNumber) {
    for (const GeoLevel& level : levelTable()) {
        if (level.levelNumber == levelNumber) {
            return QLatin1String(level.prefix);
        }
    }
    return {};
}

// Example: level 3 and "05000US01001" give "05000US" + "01001". An unknown level gives "01001"
// alone, and a code of 7 characters or fewer gives the prefix alone.
QString GeoGroupKey(int levelNumber, const QString& code) {
    return GeoLevelPrefix(levelNumber) + code.mid(7);
}

// Example: "05000US01001" is cut to "05000US". That matches no type, so the second pass matches it
// as level 3's prefix and returns "03". Input "03" matches a type in the first pass and returns
// "05000US".
QString GeoTypeToGeoPrefix(QString& code) {
    if (code.size() > 7) {
        code.truncate(7);
    }
    for (const GeoLevel& level : levelTable()) {
        const QLatin1String type(level.geoType);
        if (!type.isEmpty() && type != kBothStatAreaTypes && code == type) {
            return QLatin1String(level.prefix);
        }
    }
    // Levels without a type are skipped, so their prefixes give "". "30000US" or "MSA" give the
    // combined "08','09", since only the first pass excludes it.
    for (const GeoLevel& level : levelTable()) {
        const QLatin1String type(level.geoType);
        if (type.isEmpty()) {
            continue;
        }
        if (code == QLatin1String(level.prefix) || level.keywords.contains(code)) {
            return type;
        }
    }
    return {};
}

QStringList GeoTypeCodes(const QString& geoType) {
    if (geoType == kBothStatAreaTypes) {
        return {QStringLiteral("08"), QStringLiteral("09")};
    }
    return {geoType};
}

// Example: "06" gives "CA". Both a code absent from the table and an empty text give "XX".
QString StateAbbrev(const QString& stateCode) {
    for (const StateEntry& s : kStates) {
        if (stateCode == QLatin1String(s.code)) {
            return QLatin1String(s.abbrev);
        }
    }
    return QStringLiteral("XX");
}
