/*
 * Checks the geography code tables. GeoTypeToGeoPrefix converts between two-digit geo types and
 * GEO_ID prefixes in both directions, taking its argument by reference and sometimes shortening
 * it. GeoLevelPrefix and GeoGroupKey work from level numbers, GeoTypeCodes splits a combined type,
 * and StateAbbrev maps two-character codes to abbreviations.
 */
#include <gtest/gtest.h>

#include "core/GeoCodes.h"

namespace {

struct PrefixCase {
    const char* in;
    const char* out;
    const char* codeAfter;  // what the caller's variable holds afterwards
};

}  // namespace

TEST(GeoCodes, GeoTypeToGeoPrefixBothWays) {
    // A two-digit type gives its prefix, and a prefix, a whole GEO_ID or some names give the type.
    // Input longer than seven characters is cut to seven in the caller's variable (CONSCITY
    // becomes CONSCIT, 05000US01001 becomes 05000US). Names are case sensitive, so "st" gives
    // nothing. MSA and 30000US give the combined 08','09, and unmatched input gives an empty
    // string.
    const PrefixCase cases[] = {
        {"01", "01000US", "01"},
        {"02", "04000US", "02"},
        {"06", "E6500US", "06"},
        {"10", "31400US", "10"},
        {"14", "86000US", "14"},
        {"E6500US", "06", "E6500US"},
        {"05000US01001", "03", "05000US"},  // a whole GEO_ID gives its level
        {"04000IA", "02", "04000IA"},
        {"ST", "02", "ST"},
        {"st", "", "st"},
        {"US", "01", "US"},
        {"CONSCITY", "04", "CONSCIT"},
        {"MSA", "08','09", "MSA"},
        {"30000US", "08','09", "30000US"},
        {"MESA", "08", "MESA"},
        {"MISA", "09", "MISA"},
        {"METRODIV", "10", "METRODI"},
        {"MD", "10", "MD"},
        {"REGION", "12", "REGION"},
        {"E2000US", "13", "E2000US"},
        {"11", "", "11"},
        {"15", "", "15"},
        {"71000US", "", "71000US"},  // Puerto Rico groups have no type
        {"", "", ""},
    };
    for (const auto& c : cases) {
        QString code = QString::fromLatin1(c.in);
        EXPECT_EQ(GeoTypeToGeoPrefix(code), QLatin1String(c.out)) << c.in;
        EXPECT_EQ(code, QLatin1String(c.codeAfter)) << c.in;
    }
}

// For every level with a type, the prefix maps back to that type, and two-character types map
// forward to the prefix. Combined types are checked only from the prefix side.
TEST(GeoCodes, EveryTypeRoundTripsThroughItsPrefix) {
    for (const GeoLevel& level : GeoLevels()) {
        QString type = QLatin1String(level.geoType);
        if (type.isEmpty()) {
            continue;
        }
        QString prefix = QLatin1String(level.prefix);
        EXPECT_EQ(GeoTypeToGeoPrefix(prefix), type) << level.prefix;
        if (type.size() == 2) {
            EXPECT_EQ(GeoTypeToGeoPrefix(type), QLatin1String(level.prefix));
        }
    }
}

// Level 3 gives its prefix followed by the last two characters of the code, so 04000US06 becomes
// 05000US06. Level 11 has no prefix, so only those two characters remain.
TEST(GeoCodes, LevelNumbersAndGroupKeys) {
    EXPECT_EQ(GeoLevelPrefix(3), "05000US");
    EXPECT_EQ(GeoLevelPrefix(89), "30000US");
    EXPECT_EQ(GeoLevelPrefix(110), "71400US");
    EXPECT_EQ(GeoLevelPrefix(11), "");
    EXPECT_EQ(GeoGroupKey(3, QStringLiteral("04000US06")), "05000US06");
    EXPECT_EQ(GeoGroupKey(11, QStringLiteral("04000US06")), "06");
}

TEST(GeoCodes, CombinedTypeIsBuiltFromItsCodes) {
    // The combined type is split at its quote-comma-quote separators.
    EXPECT_EQ(GeoTypeCodes(QStringLiteral("08','09")), (QStringList{"08", "09"}));
    EXPECT_EQ(GeoTypeCodes(QStringLiteral("03")), (QStringList{"03"}));
}

TEST(GeoCodes, StateAbbreviations) {
    // Only an exact two-character code found in the table maps. "3", "01 " with a trailing space,
    // the empty string, 99 and 03 all give XX.
    const std::pair<const char*, const char*> cases[] = {
        {"01", "AL"}, {"11", "DC"},  {"56", "WY"},      {"60", "AS"},         {"69", "NMI"},
        {"72", "PR"}, {"78", "VI"},  {"80", "Mine OA"}, {"83", "Pacific OA"}, {"03", "XX"},
        {"3", "XX"},  {"01 ", "XX"}, {"", "XX"},        {"99", "XX"},
    };
    for (const auto& [code, abbrev] : cases) {
        EXPECT_EQ(StateAbbrev(QLatin1String(code)), QLatin1String(abbrev)) << code;
    }
}
