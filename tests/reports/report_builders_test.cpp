/*
 * Calls the geography, industry and product report builders directly with QuickReportRequest
 * values, then reads back what they wrote through the shared gConnQuickRpt connection. Row counts
 * are compared with queries run on the sample disc's source tables. reportRows turns a report
 * table into text rows in write order, column takes one field from each row, and sourceText
 * queries a source file on the disc. The tests cover selection and no-data outcomes, flags and
 * size classes, island areas, builds that fail, stop or cannot open their file, counts above a
 * 16-bit range, and locking against other readers. ReportBuildersInOwnCopy write-protects the
 * Auxil folder and points XDG_DATA_HOME at a temporary directory, so builds go to the user's own
 * copy.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include "core/DDConnections.h"
#include "core/EmpSize.h"
#include "core/LookupCaches.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/fs/Paths.h"
#include "platform/report/ReportView.h"
#include "reports/GeoReport.h"
#include "reports/IndustryReport.h"
#include "reports/ProductReport.h"
#include "reports/ReportDesigns.h"
#include "support/QStringPrinter.h"
#include "support/QuickReportDisc.h"
#include "support/ReadOnlyMedium.h"
#include "support/SampleDisc.h"
#include "support/ScopedEnv.h"
#include "support/ScriptedDialogs.h"

namespace {

using Rows = QList<QStringList>;

// The rows of a report table in the order written; Null reads as "<null>".
Rows reportRows(const QString& table, const QStringList& columns) {
    // Example: columns {"A", "B"} and table T give SELECT "A", "B" FROM "T" ORDER BY rowid; rowid
    // follows insertion, so rows come back in the order written.
    db::Recordset rs;
    rs.open(QStringLiteral("SELECT \"%1\" FROM \"%2\" ORDER BY rowid")
                .arg(columns.join(QStringLiteral("\", \"")), table),
            *ddConnections().gConnQuickRpt);
    Rows out;
    while (!rs.eof()) {
        QStringList row;
        for (int i = 0; i < columns.size(); ++i) {
            const QVariant v = rs.field(i).value();
            // A Null field becomes the text "<null>", so whole rows can be compared with expected
            // string lists.
            row << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        }
        out << row;
        rs.moveNext();
    }
    return out;
}

QStringList column(const Rows& rows, int index) {
    QStringList out;
    for (const QStringList& r : rows) {
        // Each row is assumed to have a field at index; reportRows makes every row as long as its
        // column list.
        out << r[index];
    }
    return out;
}

QString sourceText(const SampleDisc& disc, const QString& dbdir, const QString& name,
                   const QString& sql) {
    // Returns the query's value as text; the tests compare it with QString::number of a row count.
    return dictfixture::queryText(disc.hostDataFile(dbdir, name), sql);
}

class ReportBuilders : public ::testing::Test {
  protected:
    void SetUp() override {
        AddQuickReportFiles(disc);
        disc.start();
        // Fills the employment size classes that the geography test reads from lookups().gEmpSize.
        FillEmpSizeTable();
    }

    static QuickReportRequest geo(const QString& table, const QString& dir, int index,
                                  const QString& code, const QString& text) {
        // index is the position in the dialog's table list; code and text are the node's code and
        // caption.
        return QuickRequest(table, dir, index, code, text);
    }
    static QuickReportRequest industry(const QString& table, const QString& dir,
                                       const QString& text) {
        // An industry request carries table 0 and no code; the code comes from the text before its
        // first blank, as "42 Wholesale Trade" gives a viewer title starting "42, ".
        return geo(table, dir, 0, QString(), text);
    }

    SampleDisc disc;
};

// The reports built in the user's own copy of the report database: the Auxil folder on
// read-only media.
class ReportBuildersInOwnCopy : public ReportBuilders {
  protected:
    // Members are built in declaration order, after the base's disc: userData exists before xdg
    // reads its path, and both are set before SetUp starts the disc.
    QTemporaryDir userData;
    ScopedEnv xdg{"XDG_DATA_HOME", QFile::encodeName(userData.path())};
    WriteProtected auxil{disc.root(QStringLiteral("D")) + QStringLiteral("/Auxil")};
};

TEST_F(ReportBuilders, GeographyVelmarByLevel) {
    const QString california = QStringLiteral("04000US06");
    const QStringList cols{"GEOGRAPHY", "POPULATION", "NAICS2002", "NAICSDesc", "TYPE",
                           "fldData1",  "fldData2",   "fldData3",  "fldData4"};
    // Table 0 lists two-digit codes only, and table 3 goes down to six digits, as longest below
    // encodes.
    for (const int index : {0, 3}) {
        const QuickReportResult r = BuildGeoReport(
            geo("GeoRpt", "Sector00\\", index, california, QStringLiteral("California")));
        ASSERT_EQ(r.outcome, QuickReportResult::Built) << index;
        EXPECT_TRUE(r.viewerTitle.isEmpty());
        const Rows rows = reportRows(QStringLiteral("GeoRpt"), cols);
        ASSERT_EQ(rows.size(), r.rows);
        const QStringList codes = column(rows, 2);
        QStringList sorted = codes;
        sorted.sort();
        EXPECT_EQ(codes, sorted);
        const int longest = index == 0 ? 2 : 6;
        int deepest = 0;
        for (const QStringList& row : rows) {
            EXPECT_EQ(row[0], QStringLiteral("California"));
            EXPECT_EQ(row[1], lookups().gGeoRecs.Item(california)->ID_Pop2002);
            // Ranged sector codes such as "31-33" are longer than two characters but have '-'
            // third, so they pass for table 0.
            EXPECT_TRUE(row[2].size() <= longest || row[2].mid(2, 1) == QLatin1String("-"))
                << row[2].toStdString();
            EXPECT_TRUE(row[4] == QLatin1String("00") || row[4] == QLatin1String("A"));
            if (!row[2].contains(QLatin1Char('-'))) {
                // Ranges are left out of the depth count, so deepest is the longest plain code: 2
                // for table 0 and 6 for table 3.
                deepest = std::max<int>(deepest, int(row[2].size()));
            }
        }
        EXPECT_EQ(deepest, longest);
        EXPECT_TRUE(codes.contains(QStringLiteral("31-33")));
        // The employment of the industry that withholds it is shown as its size class.
        const qsizetype wholesale = codes.indexOf(QStringLiteral("42"));
        ASSERT_GE(wholesale, 0);
        EXPECT_EQ(rows[wholesale][3], lookups().gNaicsTitles.item(QStringLiteral("42")));
        QStringList labels;
        for (int k = 1; k <= lookups().gEmpSizeCount; ++k) {
            labels << lookups().gEmpSize[1][k];
        }
        EXPECT_TRUE(labels.contains(rows[wholesale][6])) << rows[wholesale][6].toStdString();
    }
    // Struct keeps one row for the last build, labelled by table position: index 3 gives "Table 4:
    // chosen", and index 1 below gives "Table 2".
    EXPECT_EQ(reportRows(QStringLiteral("Struct"), {"TABLE", "TITLE", "GROUP"}),
              Rows({{"Table 4: chosen", "<null>", "<null>"}}));
}

TEST_F(ReportBuilders, GeographyKestrumTotalsByOwnersGroup) {
    const QuickReportResult r = BuildGeoReport(
        geo("GeoKSMRpt", "KSM\\", 0, QStringLiteral("01000US"), QStringLiteral("United States")));
    ASSERT_EQ(r.outcome, QuickReportResult::Built);
    const Rows rows = reportRows(QStringLiteral("GeoKSMRpt"),
                                 {"NAICS2002", "RACE_GROUP", "fldData1", "fldData5"});
    // The nation's total in the source holds one row per owners' group, so the report must have
    // exactly that many rows.
    const QString groups =
        sourceText(disc, "KSM", "KS0200A1",
                   "select count(*) from KS0200A1 where GEO_ID = '01000US' and NAICS2002 = '00'");
    EXPECT_EQ(QString::number(rows.size()), groups);
    QSet<QString> titles;
    for (const QStringList& row : rows) {
        EXPECT_EQ(row[0], QStringLiteral("00"));
        titles.insert(row[1]);
    }
    EXPECT_EQ(titles.size(), rows.size());  // one row per owners' group, each titled
    EXPECT_FALSE(titles.contains(QStringLiteral("<null>")));
}

// The selection is checked before anything is opened or emptied; an area without rows at the
// level empties the table, writes the header and asks for the prompt with View Data off.
TEST_F(ReportBuilders, GeographyRootAndNoData) {
    // A report is built first, so the root check can be shown to leave its rows unchanged.
    ASSERT_EQ(BuildGeoReport(geo("GeoRpt", "Sector00\\", 0, "04000US06", "California")).outcome,
              QuickReportResult::Built);
    const Rows before = reportRows(QStringLiteral("GeoRpt"), {"NAICS2002", "fldData1"});
    QuickReportRequest root = geo("GeoRpt", "Sector00\\", 1, QString(), "Geography (Velmar)");
    root.nodeIsRoot = true;
    const QuickReportResult r = BuildGeoReport(root);
    EXPECT_EQ(r.outcome, QuickReportResult::NoSelection);
    EXPECT_EQ(r.message, QStringLiteral("You must select a Geography!"));
    EXPECT_EQ(reportRows(QStringLiteral("GeoRpt"), {"NAICS2002", "fldData1"}), before);

    // Set to A beforehand, so the Q after the geography no-data build shows that the builder wrote
    // it.
    folders().gAvailCode = QStringLiteral("A");
    const QuickReportResult none = BuildGeoReport(
        geo("GeoRpt", "Sector00\\", 1, "05000US06001", "Alameda County, California"));
    EXPECT_EQ(none.outcome, QuickReportResult::NoData);
    EXPECT_EQ(none.prompt.msgText, QStringLiteral("Some other useful message"));
    EXPECT_FALSE(none.prompt.viewDataEnabled);
    EXPECT_EQ(folders().gAvailCode, QStringLiteral("Q"));
    EXPECT_TRUE(reportRows(QStringLiteral("GeoRpt"), {"NAICS2002"}).isEmpty());
    EXPECT_EQ(reportRows(QStringLiteral("Struct"), {"TABLE"}), Rows({{"Table 2: chosen"}}));
}

TEST_F(ReportBuilders, IndustryVelmarWithIslandAreasAndEveryClass) {
    const QuickReportResult r =
        BuildIndustryReport(industry("IndSmallRpt", "Sector00\\", "42 Wholesale Trade"));
    ASSERT_EQ(r.outcome, QuickReportResult::Built);
    EXPECT_EQ(r.viewerTitle,
              QStringLiteral("42, ") + lookups().gNaicsTitles.item(QStringLiteral("42")));
    const Rows rows = reportRows(QStringLiteral("IndSmallRpt"),
                                 {"GEOGRAPHY", "POPULATION", "fldData1", "fldData2"});
    // GEOTYPE 01 and 02 rows for industry 42; the Velmar report keeps them all, including ST 60
    // and above.
    const QString expected = sourceText(disc, "Sector00", "VL0200A1",
                                        "select count(*) from VL0200A1 where NAICS2002 = '42' "
                                        "and GEOTYPE in ('01','02')");
    EXPECT_EQ(QString::number(rows.size()), expected);
    EXPECT_EQ(rows.front()[0], QStringLiteral("United States"));
    const QStringList areas = column(rows, 0);
    // The 04000US72 area must appear here, while the Kestrum test below leaves it out.
    EXPECT_TRUE(areas.contains(lookups().gGeoRecs.Item("04000US72")->ID_Title1));
    // Flags that replace a value are shown unchanged here: every size class appears.
    const QStringList employmentCells = column(rows, 3);
    const QSet<QString> employment(employmentCells.begin(), employmentCells.end());
    // The literal gives 14 letters, a to n, with no terminator; each must show up unchanged as an
    // employment cell.
    for (const char c : QByteArray("abcdefghijklmn")) {
        EXPECT_TRUE(employment.contains(QString(QLatin1Char(c)))) << c;
    }
}

TEST_F(ReportBuilders, IndustryKestrumLeavesOutIslandAreas) {
    const QuickReportResult r = BuildIndustryReport(industry("INDKSMRpt", "KSM\\", "00 Total"));
    ASSERT_EQ(r.outcome, QuickReportResult::Built);
    const Rows rows =
        reportRows(QStringLiteral("INDKSMRpt"), {"GEOGRAPHY", "RACE_GROUP", "fldData5"});
    const QString expected = sourceText(disc, "KSM", "KS0200A1",
                                        "select count(*) from KS0200A1 where NAICS2002 = '00' "
                                        "and GEOTYPE in ('01','02') and ST < '60'");
    EXPECT_EQ(QString::number(rows.size()), expected);
    // The source does hold rows at ST 60 and above, so leaving them out is the builder's doing.
    EXPECT_NE(sourceText(disc, "KSM", "KS0200A1",
                         "select count(*) from KS0200A1 where NAICS2002 = '00' and ST >= '60'"),
              QStringLiteral("0"));
    EXPECT_FALSE(column(rows, 0).contains(lookups().gGeoRecs.Item("04000US72")->ID_Title1));
    EXPECT_EQ(rows.front()[0], QStringLiteral("United States"));
}

TEST_F(ReportBuilders, IndustrySelectionAndNoData) {
    QuickReportRequest root = industry("IndSmallRpt", "Sector00\\", "NAICS Industry (Velmar)");
    root.nodeIsRoot = true;
    const QuickReportResult r = BuildIndustryReport(root);
    EXPECT_EQ(r.outcome, QuickReportResult::NoSelection);
    EXPECT_EQ(r.message, QStringLiteral("You must select an Industry!"));

    // No rows, no code (a text without a blank), and a code that tries to widen the query.
    for (const char* text : {"999999 Nothing", "42", "4' OR 'x'='x Anything"}) {
        folders().gAvailCode = QStringLiteral("C");
        const QuickReportResult none =
            BuildIndustryReport(industry("IndSmallRpt", "Sector00\\", text));
        EXPECT_EQ(none.outcome, QuickReportResult::NoData) << text;
        EXPECT_EQ(none.prompt.msgText, QStringLiteral("No industry currently available"));
        EXPECT_EQ(none.prompt.pubSer, QStringLiteral("Q"));
        EXPECT_TRUE(none.prompt.viewDataEnabled);
        // Unlike the geography and product builders, the industry builder leaves gAvailCode as it
        // was and puts Q in the prompt instead.
        EXPECT_EQ(folders().gAvailCode, QStringLiteral("C"));
        EXPECT_TRUE(reportRows(QStringLiteral("IndSmallRpt"), {"GEOGRAPHY"}).isEmpty());
    }
}

TEST_F(ReportBuilders, ProductsOfAnIndustryForTheNation) {
    // Any 42-prefixed industry with a national row will do; its code is also used as the start of
    // the request text.
    const QString naics = sourceText(
        disc, "Sector00", "VL0200SL1",
        "select NAICS2002 from VL0200SL1 where GEOTYPE = '01' and NAICS2002 like '42%' limit 1");
    ASSERT_FALSE(naics.isEmpty());
    QuickReportRequest req = geo("ProdIndRpt", "Sector00\\", 0, naics, naics + " Some industry");
    const QuickReportResult r = BuildProductReport(req, true);
    ASSERT_EQ(r.outcome, QuickReportResult::Built);
    EXPECT_EQ(r.viewerTitle, naics + " Some industry");
    const Rows rows =
        reportRows(QStringLiteral("ProdIndRpt"), {"GEOGRAPHY", "code", "Desc", "fldData2"});
    EXPECT_EQ(QString::number(rows.size()),
              sourceText(disc, "Sector00", "VL0200SL1",
                         "select count(*) from VL0200SL1 where GEOTYPE = '01' and NAICS2002 = '" +
                             naics + "'"));
    for (const QStringList& row : rows) {
        EXPECT_EQ(row[0], QStringLiteral("United States"));
        // Desc starts with the code and a blank, as "C1 " would for code C1.
        EXPECT_TRUE(row[2].startsWith(row[1] + QLatin1Char(' '))) << row[2].toStdString();
    }
    EXPECT_EQ(reportRows(QStringLiteral("Struct"), {"TABLE"}), Rows({{"Table 1: chosen"}}));
}

TEST_F(ReportBuilders, IndustriesOfAProductByStateAndManufacturing) {
    // A product with a state row and non-null receipts, so the by-state build has data.
    const QString product = sourceText(
        disc, "Sector00", "VL0200SL1",
        "select PSCODE from VL0200SL1 where GEOTYPE = '02' and RCPTOT is not null limit 1");
    const QuickReportResult r =
        BuildProductReport(geo("IndProdRpt", "Sector00\\", 1, product, product + " x"), false);
    ASSERT_EQ(r.outcome, QuickReportResult::Built);
    const Rows rows = reportRows(QStringLiteral("IndProdRpt"), {"GEOGRAPHY", "code", "Desc"});
    EXPECT_EQ(QString::number(rows.size()),
              sourceText(disc, "Sector00", "VL0200SL1",
                         "select count(*) from VL0200SL1 where GEOTYPE in ('01','02') and "
                         "ST < '60' and PSCODE = '" +
                             product + "'"));
    for (const QStringList& row : rows) {
        // Desc is the NAICS title of the row's code, or Null when the code has no title.
        EXPECT_EQ(row[2], lookups().gNaicsTitles.value(row[1], QStringLiteral("<null>")));
    }

    // A line whose value is flagged D; the flag must appear in fldData3 and no cell may be Null.
    const QString line = sourceText(disc, "Sector00", "VL0200SL1",
                                    "select PSCODE from VL0200SL1 where PRODVAL_F = 'D' limit 1");
    ASSERT_EQ(BuildProductReport(geo("ManMinRpt", "Sector00\\", 1, line, line), false).outcome,
              QuickReportResult::Built);
    const Rows man = reportRows(QStringLiteral("ManMinRpt"), {"fldData1", "fldData2", "fldData3"});
    ASSERT_FALSE(man.isEmpty());
    EXPECT_TRUE(column(man, 2).contains(QStringLiteral("D")));
    for (const QStringList& row : man) {
        EXPECT_FALSE(row.contains(QStringLiteral("<null>")));
    }

    folders().gAvailCode = QStringLiteral("A");
    const QuickReportResult none =
        BuildProductReport(geo("IndProdRpt", "Sector00\\", 0, "NOPE", "NOPE"), false);
    EXPECT_EQ(none.outcome, QuickReportResult::NoData);
    EXPECT_EQ(none.prompt.msgText, QStringLiteral("This will be some useful message."));
    EXPECT_FALSE(none.prompt.viewDataEnabled);
    EXPECT_EQ(folders().gAvailCode, QStringLiteral("Q"));
}

// A build that fails half-way, one that is stopped and one whose file cannot be found all
// leave the previous report as it was.
TEST_F(ReportBuilders, AFailedOrStoppedBuildKeepsThePreviousReport) {
    const QuickReportRequest total = industry("INDKSMRpt", "KSM\\", "00 Total");
    ASSERT_EQ(BuildIndustryReport(total).outcome, QuickReportResult::Built);
    const QStringList cols{"GEOGRAPHY", "RACE_GROUP", "fldData1", "fldData5"};
    const Rows before = reportRows(QStringLiteral("INDKSMRpt"), cols);
    // More than 300 rows, so stopping at 200 happens in the middle of the build.
    ASSERT_GT(before.size(), 300);

    QuickReportRequest stopped = total;
    // Returning false once 200 rows are reported stops the build, which ends as Cancelled.
    stopped.progress = [](qint64 rows) { return rows < 200; };
    EXPECT_EQ(BuildIndustryReport(stopped).outcome, QuickReportResult::Cancelled);
    EXPECT_EQ(reportRows(QStringLiteral("INDKSMRpt"), cols), before);

    SampleDisc::exec(disc.hostDataFile("KSM", "KS0200A1"),
                     {"update KS0200A1 set FIRMS = null, FIRMS_F = null where GEO_ID = "
                      "'04000US48' and NAICS2002 = '00'"});
    const QuickReportResult failed = BuildIndustryReport(total);
    EXPECT_EQ(failed.outcome, QuickReportResult::Failed);
    ASSERT_TRUE(failed.error);
    EXPECT_EQ(failed.error->number(), err::InvalidUseOfNull);
    EXPECT_EQ(reportRows(QStringLiteral("INDKSMRpt"), cols), before);

    QFile::remove(disc.hostDataFile("KSM", "KS0200A1"));
    ScriptedDialogs dialogs;
    // The drive prompt is answered Cancel, and changeDrive does nothing, so the missing file ends
    // as NotOpened.
    dialogs.expectMsgBox(ui::Answer::Cancel);
    QuickReportRequest missing = total;
    missing.changeDrive = [] {};
    EXPECT_EQ(BuildIndustryReport(missing).outcome, QuickReportResult::NotOpened);
    EXPECT_EQ(reportRows(QStringLiteral("INDKSMRpt"), cols), before);
}

TEST_F(ReportBuilders, MoreRowsThanASixteenBitCount) {
    SampleDisc::exec(disc.hostDataFile("Sector00", "VL0200SL1"),
                     {"insert into VL0200SL1 (GEO_ID, GEOTYPE, ST, NAICS2002, PSCODE, ESTAB, "
                      "RCPTOT) with recursive n(i) as (select 1 union all select i + 1 from n "
                      "where i < 40000) select '01000US', '01', '00', '42', 'BIG', i, i * 1000 "
                      "from n"});
    // 40000 rows exceed 32767, the largest signed 16-bit count; r.rows and the table must hold all
    // of them.
    const QuickReportResult r =
        BuildProductReport(geo("IndProdRpt", "Sector00\\", 0, "BIG", "BIG"), false);
    ASSERT_EQ(r.outcome, QuickReportResult::Built);
    EXPECT_EQ(r.rows, 40000);
    const Rows rows = reportRows(QStringLiteral("IndProdRpt"), {"fldData1", "fldData2"});
    ASSERT_EQ(rows.size(), 40000);
    // The last row is i = 40000, with receipts i * 1000, shown with thousands separators.
    EXPECT_EQ(rows.last(), QStringList({"40,000", "40,000,000"}));
}

// The Auxil folder's report database keeps its rollback journal: a build cannot commit while
// another program is in the middle of reading it. It says so in words a user can act on, after
// the engine's wait, and the report built before stays.
TEST_F(ReportBuilders, ABuildWhileAnotherProgramReadsTheAuxilReportDatabaseSaysSo) {
    const QuickReportRequest total = industry("INDKSMRpt", "KSM\\", "00 Total");
    ASSERT_EQ(BuildIndustryReport(total).outcome, QuickReportResult::Built);
    const QStringList cols{"GEOGRAPHY", "RACE_GROUP", "fldData1"};
    const Rows before = reportRows(QStringLiteral("INDKSMRpt"), cols);
    // The Auxil file itself is used here, not a user copy, so the rollback-journal locking
    // applies.
    ASSERT_EQ(fs::hostPath(ReportDatabasePath()), disc.auxil(QStringLiteral("QuickRpt")));

    db::Connection other;
    other.open(QStringLiteral("Data Source=") +
               db::quoteConnectionValue(fs::hostPath(ReportDatabasePath())));
    // An open transaction with a read left midway keeps a shared lock. In rollback-journal mode
    // SQLite cannot commit while it is held, so the build fails after its busy wait.
    other.beginTrans();
    db::Recordset midway;
    midway.openForwardOnly(QStringLiteral("SELECT GEOGRAPHY FROM INDKSMRpt"), {}, other);
    ASSERT_FALSE(midway.eof());

    const QuickReportResult blocked = BuildIndustryReport(total);
    EXPECT_EQ(blocked.outcome, QuickReportResult::Failed);
    ASSERT_TRUE(blocked.error);
    EXPECT_EQ(blocked.error->number(), err::ProviderFailure);
    EXPECT_TRUE(blocked.error->description().startsWith(
        QStringLiteral("Another program is reading the report database ") + ReportDatabasePath()))
        << blocked.error->description().toStdString();
    EXPECT_TRUE(blocked.error->description().contains(QStringLiteral("Try again when")));
    // Ending the read and the transaction frees the lock; the old rows stay and the next build
    // succeeds.
    midway.close();
    other.rollbackTrans();
    EXPECT_EQ(reportRows(QStringLiteral("INDKSMRpt"), cols), before);
    EXPECT_EQ(BuildIndustryReport(total).outcome, QuickReportResult::Built);
}

// The user's own copy keeps a write-ahead log: a build does not wait for readers.
TEST_F(ReportBuildersInOwnCopy, ABuildWhileAViewerStillReadsALargeReportCommitsWithoutWaiting) {
    // 400000 rows, so the viewer's background read is still running during the build below.
    ddConnections().gConnQuickRpt->execute(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                       "400000) INSERT INTO IndProdRpt (GEOGRAPHY, code, Desc, fldData1, "
                       "fldData2) SELECT 'United States', 'C' || i, 'Line ' || i, i, i FROM n"));
    report::ReportView view;
    view.setReport(*DesignFor(QStringLiteral("IndProdRpt")));  // reads in the background
    // Another reader stays in the middle of the rows until the build is over: a build that
    // waited for the readers to end would wait for it in vain and fail.
    db::Connection other;
    other.open(QStringLiteral("Data Source=") +
               db::quoteConnectionValue(fs::hostPath(ReportDatabasePath())));
    db::Recordset midway;
    // This reader has no transaction of its own, and its statement stays open.
    midway.openForwardOnly(QStringLiteral("SELECT code FROM IndProdRpt"), {}, other);
    ASSERT_FALSE(midway.eof());

    const QuickReportResult second =
        BuildIndustryReport(industry("INDKSMRpt", "KSM\\", "00 Total"));
    EXPECT_EQ(second.outcome, QuickReportResult::Built)
        << (second.error ? second.error->description().toStdString() : std::string());
    EXPECT_GT(reportRows(QStringLiteral("INDKSMRpt"), {"GEOGRAPHY"}).size(), 300);
    // The reader is neither blocked nor ended by the build, which is how a write-ahead log lets
    // the commit go ahead.
    EXPECT_FALSE(midway.eof());
    midway.close();

    // The viewer keeps the rows it started with.
    QTRY_VERIFY_WITH_TIMEOUT(view.isComplete(), 60000);
    EXPECT_GE(view.rowCount(), 400000);
}

// Our connections keep the report database open between builds. Another program reading it
// meanwhile must still see our locks: without them it takes the file for unused when it ends,
// empties the write-ahead log and removes the shared memory under us, and later builds fail.
TEST_F(ReportBuildersInOwnCopy, AnotherProgramReadingTheReportDatabaseBetweenBuilds) {
    const QString cli = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (cli.isEmpty()) {
        // The test needs the sqlite3 program to act as the other reader.
        GTEST_SKIP() << "the sqlite3 command-line program is not installed";
    }
    const QuickReportRequest total = industry("INDKSMRpt", "KSM\\", "00 Total");
    ASSERT_EQ(BuildIndustryReport(total).outcome, QuickReportResult::Built);
    const QString file = fs::hostPath(ReportDatabasePath());
    // Two rounds, so a build after the first outside read has to succeed before a second outside
    // read is checked.
    for (int round = 0; round < 2; ++round) {
        QProcess reader;
        reader.start(cli, {file, QStringLiteral("select count(*) from IndProdRpt")});
        ASSERT_TRUE(reader.waitForFinished(60000));
        ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
        // The -shm file remaining after the reader exits shows that our open connections still
        // hold it.
        EXPECT_TRUE(QFileInfo::exists(file + QStringLiteral("-shm")))
            << "the other program took the database for unused";

        const QuickReportResult again = BuildIndustryReport(total);
        EXPECT_EQ(again.outcome, QuickReportResult::Built)
            << (again.error ? again.error->description().toStdString() : std::string());
    }
    db::Recordset check;
    // SQLite answers a single row reading "ok" when it finds no damage.
    check.open(QStringLiteral("PRAGMA integrity_check"), *ddConnections().gConnQuickRpt);
    ASSERT_FALSE(check.eof());
    EXPECT_EQ(check.field(0).value().toString(), QStringLiteral("ok"));
}

}  // namespace
