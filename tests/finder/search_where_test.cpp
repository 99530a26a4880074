/*
 * Checks how BuildSearchWhere turns a FinderCriteria into the SQL condition it stores in SQLWhere,
 * and checks the helpers that split and join quoted lists and cut an availability text into parts.
 * The first test compares exact condition texts from a table of cases, each a lambda applied to
 * default criteria. The last test runs the built conditions against the sample catalogue's file
 * table and compares the short file names returned. Fields a case does not set keep their
 * defaults, so each expected text shows only the terms those few fields produce.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "core/CatalogueCodes.h"
#include "core/DictQuery.h"
#include "finder/Availability.h"
#include "finder/FinderSql.h"
#include "support/QStringPrinter.h"
#include "support/SampleDisc.h"

namespace {

// One row of the condition table: a name printed on failure, a setter applied to default criteria,
// and the exact text SQLWhere must hold afterwards, leading blank included.
struct Case {
    const char* name;
    std::function<void(FinderCriteria&)> set;
    const char* condition;
};

// Industry criteria with a raw, unquoted sector ("31", "__" or empty) and the NAICS2002 file name,
// which the expected conditions show as naicsver = 'NAICS2002'.
FinderCriteria industry(const char* code, const char* sector) {
    FinderCriteria c;
    c.IndCode = QString::fromLatin1(code);
    // With this flag set, the expected conditions take the naicsver and naicsN form. The product
    // cases leave it at its default and set NaicsLevel, and they get the prodN form instead.
    c.IndProdFlag = -1;
    c.ChosenSector = QString::fromLatin1(sector);
    c.NaicsFileName = QStringLiteral("NAICS2002");
    return c;
}

// A value of a construction list, as the chooser leaves it.
FinderCriteria construction(const char* code, const char* list) {
    // Sector 23 is fixed here, and the list name goes in NaicsFldName. The condition then matches
    // that name against rtype, xtab1 and xtab2, and the code's length picks no naicsN level: code
    // "10" gives no naics2 term.
    FinderCriteria c = industry(code, "23");
    c.NaicsFileName = QStringLiteral("VALIDVAL");
    c.NaicsFldName = QString::fromLatin1(list);
    return c;
}

}  // namespace

// Criteria in, condition out: the terms, their order and joining, and the forms that keep the
// condition valid SQL whatever the criteria hold.
TEST(SearchWhere, ConditionOfCriteria) {
    // The expected texts show the joining rule: terms join with " and ". When no geography term
    // comes first, the first remaining term keeps a leading blank, as " naicsver = ..." in "sector
    // span" shows. An empty string means no term at all.
    const Case cases[] = {
        {"nothing", [](FinderCriteria&) {}, ""},
        {"nation", [](FinderCriteria& c) { c.GeoCode = "01000US"; }, "(usflag=-1)"},
        {"bare state prefix", [](FinderCriteria& c) { c.GeoCode = "04000US"; }, "(stflag=-1)"},
        {"state 06", [](FinderCriteria& c) { c.GeoCode = "04000US06"; }, "(stflag=-1)"},
        {"offshore 85", [](FinderCriteria& c) { c.GeoCode = "04000US85"; }, "(offflag=-1)"},
        {"offshore 90", [](FinderCriteria& c) { c.GeoCode = "04000US90"; }, "(offflag=-1)"},
        {"above 90", [](FinderCriteria& c) { c.GeoCode = "04000US95"; }, "(cenregion=-1)"},
        {"region", [](FinderCriteria& c) { c.GeoCode = "02000US1"; }, "(cenregion=-1)"},
        {"commercial region", [](FinderCriteria& c) { c.GeoCode = "E2000US72001"; },
         "(comregion=-1)"},
        {"place in county", [](FinderCriteria& c) { c.GeoCode = "E6500US06001"; },
         "(placeflag=-1)"},
        {"ZIP", [](FinderCriteria& c) { c.GeoCode = "86000US10001"; }, "(zipflag=-1)"},
        {"consolidated city has no term, history alone keeps its blank",
         [](FinderCriteria& c) {
             // This geography prefix yields no term, so the history term stands alone with its
             // leading blank.
             c.GeoCode = "17000US0903";
             c.HistFlag = -1;
         },
         " (yrhist=-1)"},
        {"Puerto Rico metro prefix has no term",
         [](FinderCriteria& c) { c.GeoCode = "72000US10380"; }, ""},
        {"state, six-digit industry, history",
         [](FinderCriteria& c) {
             // industry() replaces the whole criteria, so it must come before GeoCode and HistFlag
             // are set; set after them, it would wipe them.
             c = industry("311111", "31");
             c.GeoCode = "04000US06";
             c.HistFlag = -1;
         },
         "(stflag=-1) and naicsver = 'NAICS2002' and (sector in ('31', '00') and naics6=-1) and "
         "(yrhist=-1)"},
        {"sector span", [](FinderCriteria& c) { c = industry("31-33", "31"); },
         " naicsver = 'NAICS2002' and (sector in ('31', '00') and naics2=-1)"},
        {"retail 45 looks in 44", [](FinderCriteria& c) { c = industry("4521", "45"); },
         " naicsver = 'NAICS2002' and (sector in ('44', '00') and naics4=-1)"},
        {"any sector", [](FinderCriteria& c) { c = industry("4231", "__"); },
         " naicsver = 'NAICS2002' and (naics4=-1)"},
        {"no sector known: no empty sector test",
         [](FinderCriteria& c) { c = industry("42311", ""); },
         " naicsver = 'NAICS2002' and (naics5=-1)"},
        {"eight digits", [](FinderCriteria& c) { c = industry("31111101", "31"); },
         " naicsver = 'NAICS2002' and (sector in ('31', '00') and naics8=-1)"},
        {"code too long: no industry term, no dangling and",
         [](FinderCriteria& c) {
             // A nine-character code yields no industry term, naicsver included, and the geography
             // term stands with no trailing " and".
             c = industry("311111011", "31");
             c.GeoCode = "01000US";
         },
         "(usflag=-1)"},
        {"one-character code: no industry term",
         [](FinderCriteria& c) {
             // A one-character code also yields no industry term, so history again keeps the
             // leading blank.
             c = industry("3", "31");
             c.HistFlag = -1;
         },
         " (yrhist=-1)"},
        {"version from data is quoted",
         [](FinderCriteria& c) {
             c = industry("42", "42");
             // Single quotes in the file name are doubled, so "X' or 'a'='a" stays inside one
             // literal: 'X'' or ''a''=''a'.
             c.NaicsFileName = "X' or 'a'='a";
         },
         " naicsver = 'X'' or ''a''=''a' and (sector in ('42', '00') and naics2=-1)"},
        {"product level 5",
         [](FinderCriteria& c) {
             // In the product cases ChosenSector is an already-quoted list. One item gives sector
             // = '31'; several give sector in ('31', '42') with ", " between the items.
             c.IndCode = "3111101";
             c.NaicsLevel = 5;
             c.ChosenSector = "'31'";
         },
         " (sector = '31' and prod5=-1)"},
        {"product level 4 reads as 5",
         [](FinderCriteria& c) {
             c.IndCode = "3111";
             // Level 4 is written as prod5, the same as level 5. The catalogue run below finds a
             // level-4 product in the file filed at level 5.
             c.NaicsLevel = 4;
             c.ChosenSector = "'31'";
         },
         " (sector = '31' and prod5=-1)"},
        {"product in two sectors",
         [](FinderCriteria& c) {
             c.IndCode = "311110";
             c.NaicsLevel = 6;
             c.ChosenSector = "'31','42'";
         },
         " (sector in ('31', '42') and prod6=-1)"},
        {"product level 8",
         [](FinderCriteria& c) {
             c.IndCode = "31111011";
             c.NaicsLevel = 8;
             c.ChosenSector = "'31'";
         },
         " (sector = '31' and prod8=-1)"},
        {"product without sectors: the level alone",
         [](FinderCriteria& c) {
             c.IndCode = "311110";
             c.NaicsLevel = 6;
             // With an empty sector list the sector test is dropped and only the prodN term
             // remains.
             c.ChosenSector = "";
         },
         " (prod6=-1)"},
        {"product level 3: no term",
         [](FinderCriteria& c) {
             c.IndCode = "311";
             // Level 3 has no prodN column in these cases, so no term is written at all.
             c.NaicsLevel = 3;
             c.ChosenSector = "'31'";
         },
         ""},
        {"construction value: its list, not its length",
         [](FinderCriteria& c) { c = construction("10", "CONTYPE"); },
         " naicsver = 'VALIDVAL' and (sector in ('23', '00') and ((rtype = 'CONTYPE') or (xtab1 = "
         "'CONTYPE') or (xtab2 = 'CONTYPE')))"},
        {"other dimension", [](FinderCriteria& c) { c.dataType = "OPTAX"; },
         " ((rtype = 'OPTAX') or (xtab1 = 'OPTAX') or (xtab2 = 'OPTAX'))"},
        {"other dimension with a quote", [](FinderCriteria& c) { c.dataType = "O'X"; },
         " ((rtype = 'O''X') or (xtab1 = 'O''X') or (xtab2 = 'O''X'))"},
    };
    // Each case starts from fresh default criteria, so no field carries over from the case before.
    for (const Case& test : cases) {
        FinderCriteria c;
        test.set(c);
        // Seeding SQLWhere with text proves BuildSearchWhere replaces it: the "nothing" case must
        // come out empty, not "stale".
        c.SQLWhere = QStringLiteral("stale");
        BuildSearchWhere(c);
        EXPECT_EQ(c.SQLWhere, QString::fromLatin1(test.condition)) << test.name;
    }
}

TEST(SearchWhere, QuotedLists) {
    // QuotedListItems splits on commas, drops the quotes and any blanks around items, and turns a
    // doubled quote back into one. QuotedList does the reverse, with no blank after each comma.
    EXPECT_EQ(QuotedListItems("'VL','PL'"), (QStringList{"VL", "PL"}));
    EXPECT_EQ(QuotedListItems(" 'VL' , 'O''B'"), (QStringList{"VL", "O'B"}));
    EXPECT_EQ(QuotedListItems(""), QStringList());
    EXPECT_EQ(QuotedList({"VL", "O'B"}), "'VL','O''B'");
}

TEST(SearchWhere, AvailabilityCut) {
    // "313'VL','ZQ'!" reads as level 3, programmes 'VL','ZQ' and industry sector "31". The product
    // form "006'VL'!'31','42'" reads as level 6 with the sectors after the '!'.
    const AvailabilityParts industry = CutAvailability("313'VL','ZQ'!");
    EXPECT_EQ(industry.level, 3);
    EXPECT_EQ(industry.programmes, "'VL','ZQ'");
    EXPECT_EQ(industry.industrySector, "31");
    const AvailabilityParts product = CutAvailability("006'VL'!'31','42'");
    EXPECT_EQ(product.level, 6);
    EXPECT_EQ(product.productSectors, "'31','42'");
    // With no '!' the level reads 0 and productSectors holds the whole input unchanged, while
    // programmes still gets the quoted part.
    const AvailabilityParts missing = CutAvailability("000'XX'");
    EXPECT_EQ(missing.level, 0);
    EXPECT_EQ(missing.programmes, "'XX'");
    EXPECT_EQ(missing.productSectors, "000'XX'");
}

// The conditions run against the sample catalogue: the files each one lets through.
TEST(SearchWhere, FilesOfTheSampleCatalogue) {
    SampleDisc disc;
    disc.start();
    auto filesOf = [](const FinderCriteria& c) {
        QStringList names;
        QString sql = QStringLiteral("select cshrtname from DD_CDQPXFILE");
        // Trimming drops the leading blank the builder leaves. An empty condition adds no where
        // clause, so every file comes back.
        if (!c.SQLWhere.trimmed().isEmpty()) {
            sql += QStringLiteral(" where ") + c.SQLWhere.trimmed();
        }
        // Ordering by short name keeps the list comparable with the expected lists, which are
        // written in that order.
        ForEachRow(ddConnections().gConnDDCDQpxFile, sql + QStringLiteral(" order by cshrtname"),
                   [&](const DictRow& row) { names << TextOf(row(QStringLiteral("cshrtname"))); });
        return names;
    };
    // An empty files list does not mean no file. It means the condition must let every file
    // through, the same as default criteria.
    struct Run {
        const char* name;
        std::function<void(FinderCriteria&)> set;
        QStringList files;
    };
    // "VAL%" expects an empty list: a pattern must filter nothing and return the whole catalogue.
    const Run runs[] = {
        {"data item, any letter case",
         [](FinderCriteria& c) { c.DataItem = "valcon"; },
         {"VL0223A1", "VL0223E1", "VL0223K1", "VL0223R1"}},
        {"a pattern is no data item", [](FinderCriteria& c) { c.DataItem = "VAL%"; }, {}},
        {"other dimension",
         [](FinderCriteria& c) { c.dataType = "RACE_GROUP"; },
         {"KS0200A1", "KS0200M1"}},
        {"other dimension in the second cross-tabulation",
         [](FinderCriteria& c) { c.dataType = "EMPSZES"; },
         {"VL0223E1", "VL0231I1"}},
        {"history", [](FinderCriteria& c) { c.HistFlag = -1; }, {"VL0244H1"}},
        {"offshore area, not a state",
         [](FinderCriteria& c) { c.GeoCode = "04000US82"; },
         {"VL0200F1"}},
        {"industry of seven digits",
         [](FinderCriteria& c) { c = industry("3118111", "31"); },
         {"VL0231D1"}},
        {"industry of eight digits",
         [](FinderCriteria& c) { c = industry("31181112", "31"); },
         {"VL0231D1"}},
        {"product of level 8",
         [](FinderCriteria& c) {
             c.IndCode = "31111131";
             c.NaicsLevel = 8;
             c.ChosenSector = "'31'";
         },
         {"VL0231P1"}},
        {"product of level 4, filed with level 5",
         [](FinderCriteria& c) {
             // A level-4 product is found in the file filed at level 5, through the prod5 term the
             // table above expects.
             c.IndCode = "3118";
             c.NaicsLevel = 4;
             c.ChosenSector = "'31'";
         },
         {"VL0231P1"}},
        {"industry of the 1997 edition",
         [](FinderCriteria& c) {
             // Overriding the file name after industry() changes only the naicsver value, so only
             // the file of that edition matches.
             c = industry("3111", "31");
             c.NaicsFileName = "NAICS1997";
         },
         {"VL0231N1"}},
        {"construction kind of business",
         [](FinderCriteria& c) { c = construction("1100", "CONKB"); },
         {"VL0223E1", "VL0223K1"}},
        {"two-character type of construction",
         [](FinderCriteria& c) { c = construction("10", "CONTYPE"); },
         {"VL0223E1", "VL0223K1"}},
        {"metropolitan divisions",
         [](FinderCriteria& c) { c.GeoCode = "31400US3562035614"; },
         {"VL0200W1", "VL0231A1"}},
    };
    for (const Run& run : runs) {
        FinderCriteria c;
        run.set(c);
        BuildSearchWhere(c);
        QStringList got = filesOf(c);
        // The unfiltered query of default criteria stands in for "every file".
        if (run.files.isEmpty()) {
            FinderCriteria none;
            EXPECT_EQ(got, filesOf(none)) << run.name;
        } else {
            EXPECT_EQ(got, run.files) << run.name;
        }
    }
}
