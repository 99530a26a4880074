/*
 * Tests the loaders that fill the lookup caches from dictionary tables, plus the pure helpers they
 * use for populations, symbol keys, sector conditions and code availability. Each Loaders test
 * writes its own tables with replaceTable, opens the dictionary connections, calls one loader, and
 * checks lookups() together with any message boxes recorded by ScriptedDialogs. The fixture clears
 * the caches before and after each test, so no test sees another test's entries. Several cases
 * pass SQL text as a name or value and expect an error or an empty result instead of a changed
 * query.
 */
#include <gtest/gtest.h>

#include "core/CodeAvailability.h"
#include "core/DictFixture.h"
#include "core/HashMod.h"
#include "core/SymbolArrays.h"
#include "platform/base/AppError.h"
#include "platform/db/jet/JetBuilder.h"
#include "support/ErrorOf.h"
#include "support/ScriptedDialogs.h"

namespace {

// The 18 sector flag columns, optionally without construction (the product table).
QString flagColumns(bool withConstruction = true) {
    // Builds one yes/no column per sector code. The full list has 18 columns, and leaving out "23"
    // gives 17, e.g. "SECTOR21 yesno default 0, SECTOR22 yesno default 0, ...".
    QStringList cols;
    for (const char* s : {"21", "22", "23", "31", "42", "44", "48", "51", "52", "53", "54", "55",
                          "56", "61", "62", "71", "72", "81"}) {
        if (withConstruction || QLatin1String(s) != QLatin1String("23")) {
            cols << QStringLiteral("SECTOR%1 yesno default 0").arg(QLatin1String(s));
        }
    }
    return cols.join(QStringLiteral(", "));
}

// Returns the create statement followed by count inserts. Symbols are zero-padded to two digits,
// so symbolRows(53) yields s00 to s52, and text order matches numeric order for fewer than 100
// rows.
QStringList symbolRows(int count) {
    QStringList rows{"create table DD_SYMBOLS (symbol text, lscname text)"};
    for (int i = 0; i < count; ++i) {
        // Symbols sort as they are numbered: "s00", "s01" ...
        rows << QStringLiteral("insert into DD_SYMBOLS values ('s%1', 'meaning %1')")
                    .arg(i, 2, 10, QLatin1Char('0'));
    }
    return rows;
}

class Loaders : public dictfixture::DictFolder {
  protected:
    // The parent's SetUp runs first so the dictionary folder exists; the caches are then emptied.
    // TearDown empties them again before the parent cleans up.
    void SetUp() override {
        DictFolder::SetUp();
        NewLookupCaches();
    }
    void TearDown() override {
        NewLookupCaches();
        DictFolder::TearDown();
    }
};

}  // namespace

TEST_F(Loaders, SymbolArraysHoldAtMost53AndAreClearedBeforeAReload) {
    ScriptedDialogs dialogs;
    // 53 rows is exactly the capacity, so this load shows no box and fills indexes 0 to 52.
    replaceTable("DD_SYMBOLS", symbolRows(53));
    OpenDDConnections();
    LoadSymbolArrays();
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(lookups().gSymbols[0], "s00");
    EXPECT_EQ(lookups().gSymbols[52], "s52");
    EXPECT_EQ(lookups().gSymbolTexts[52], "meaning 52");
    CloseDDConnections();

    replaceTable("DD_SYMBOLS", symbolRows(54));
    OpenDDConnections();
    // The 54-row table overflows by one, and the single box this produces is scripted to be
    // answered OK.
    dialogs.expectMsgBox(ui::Answer::OK);
    LoadSymbolArrays();
    ASSERT_EQ(dialogs.shown().size(), 1u) << "the extra row is reported once";
    EXPECT_EQ(lookups().gSymbols[52], "s52") << "the first 53 are kept";
    CloseDDConnections();

    // A shorter table after a change of drive leaves nothing of the earlier one.
    replaceTable("DD_SYMBOLS", symbolRows(20));
    OpenDDConnections();
    LoadSymbolArrays();
    EXPECT_EQ(lookups().gSymbols[19], "s19");
    EXPECT_EQ(lookups().gSymbols[20], "");
    EXPECT_EQ(lookups().gSymbolTexts[52], "");
    // The count is still 1, so only the overflow produced a box.
    EXPECT_EQ(dialogs.shown().size(), 1u);
}

