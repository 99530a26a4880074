/*
 * Checks the dictionary part of start-up against a private copy of the auxiliary folder. The
 * fixture points gAuxilDir at a fresh AuxilCopy before each test; afterwards it closes the DD
 * connections, empties the lookup caches and puts the saved folder back. loadDictionary runs the
 * start-up steps in their fixed order, and counts() takes a snapshot of the cache sizes so that a
 * second load can be compared with the first. Some tests change the copied databases first, by
 * removing one or adding a duplicate row, and then check the boxes shown, which connections are
 * open, the cache contents and the GetCodeAvailability strings.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "core/CodeAvailability.h"
#include "core/DDConnections.h"
#include "core/DictFixture.h"
#include "core/HashMod.h"
#include "core/StartupUpkeep.h"
#include "core/SymbolArrays.h"
#include "core/Tarvo2002.h"
#include "support/ScriptedDialogs.h"

using dictfixture::AuxilCopy;
using dictfixture::makeDb;
using dictfixture::queryText;

namespace {

// The dictionary part of the start-up, in its order.
void loadDictionary() {
    CompactQuickReportDB();
    AttachDDTable(QStringLiteral("DD_FIELD"), QStringLiteral("DD_VALIDVAL"),
                  QStringLiteral("DD_VALIDVAL"));
    OpenDDConnections();
    OpenDDStartupConnections();
    // The caches are made new here, before any loader fills them; this is what lets the reload in
    // LoadsWithoutMessageAndReloadsWithoutDuplicates end with the same counts as the first load.
    NewLookupCaches();
    LoadSymbolArrays();
    LoadGeoRecords();
    LoadGeoTypeTitles();
    LoadProdTitles();
    LoadNaicsTitles();
    LoadSectorTitles();
    LoadSeriesTitles();
    LoadProgTitles();
    LoadSymbolTitles();
    LoadUnitTitles();
    LoadRaceGroupTitles();
    LoadFieldHeadings();
    // The first test expects gConnDDSurvInstPar to be closed once the whole sequence has run.
    CloseSurvInstParConnection();
}

// Has one field per lookup cache; the defaulted operator== lets a whole snapshot be compared in a
// single EXPECT_EQ.
struct CacheCounts {
    qsizetype naics, geo, sectors, series, progs, symbols, units, races, geoTypes, prods, headings;
    bool operator==(const CacheCounts&) const = default;
};

// The braced list fills the fields by position, so its order must match the declaration (naics,
// geo, sectors, ...); gGeoRecs is counted with Count(), the others with count().
CacheCounts counts() {
    return {lookups().gNaicsTitles.count(),   lookups().gGeoRecs.Count(),
            lookups().gSectorTitles.count(),  lookups().gSeriesTitles.count(),
            lookups().gProgTitles.count(),    lookups().gSymbolTitles.count(),
            lookups().gUnitTitles.count(),    lookups().gRaceGroupTitles.count(),
            lookups().gGeoTypeTitles.count(), lookups().gProdTitles.count(),
            lookups().gFieldHeadings.count()};
}

class SampleDictionary : public ::testing::Test {
  protected:
    // The current folder is saved before it is redirected, so TearDown can restore it for the
    // tests that follow.
    void SetUp() override {
        m_savedAuxil = folders().gAuxilDir;
        folders().gAuxilDir = m_auxil.folder();
    }
    void TearDown() override {
        // Connections are closed before the caches are emptied and the folder is restored, so the
        // next test starts with nothing open and nothing cached.
        CloseDDConnections();
        NewLookupCaches();
        folders().gAuxilDir = m_savedAuxil;
    }

    // This is built anew for each test, so a test that deletes or edits a database there leaves
    // the other tests unaffected.
    AuxilCopy m_auxil;
    QString m_savedAuxil;
};

}  // namespace

TEST_F(SampleDictionary, LoadsWithoutMessageAndReloadsWithoutDuplicates) {
    ScriptedDialogs dialogs;
    loadDictionary();
    ASSERT_TRUE(dialogs.shown().empty()) << dialogs.last().describe().toStdString();
    EXPECT_EQ(dictfixture::openCount(), 18);
    EXPECT_FALSE(ddConnections().gConnDDSurvInstPar);

    const CacheCounts first = counts();
    for (qsizetype n : {first.naics, first.sectors, first.series, first.progs, first.symbols,
                        first.units, first.geoTypes, first.prods, first.headings}) {
        EXPECT_GT(n, 0);
    }
    // gGeoRecs holds a sentinel entry of its own, so a count of one would mean that no real record
    // was loaded.
    EXPECT_GT(first.geo, 1) << "records beside the sentinel";
    EXPECT_FALSE(lookups().gSymbols[0].isEmpty());
    EXPECT_TRUE(lookups().gGeoTypeTitles.contains(QStringLiteral("02")));
    EXPECT_EQ(lookups().gGeoRecs.Item(QStringLiteral("01000US"))->GeoID, "01000US");

    // The finder's availability of a real industry and of the valid-values kinds.
    const QString naics = lookups().gNaicsTitles.begin()->key;
    const QString avail =
        GetCodeAvailability(naics, QStringLiteral("DD_NAICS2002"), QStringLiteral("NAICS2002"));
    // Under the layout checked in the last test, a result that ends in "!" has an empty sector
    // list after the mark.
    EXPECT_TRUE(avail.endsWith(QLatin1Char('!'))) << avail.toStdString();
    EXPECT_EQ(GetCodeAvailability(QStringLiteral("X"), QStringLiteral("DD_VALIDVAL"),
                                  QStringLiteral("CONKB")),
              "000'XX'");

    // A change of drive: everything closed and built again from empty.
    CloseDDConnections();
    loadDictionary();
    EXPECT_EQ(counts(), first);
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(SampleDictionary, MissingUnitsDatabaseCostsOneBox) {
    // Only DD_UNITS.mdb is missing. The load must show exactly one box naming it, must leave the
    // other connections open, and must still run the loaders that come after units.
    ASSERT_TRUE(QFile::remove(m_auxil.file(QStringLiteral("DD_UNITS.mdb"))));
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(ui::Answer::OK);
    loadDictionary();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("DD_UNITS.mdb")));
    EXPECT_FALSE(IsOpen(ddConnections().gConnDDUnits));
    EXPECT_TRUE(IsOpen(ddConnections().gConnDDField));
    EXPECT_TRUE(lookups().gUnitTitles.isEmpty());
    EXPECT_GT(lookups().gFieldHeadings.count(), 0) << "the loaders after it ran";
    // Closing a connection that never opened must add no second box.
    CloseDDConnections();
    EXPECT_EQ(dialogs.shown().size(), 1u);
}

TEST_F(SampleDictionary, DuplicateIndustryCodeKeepsTheFirstTitle) {
    const QString path = m_auxil.file(QStringLiteral("DD_NAICS2002.mdb"));
    // "offset 5" picks the sixth code in key order, a code that already exists, to duplicate.
    const QString code = queryText(path, QStringLiteral("select NAICS2002 from DD_NAICS2002 "
                                                        "order by NAICS2002 limit 1 offset 5"));
    const QString title = queryText(
        path, QStringLiteral("select long_ttl from DD_NAICS2002 where NAICS2002 = '%1'").arg(code));
    // This adds a second row with the same code to the copied table, with a different title.
    makeDb(path, {QStringLiteral("insert into DD_NAICS2002 (NAICS2002, long_ttl) values "
                                 "('%1', 'zzz second title')")
                      .arg(code)});
    ScriptedDialogs dialogs;
    loadDictionary();
    EXPECT_TRUE(dialogs.shown().empty());
    // The title read before the insert must win, so the loader keeps the first row it meets for a
    // key and does not stop at the duplicate.
    EXPECT_EQ(lookups().gNaicsTitles.item(code), title);
    EXPECT_GT(lookups().gUnitTitles.count(), 0) << "loading went on past the industry titles";
}

TEST_F(SampleDictionary, EveryCodeGivesTheAvailabilityLayoutTheFinderCuts) {
    ScriptedDialogs dialogs;
    loadDictionary();
    // Sector, one level character, the quoted programme list, "!", the quoted sector list.
    const QRegularExpression layout(
        QStringLiteral("^\\d\\d\\d('[A-Z]{2}'(,'[A-Z]{2}')*)?!('\\d\\d'(,'\\d\\d')*)?$"));
    // An ASSERT inside this lambda returns only from the lambda, so an empty collection fails that
    // one check and the remaining checks still run.
    auto check = [&](const Collection<QString>& codes, const char* table, const char* key) {
        ASSERT_GT(codes.count(), 0) << table;
        for (const auto& entry : codes) {
            const QString avail =
                GetCodeAvailability(entry.key, QLatin1String(table), QLatin1String(key));
            EXPECT_TRUE(layout.match(avail).hasMatch())
                << table << " " << entry.key.toStdString() << ": " << avail.toStdString();
        }
    };
    check(lookups().gNaicsTitles, "DD_NAICS2002", "NAICS2002");
    check(lookups().gProdTitles, "DD_PRODSERV", "PSCODE");
    check(lookups().gDataFieldNames, "DD_FIELD", "Fldname");
}
