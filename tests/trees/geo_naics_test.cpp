/*
 * Table-driven tests of the geography helpers: building a child code, the SQL that lists a node's
 * children, the search-level and nationwide captions, and reading those back from nodes. Each loop
 * prints the inputs of a failing row. The SQL cases compare the whole statement, so any change in
 * spacing or quoting fails too. Unsupported prefixes must raise InvalidArgument.
 */
#include <gtest/gtest.h>

#include "platform/base/AppError.h"
#include "platform/ui/tree/OnDemandTreeModel.h"
#include "support/ErrorOf.h"
#include "trees/GeoNaics.h"

// Each row is an input code, a number and the code MakeGeoCode must return. The empty code with 1
// shows that an empty input still yields a code.
TEST(GeoNaics, MakeGeoCodeJoinsPrefixAndTail) {
    struct Case {
        const char* code;
        int n;
        const char* expected;
    };
    for (const Case& c : std::initializer_list<Case>{{"01000US", 2, "04000US"},
                                                     {"04000US60", 3, "05000US60"},
                                                     {"04000US72", 11, "72"},
                                                     {"04000US72", 89, "72"},
                                                     {"04000US72", 110, "71400US72"},
                                                     {"", 1, "01000US"},
                                                     {"05000US06001", 6, "E6500US06001"}}) {
        EXPECT_EQ(MakeGeoCode(QLatin1String(c.code), c.n), QLatin1String(c.expected))
            << c.code << " " << c.n;
    }
}

TEST(GeoNaics, ChildQueryConditionByPrefixAndLevel) {
    struct Case {
        const char* code;
        int level;
        const char* condition;
    };
    // Each row gives only the condition; the loop wraps it in the fixed select and order by the
    // function produces. The spacing around = differs from row to row (geotype ='06', geotype=
    // '12'), and those texts are expected exactly as they stand.
    for (const Case& c : std::initializer_list<Case>{
             {"04000US", 3, "geotype = '02' and ST <= '56'"},
             {"05000US06", 5, "geotype = '03' and st = '06'"},
             {"05000US78010", 5, "geotype = '05' and st = '78' and county = '010'"},
             {"05000US41980", 7, "geotype = '03' and msa = '41980' and st = '72'"},
             {"05000US19100", 8, "geotype = '03' and msa = '19100'"},
             {"E6500US06001", 7, "geotype ='06' and st = '06' and county = '001'"},
             {"32000US206", 6, "geotype = '08' and csa = '206'"},
             {"72000US490", 7, "geotype = '08' and csa = '490' and st = '72'"},
             {"02000US", 3, "geotype= '12'"},
             {"E2000US72", 4, "geotype = '13' and st = '72'"},
         }) {
        EXPECT_EQ(GetGeoPickChildSQL(QLatin1String(c.code), c.level),
                  QStringLiteral("Select distinct Geo_ID, title3 from DD_GEOREF where ") +
                      QLatin1String(c.condition) + QStringLiteral(" order by Geo_ID, title3"))
            << c.code << " " << c.level;
    }
    // A code's digits never leave their quotes.
    EXPECT_EQ(GetGeoPickChildSQL(QStringLiteral("E6000US0'"), 4),
              "Select distinct Geo_ID, title3 from DD_GEOREF where geotype = '05' and st = '0'''"
              " order by Geo_ID, title3");
    // No tree asks for these; they are refused rather than run without a condition.
    EXPECT_EQ(errorOf([] { GetGeoPickChildSQL(QStringLiteral("86000US"), 4); }),
              err::InvalidArgument);
    EXPECT_EQ(errorOf([] { GetGeoPickChildSQL(QStringLiteral("33000US"), 6); }),
              err::InvalidArgument);
}

TEST(GeoNaics, SearchGroupsAndNationwideCaptions) {
    // A level with a name maps to its caption; a level without one gives an empty text, not an
    // error.
    EXPECT_EQ(GeoSearchLevelName("2"), "States");
    EXPECT_EQ(GeoSearchLevelName("6"), "Metropolitan Areas and Components");
    EXPECT_EQ(GeoSearchLevelName("8"), "");
    EXPECT_EQ(NationwideCaption("6"), "All Metropolitan Areas Nationwide");
    EXPECT_EQ(NationwideCaption("5"), "");
}

TEST(GeoNaics, NodeConvertersIgnoreLetterCase) {
    // Nodes are added to a model that has no loader. The arguments are the parent's key (empty for
    // the top level), the node's key and its caption.
    ui::OnDemandTreeModel model;
    ui::TreeNode& us = model.addChild({}, QStringLiteral("us"), QStringLiteral("United States"));
    us.setCode(QStringLiteral("01000US"));
    ui::TreeNode& all =
        model.addChild(QStringLiteral("us"), {}, QStringLiteral("all states nationwide"));
    ui::TreeNode& places = model.addChild({}, {}, QStringLiteral("places"));
    // The captions are lower case but still convert, because the converters ignore letter case. A
    // node whose caption is not a nationwide or search caption gives an empty text.
    EXPECT_EQ(NationwideGeoCode(all), "04000US");
    EXPECT_EQ(NationwideGeoCode(us), "");
    EXPECT_EQ(GeoSearchLevelNo(places), "5");
    EXPECT_EQ(GeoSearchLevelNo(us), "");
}