// A dictionary table in a Jet file is read through the same path as one of ours.
TEST_F(Loaders, SymbolsFromAJetTable) {
    using namespace jettest;
    // Builds a Jet-format file with a one-character symbol column and a 255-character text column,
    // then overwrites the fixture's DD_SYMBOLS file with it.
    jettest::JetBuilder jet;
    jet.tableName = "DD_SYMBOLS";
    QFile f(file("DD_SYMBOLS"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(jet.build({{jt::Text, "symbol", 1}, {jt::Text, "lscname", 255}},
                      {{"D", QByteArray("Withheld \x96 disclosure")}, {"S", "Suppressed"}}));
    f.close();
    ScriptedDialogs dialogs;
    OpenDDConnections();
    LoadSymbolArrays();
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(lookups().gSymbols[0], "D");
    // The raw byte in the Jet text is expected back as U+2013. Jet text must therefore be
    // converted from its code page, not taken as Latin-1.
    EXPECT_EQ(lookups().gSymbolTexts[0], QStringLiteral("Withheld \u2013 disclosure"));
    EXPECT_EQ(lookups().gSymbols[1], "S");
}

// Names and headings share one case-insensitive key space where the first entry wins. "emp" finds
// EMP's heading because EMP was added before the heading "emp" of ZEMP. The duplicate PAYANN keeps
// "Annual payroll".
TEST_F(Loaders, FieldHeadingsBothWaysFirstEntryWins) {
    replaceTable("DD_FIELD", {"create table DD_FIELD (fldname text, colhead text, fldtype text)",
                              "insert into DD_FIELD values ('EMP', 'Employees', 'D')",
                              "insert into DD_FIELD values ('EMP_F', 'Employees flag', 'f')",
                              "insert into DD_FIELD values ('PAYANN', 'Annual payroll', 'D')",
                              "insert into DD_FIELD values ('PAYANN', 'Payroll', 'D')",
                              "insert into DD_FIELD values ('ZEMP', 'emp', 'D')"});
    ScriptedDialogs dialogs;
    OpenDDConnections();
    LoadFieldHeadings();
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(lookups().gFieldHeadings.item(QStringLiteral("emp")), "Employees");
    EXPECT_EQ(lookups().gFieldHeadings.item(QStringLiteral("Employees")), "EMP");
    EXPECT_EQ(lookups().gFieldHeadings.item(QStringLiteral("PAYANN")), "Annual payroll");
    EXPECT_EQ(lookups().gFieldHeadings.item(QStringLiteral("ZEMP")), "emp");
    EXPECT_EQ(lookups().gFieldHeadings.item(QStringLiteral("Employees flag")), "EMP_F");
    EXPECT_FALSE(lookups().gDataFieldNames.contains(QStringLiteral("EMP_F")));
    // Only fldtype 'D' rows count as data fields: EMP, PAYANN once, and ZEMP make 3, while the 'f'
    // row EMP_F is left out.
    EXPECT_EQ(lookups().gDataFieldNames.count(), 3);
}

// The NAICS rows keep 311 with its first title and '31-33' with an empty title for its null; the
// null key is dropped, giving 2. Symbols are keyed by SymbolKey: 'D' and 'Dx' both map to 68, so
// only the first is kept, and '' gives an empty key that is skipped, again giving 2.
TEST_F(Loaders, CachesKeepTheFirstOfADuplicateAndSkipNullKeys) {
    replaceTable("DD_NAICS2002", {"create table DD_NAICS2002 (naics2002 text, long_ttl text)",
                                  "insert into DD_NAICS2002 values ('311', 'Food manufacturing')",
                                  "insert into DD_NAICS2002 values ('311', 'Zz duplicate')",
                                  "insert into DD_NAICS2002 values (null, 'No code')",
                                  "insert into DD_NAICS2002 values ('31-33', null)"});
    replaceTable("DD_PRODSERV", {"create table DD_PRODSERV (pscode text, lscname text)",
                                 "insert into DD_PRODSERV values ('5000', 'Bread')",
                                 "insert into DD_PRODSERV values ('5001', null)"});
    replaceTable("DD_SYMBOLS", {"create table DD_SYMBOLS (symbol text, lscname text)",
                                "insert into DD_SYMBOLS values ('D', 'Withheld')",
                                "insert into DD_SYMBOLS values ('(', 'Parenthesis')",
                                "insert into DD_SYMBOLS values ('', 'Empty')",
                                "insert into DD_SYMBOLS values ('Dx', 'Second D')"});
    ScriptedDialogs dialogs;
    OpenDDConnections();
    for (int run = 0; run < 2; ++run) {  // a reload rebuilds, never appends
        NewLookupCaches();
        LoadNaicsTitles();
        LoadProdTitles();
        LoadSymbolTitles();
        EXPECT_EQ(lookups().gNaicsTitles.count(), 2);
        EXPECT_EQ(lookups().gNaicsTitles.item(QStringLiteral("311")), "Food manufacturing");
        EXPECT_EQ(lookups().gNaicsTitles.item(QStringLiteral("31-33")), "");
        // Product titles are the code, a space, and the title. A null title therefore leaves "5001
        // " with its trailing space.
        EXPECT_EQ(lookups().gProdTitles.item(QStringLiteral("5000")), "5000 Bread");
        EXPECT_EQ(lookups().gProdTitles.item(QStringLiteral("5001")), "5001 ");
        EXPECT_EQ(lookups().gSymbolTitles.count(), 2);
        EXPECT_EQ(lookups().gSymbolTitles.item(QStringLiteral("68")), "Withheld");
        EXPECT_EQ(lookups().gSymbolTitles.item(QStringLiteral("40")), "Parenthesis");
    }
    // A key missing from the cache raises InvalidArgument rather than returning an empty title.
    EXPECT_EQ(errorOf([] { lookups().gNaicsTitles.item(QStringLiteral("3111")); }),
              err::InvalidArgument);
    EXPECT_TRUE(dialogs.shown().empty());
}

// GEO_ID keys ignore case, so '04000us06' duplicates the first row and '04000Us06' finds it. The
// expected count of 2 is California plus a sentinel. Both the key '0' and an unknown key return a
// record titled "No title", not the row titled Zero.
TEST_F(Loaders, GeographyRecordsWithSentinel) {
    replaceTable("DD_GEOREF",
                 {"create table DD_GEOREF (GEO_ID text, TITLE1 text, TITLE2 text, TITLE3 text, "
                  "TEXTDEF text, MAPDEF text, POP2002 integer, POP1997 integer)",
                  "insert into DD_GEOREF values ('04000US06', 'California', 'CA', 'State of "
                  "California', 'st06', 'm06.jpg', 35000000, 1000)",
                  "insert into DD_GEOREF values ('04000us06', 'Twice', '', '', '', '', 0, 0)",
                  "insert into DD_GEOREF values ('0', 'Zero', '', '', '', '', 0, 0)",
                  "insert into DD_GEOREF values (null, 'Null', '', '', '', '', 0, 0)"});
    OpenDDConnections();
    LoadGeoRecords();
    EXPECT_EQ(lookups().gGeoRecs.Count(), 2);
    const auto ca = lookups().gGeoRecs.Item(QStringLiteral("04000Us06"));
    ASSERT_TRUE(ca);
    EXPECT_EQ(ca->ID_Title1, "California");
    EXPECT_EQ(ca->ID_Title3, "State of California");
    EXPECT_EQ(ca->ID_MapDef, "m06.jpg");
    // Populations pass through FormatPopulation: 35000000 becomes "35,000,000".
    EXPECT_EQ(ca->ID_Pop2002, "35,000,000");
    EXPECT_EQ(ca->ID_Pop1997, "1,000");
    EXPECT_EQ(lookups().gGeoRecs.Item(QStringLiteral("05000US06001"))->ID_Title1, "No title");
    EXPECT_EQ(lookups().gGeoRecs.Item(QStringLiteral("0"))->ID_Title1, "No title");
}

// Records start-up left pending load on their first use, once.
TEST_F(Loaders, PendingGeographyRecordsLoadOnFirstUse) {
    // Setting the pending flag stands for a start-up that deferred the load. GeoRecords() must
    // load the records on first use and clear the flag, and the count of 2 is the one row plus the
    // sentinel.
    replaceTable(
        "DD_GEOREF",
        {"create table DD_GEOREF (GEO_ID text, TITLE1 text, TITLE2 text, TITLE3 text, "
         "TEXTDEF text, MAPDEF text, POP2002 integer, POP1997 integer)",
         "insert into DD_GEOREF values ('04000US06', 'California', '', '', '', '', 0, 0)"});
    OpenDDConnections();
    lookups().gGeoRecsPending = true;
    EXPECT_EQ(GeoRecords().Item(QStringLiteral("04000US06"))->ID_Title1, "California");
    EXPECT_FALSE(lookups().gGeoRecsPending);
    EXPECT_EQ(GeoRecords().Count(), 2);
}

TEST(Populations, FormattedWithGroupsAndZeroEmpty) {
    // A null value and zero both give an empty string. Other values are rounded to whole numbers
    // and grouped by thousands, so 1234.5 becomes "1,235" and the string "1234567" becomes
    // "1,234,567".
    EXPECT_EQ(FormatPopulation(QVariant()), "");
    EXPECT_EQ(FormatPopulation(0), "");
    EXPECT_EQ(FormatPopulation(999), "999");
    EXPECT_EQ(FormatPopulation(1000), "1,000");
    EXPECT_EQ(FormatPopulation(QStringLiteral("1234567")), "1,234,567");
    EXPECT_EQ(FormatPopulation(1234.5), "1,235");
}

TEST(SymbolKeys, CodePageCharacterCodes) {
    // The key is the decimal code of the first character only: "(X)" gives 40. Characters outside
    // ASCII use their code-page value, so the em dash gives 151, not its Unicode value of 8212.
    EXPECT_EQ(SymbolKey(QStringLiteral("D")), "68");
    EXPECT_EQ(SymbolKey(QStringLiteral("(X)")), "40");
    EXPECT_EQ(SymbolKey(QString()), "");
    EXPECT_EQ(SymbolKey(QString(QChar(0x2014))), "151");  // em dash
    EXPECT_EQ(SymbolKey(QString(QChar(0xE9))), "233");
}

TEST(SectorConditions, EmptyForAllSectorsAndRejectsAnythingButACode) {
    // An empty sector and "00" both mean all sectors and add no clause. A code yields a clause
    // with a leading space, ready to append to a where clause. Anything else raises
    // InvalidArgument.
    EXPECT_EQ(SectorCondition(QString()), "");
    EXPECT_EQ(SectorCondition(QStringLiteral("00")), "");
    EXPECT_EQ(SectorCondition(QStringLiteral("31")), " and Sector31 <> 0");
    EXPECT_EQ(errorOf([] { SectorCondition(QStringLiteral("31 or 1=1")); }), err::InvalidArgument);
}

TEST_F(Loaders, FieldValueListBySectorAndForFootnotes) {
    replaceTable("DD_VALIDVAL",
                 {"create table DD_VALIDVAL (fldname text, fldvalue text, lscname text, "
                  "Sector31 yesno, Sector42 yesno)",
                  "insert into DD_VALIDVAL values ('CONKB', '01', 'Houses', -1, 0)",
                  "insert into DD_VALIDVAL values ('CONKB', '02', 'Roads', 0, -1)",
                  "insert into DD_VALIDVAL values ('CONKB', '02', 'Roads again', 0, -1)",
                  "insert into DD_VALIDVAL values ('CONKB', null, 'Nothing', 0, -1)",
                  "insert into DD_VALIDVAL values ('geotype', '01', 'Nation', -1, -1)"});
    replaceTable("DD_FOOTNOTES", {"create table DD_FOOTNOTES (footid text)",
                                  "insert into DD_FOOTNOTES values ('F2')",
                                  "insert into DD_FOOTNOTES values ('F1')"});
    OpenDDConnections();
    const QString vv = QStringLiteral("DD_VALIDVAL");

    // Without a sector, the CONKB rows give 01 and 02 (the duplicate 02 keeps "Roads"), and the
    // null value is dropped. An "NA" entry is added for the empty value, making 3.
    LoadFieldValueList(QStringLiteral("CONKB"), QString(), vv);
    ASSERT_EQ(lookups().gFieldValues.count(), 3);
    EXPECT_EQ(lookups().gFieldValues.item(1), "NA");
    EXPECT_EQ(FieldValueTitle(QString()), "NA");
    EXPECT_EQ(FieldValueTitle(QStringLiteral("01")), "Houses");
    EXPECT_EQ(FieldValueTitle(QStringLiteral("02")), "Roads");
    EXPECT_FALSE(FieldValueTitle(QStringLiteral("03")));

    LoadFieldValueList(QStringLiteral("CONKB"), QStringLiteral("00"), vv);
    EXPECT_EQ(lookups().gFieldValues.count(), 3);

    // Only the rows with Sector31 set remain: 01 plus NA gives 2.
    LoadFieldValueList(QStringLiteral("CONKB"), QStringLiteral("31"), vv);
    EXPECT_EQ(lookups().gFieldValues.count(), 2);
    EXPECT_EQ(FieldValueTitle(QStringLiteral("01")), "Houses");

    LoadFieldValueList(QStringLiteral("CONTYPE"), QString(), vv);
    EXPECT_TRUE(lookups().gFieldValues.isEmpty());
    EXPECT_FALSE(FieldValueTitle(QString())) << "no NA entry without values";

    // DD_FOOTNOTES has no sector columns, yet passing "31" still returns both rows plus NA. Each
    // footnote's title is its own code.
    LoadFieldValueList(QStringLiteral("footId"), QStringLiteral("31"),
                       QStringLiteral("DD_FOOTNOTES"));
    EXPECT_EQ(lookups().gFieldValues.count(), 3);
    EXPECT_EQ(lookups().gFieldValues.item(2), "F1");
    EXPECT_EQ(FieldValueTitle(QStringLiteral("F2")), "F2");

    // Names from the dictionary reach the SQL only when the database has them.
    EXPECT_EQ(errorOf([&] {
                  // The table name must exist in the database, so the appended statement raises
                  // TableNotFound instead of running. A sector column the table lacks (72) raises
                  // ItemNotFound.
                  LoadFieldValueList(QStringLiteral("CONKB"), QString(),
                                     QStringLiteral("DD_VALIDVAL; drop table DD_VALIDVAL"));
              }),
              err::TableNotFound);
    EXPECT_EQ(errorOf([&] { LoadFieldValueList(QStringLiteral("CONKB"), "72", vv); }),
              err::ItemNotFound);
    // The quoted field name matches no row, which shows it is compared as a value rather than
    // spliced into the query.
    LoadFieldValueList(QStringLiteral("x' or '1'='1"), QString(), vv);
    EXPECT_TRUE(lookups().gFieldValues.isEmpty()) << "the field name is a value, not SQL";
}

TEST_F(Loaders, CodeAvailabilityFromTheDictionary) {
    // Each table gets its full set of flag columns; the single inserted row sets only the flags
    // its expected string depends on.
    replaceTable("DD_NAICS2002",
                 {QStringLiteral("create table DD_NAICS2002 (NAICS2002 text collate nocase, "
                                 "PARENT text, INDLEVEL text, %1, ADV yesno default 0, BDG yesno "
                                 "default 0, PLX yesno default 0, IA yesno default 0, NonEmp "
                                 "yesno default 0, NonEmpB yesno default 0, KSM yesno default 0)")
                      .arg(flagColumns()),
                  "insert into DD_NAICS2002 (NAICS2002, INDLEVEL, SECTOR31, NonEmp) values "
                  "('313', '3', -1, -1)"});
    replaceTable("DD_PRODSERV",
                 {QStringLiteral("create table DD_PRODSERV (PSCODE text, PARENT text, PLEVEL "
                                 "text, %1, IA yesno default 0)")
                      .arg(flagColumns(false)),
                  "insert into DD_PRODSERV (PSCODE, PLEVEL, SECTOR31, SECTOR42) values "
                  "('311111', '6', -1, -1)"});
    replaceTable("DD_FIELD",
                 {QStringLiteral("create table DD_FIELD (FLDNAME text, %1, PLX yesno default 0, "
                                 "IA yesno default 0, NonEmp yesno default 0, KSM yesno default 0)")
                      .arg(flagColumns()),
                  "insert into DD_FIELD (FLDNAME, SECTOR42, PLX, NonEmp) values "
                  "('RCPTOT', -1, -1, -1)"});
    // Construction values: only the flag columns the table has count.
    replaceTable("DD_VALIDVAL",
                 {"create table DD_VALIDVAL (FLDNAME text, FLDVALUE text, LSCNAME text, "
                  "SECTOR23 yesno default 0)",
                  "insert into DD_VALIDVAL values ('CONKB', '1100', 'Houses', -1)",
                  "insert into DD_VALIDVAL values ('CONTYPE', '10', 'New', 0)"});
    OpenDDConnections();
    // Table and key names are matched ignoring case ("dd_naics2002", "naics2002", "Fldname"). An
    // unknown code, an empty code and a code carrying SQL text all give "000'XX'".
    const struct {
        const char* code;
        const char* table;
        const char* key;
        const char* expected;
    } cases[] = {
        {"313", "dd_naics2002", "NAICS2002", "313'VL','ZQ'!"},
        {"999", "DD_NAICS2002", "naics2002", "000'XX'"},
        {"311111", "DD_PRODSERV", "PSCODE", "006'VL'!'31','42'"},
        {"RCPTOT", "DD_FIELD", "Fldname", "000'VL','PL','ZQ'!"},
        {"A", "DD_VALIDVAL", "CONKB", "000'XX'"},
        {"1100", "DD_VALIDVAL", "CONKB", "230'VL'!"},
        {"10", "DD_VALIDVAL", "CONTYPE", "230!"},
        {"", "DD_NAICS2002", "NAICS2002", "000'XX'"},
        {"313' or '1'='1", "DD_NAICS2002", "NAICS2002", "000'XX'"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetCodeAvailability(QLatin1String(c.code), QLatin1String(c.table),
                                      QLatin1String(c.key)),
                  QLatin1String(c.expected))
            << c.code;
    }
    // A key name that is not a real column raises ItemNotFound, so the text after it never becomes
    // part of the query.
    EXPECT_EQ(errorOf([] {
                  GetCodeAvailability(QStringLiteral("313"), QStringLiteral("DD_NAICS2002"),
                                      QStringLiteral("NAICS2002 = NAICS2002 or 1"));
              }),
              err::ItemNotFound);
}
