#pragma once

#include <QString>
#include <QStringList>
#include <span>

// GEO_ID codes: a 7-character summary-level prefix ("05000US" county) followed by the area's
// digits. One table ties each level's prefix to its geography type, the keywords that name
// it and the level number from which the trees build their group keys.
struct GeoLevel {
    const char* prefix;    // "05000US"
    const char* geoType;   // "03"; "08','09" for both statistical-area types; "" for none
    QStringList keywords;  // words accepted in place of the prefix ("COUNTY")
    int levelNumber;       // 3; 89 for the two statistical-area types together
};

// Every level, the four Puerto Rico group prefixes last (they have no geography type).
std::span<const GeoLevel> GeoLevels();

// The prefix of a tree level number ("05000US" for 3); empty for an unknown number.
QString GeoLevelPrefix(int levelNumber);

// Group key of a tree: the prefix of level n followed by code from its 8th character on;
// a level without a prefix gives those digits alone.
QString GeoGroupKey(int levelNumber, const QString& code);

// Geography type -> prefix, and prefix or keyword -> geography type; "" for anything else.
// code is cut to its first 7 characters in place, so a whole GEO_ID gives its level's type.
// Comparisons are exact and case-sensitive.
QString GeoTypeToGeoPrefix(QString& code);

// The single geography-type codes behind a type text: {"08", "09"} for "08','09", the text
// itself otherwise. Callers build their IN lists from these, each code quoted on its own.
QStringList GeoTypeCodes(const QString& geoType);

// Postal abbreviation of a two-digit state code ("69" -> "NMI"); "XX" for anything else.
QString StateAbbrev(const QString& stateCode);
