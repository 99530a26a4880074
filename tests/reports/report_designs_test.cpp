/*
 * Builds quick-report tables from a sample disc, lays them out with ReportView, and checks the
 * view's text against rows read straight from those tables. tableLines reads a table as tab-joined
 * lines. fieldsOf strips the table names from a design's column fields, so the two can be
 * compared. The fixture adds the quick-report files, starts the disc and fills the employment-size
 * table. Its show helper then fetches a design, sets its title, completes the pages and requires
 * every table row to appear in order. The tests cover geography, industry and product builds,
 * column fit, drill-down selections, and dictionary reports that read auxiliary databases.
 */
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QRegularExpression>

#include "core/DDConnections.h"
#include "core/EmpSize.h"
#include "finder/FileList.h"
#include "platform/db/JetSql.h"
#include "platform/db/Recordset.h"
#include "platform/report/ReportView.h"
#include "reports/GeoReport.h"
#include "reports/IndustryReport.h"
#include "reports/ProductReport.h"
#include "reports/ReportDesigns.h"
#include "support/ErrorOf.h"
#include "support/QStringPrinter.h"
#include "support/QuickReportDisc.h"
#include "support/SampleDisc.h"

namespace {

// The report lines of a table's rows (a row's columns joined by tabs, Null as empty text),
// rows in `order`.
QStringList tableLines(db::Connection& cn, const QString& table, const QStringList& columns,
                       const QString& where = QString(), const QString& order = "rowid") {
    db::Recordset rs;
    // Names are double-quoted and the WHERE clause appears only when given. For example, columns
    // {A, B} of T give SELECT "A", "B" FROM "T"  ORDER BY rowid.
    rs.open(QStringLiteral("SELECT \"%1\" FROM \"%2\" %3 ORDER BY %4")
                .arg(columns.join(QStringLiteral("\", \"")), table,
                     where.isEmpty() ? QString() : QStringLiteral("WHERE ") + where, order),
            cn);
    QStringList lines;
    while (!rs.eof()) {
        QStringList cells;
        for (int i = 0; i < columns.size(); ++i) {
            // A Null field's toString is empty text, which gives the empty cell between tabs.
            cells << rs.field(i).value().toString();
        }
        lines << cells.join(QLatin1Char('\t'));
        rs.moveNext();
    }
    return lines;
}

QStringList fieldsOf(const report::ReportDesign& design) {
    QStringList fields;
    for (const report::Column& column : design.columns) {
        // Keeps the text after the last dot, so "GeoRpt.NAICS2002" becomes "NAICS2002". A field
        // without a dot stays whole.
        fields << column.field.section(QLatin1Char('.'), -1);
    }
    return fields;
}

// The texts of every page, in reading order.
QStringList allLines(const report::ReportView& view) {
    QStringList lines;
    for (int p = 0; p < view.pageCount(); ++p) {
        // Line breaks within a page become separate entries, and pages follow one another with
        // nothing between them.
        lines << view.pageText(p).split(QLatin1Char('\n'));
    }
    return lines;
}

class ReportDesigns : public ::testing::Test {
  protected:
    void SetUp() override {
        // The quick-report files must be added before the disc is started.
        AddQuickReportFiles(disc);
        disc.start();
        FillEmpSizeTable();
    }

    static QuickReportRequest request(const QString& table, const QString& dir, int index,
                                      const QString& code, const QString& text) {
        return QuickRequest(table, dir, index, code, text);
    }

    // Shows the design of `key` with `title`; the view's lines, every row checked against the
    // report table in its order (rows of one group kept together by the table's order).
    QStringList show(report::ReportView& view, const QString& key, const QString& title) {
        // An unknown key gives an empty optional, which fails the test and yields no lines.
        std::optional<report::ReportDesign> design = DesignFor(key);
        EXPECT_TRUE(design) << qPrintable(key);
        if (!design) {
            return {};
        }
        design->title = title;
        // The design must be set before completePages lays out the pages.
        view.setReport(*design);
        view.completePages();
        const QStringList lines = allLines(view);
        const QStringList rows =
            tableLines(*ddConnections().gConnQuickRpt, design->detailTable, fieldsOf(*design));
        EXPECT_FALSE(rows.isEmpty()) << qPrintable(key);
        // Each row is searched for from the position of the previous match onward, so rows must
        // appear in table order. Rows with the same text may match the same line. std::max keeps
        // the position when a row is not found (-1).
        qsizetype at = 0;
        for (const QString& row : rows) {
            const qsizetype found = lines.indexOf(row, at);
            EXPECT_GE(found, 0) << qPrintable(key) << ": " << qPrintable(row);
            at = std::max(at, found);
        }
        return lines;
    }

    SampleDisc disc;
};

TEST_F(ReportDesigns, GeographyReportsShowTheChosenTableAndTheArea) {
    // The request carries a table name, a data directory, an index, an area or item code, and its
    // display text.
    ASSERT_EQ(BuildGeoReport(request("GeoRpt", "Sector00\\", 1, "04000US06", "California")).outcome,
              QuickReportResult::Built);
    report::ReportView velmar;
    const QStringList lines = show(velmar, QStringLiteral("GeoRpt"), QString());
    ASSERT_GE(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("Table 2: chosen"));  // Struct's TABLE; no title line
    EXPECT_EQ(lines[1], QStringLiteral("California"));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Population: "))) << qPrintable(lines[2]);
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("NAICS code\tMeaning of NAICS code\tType\t")))
        << qPrintable(lines[3]);
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("00\tTotal for all sectors\t")))
        << qPrintable(lines[4]);

    // A later build of the same topic leaves the open view as it was.
    const QString before = velmar.pageText(0);
    ASSERT_EQ(BuildGeoReport(request("GeoRpt", "Sector00\\", 0, "04000US36", "New York")).outcome,
              QuickReportResult::Built);
    EXPECT_EQ(velmar.pageText(0), before);

    ASSERT_EQ(BuildGeoReport(request("GeoKSMRpt", "KSM\\", 1, "04000US06", "California")).outcome,
              QuickReportResult::Built);
    report::ReportView kestrum;
    // The key is given in a different case from the table name, and DesignFor still finds the
    // design; GEORPT below does the same.
    const QStringList ksm = show(kestrum, QStringLiteral("GEOKSMRPT"), QString());
    EXPECT_EQ(ksm.mid(0, 2),
              (QStringList{QStringLiteral("Table 2: chosen"), QStringLiteral("California")}));
    // Industries head their owners' groups; the group tree lists them.
    EXPECT_FALSE(kestrum.groups().empty());
    EXPECT_EQ(kestrum.groups().front().heading, QStringLiteral("00  Total for all sectors"));
}

TEST_F(ReportDesigns, IndustryAndProductReportsCarryTheirTitle) {
    // The title the build returns for the viewer becomes the design's title and the first line of
    // the report.
    const QuickReportResult velmar =
        BuildIndustryReport(request("IndSmallRpt", "Sector00\\", 0, {}, "42 Wholesale Trade"));
    ASSERT_EQ(velmar.outcome, QuickReportResult::Built);
    report::ReportView industry;
    QStringList lines = show(industry, QStringLiteral("IndSmallRpt"), velmar.viewerTitle);
    EXPECT_EQ(lines[0], QStringLiteral("42, Wholesale Trade"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Geographic area\tPopulation\tEstablishments")))
        << qPrintable(lines[1]);
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("United States\t"))) << qPrintable(lines[2]);

    const QuickReportResult ksm =
        BuildIndustryReport(request("INDKSMRpt", "KSM\\", 0, {}, "00 Total"));
    ASSERT_EQ(ksm.outcome, QuickReportResult::Built);
    report::ReportView owners;
    lines = show(owners, QStringLiteral("INDKSMRPT"), ksm.viewerTitle);
    EXPECT_EQ(lines[0], ksm.viewerTitle);
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("United States  (population ")))
        << qPrintable(lines[2]);

    // The industry code is read from the sample data, so the request names a code that exists on
    // the disc.
    const QString naics = dictfixture::queryText(
        disc.hostDataFile(QStringLiteral("Sector00"), QStringLiteral("VL0200SL1")),
        QStringLiteral("select NAICS2002 from VL0200SL1 where GEOTYPE = '02' limit 1"));
    // The last argument is true here and false for the product-to-industry tables below.
    const QuickReportResult products = BuildProductReport(
        request("ProdIndRpt", "Sector00\\", 1, naics, naics + QStringLiteral(" Some industry")),
        true);
    ASSERT_EQ(products.outcome, QuickReportResult::Built);
    report::ReportView productView;
    lines = show(productView, QStringLiteral("PRODINDRPT"), products.viewerTitle);
    EXPECT_EQ(lines[0], naics + QStringLiteral(" Some industry"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Product line code\tProduct line\t")));
    EXPECT_EQ(lines[2], tableLines(*ddConnections().gConnQuickRpt, QStringLiteral("ProdIndRpt"),
                                   {QStringLiteral("GEOGRAPHY")})
                            .first());  // the first area heads its products

    // The industries of a product, and of a manufactured product.
    const QString product = dictfixture::queryText(
        disc.hostDataFile(QStringLiteral("Sector00"), QStringLiteral("VL0200SL1")),
        QStringLiteral("select PSCODE from VL0200SL1 where GEOTYPE = '02' limit 1"));
    // Both tables are built from the same product request and must show NAICS columns.
    for (const char* table : {"IndProdRpt", "ManMinRpt"}) {
        const QuickReportResult built = BuildProductReport(
            request(table, "Sector00\\", 1, product, product + QStringLiteral(" A product")),
            false);
        ASSERT_EQ(built.outcome, QuickReportResult::Built) << table;
        report::ReportView industries;
        lines = show(industries, QLatin1String(table), built.viewerTitle);
        EXPECT_EQ(lines[0], product + QStringLiteral(" A product"));
        EXPECT_TRUE(lines[1].startsWith(QStringLiteral("NAICS code\tMeaning of NAICS code\t")))
            << qPrintable(lines[1]);
    }

    // Designs without a table that any build fills say so.
    report::ReportView spare;
    // This design exists but no build made its table, so setReport raises TableNotFound.
    EXPECT_EQ(errorOf([&] { spare.setReport(*DesignFor(QStringLiteral("ManMin2Rpt"))); }),
              err::TableNotFound);
    EXPECT_FALSE(DesignFor(QStringLiteral("NoSuchRpt")));
}

TEST_F(ReportDesigns, HeadingsAndFiguresFitTheirColumns) {
    ASSERT_EQ(
        BuildGeoReport(request("GeoRpt", "Sector00\\", 3, "01000US", "United States")).outcome,
        QuickReportResult::Built);
    report::ReportView view;
    view.setReport(*DesignFor(QStringLiteral("GEORPT")));
    view.completePages();
    ASSERT_GE(view.pageCount(), 1);
    // Only text items are measured. A wrapped item only needs each word to fit, while an unwrapped
    // item must fit whole.
    for (const report::PageItem& item : view.page(0).items) {
        if (item.kind != report::PageItem::Kind::Text) {
            continue;
        }
        // The metrics use the same font the view gives the item's size and weight.
        const QFontMetricsF metrics(report::ItemFont(item.size, item.bold));
        const QStringList words =
            item.wrap ? item.text.split(QRegularExpression("\\s+")) : QStringList{item.text};
        for (const QString& word : words) {
            EXPECT_LE(metrics.horizontalAdvance(word), item.rect.width()) << qPrintable(item.text);
        }
    }
}

TEST_F(ReportDesigns, DrillDownListsTheIndustriesUnderTheClickedCode) {
    ASSERT_EQ(
        BuildGeoReport(request("GeoRpt", "Sector00\\", 3, "01000US", "United States")).outcome,
        QuickReportResult::Built);
    report::ReportDesign design = *DesignFor(QStringLiteral("GEONAICS"));
    // The selection is a formula on braced fields with * as the wildcard. The expected rows come
    // from the same filter written in SQL, with %.
    design.selection =
        QStringLiteral("{GeoRpt.NAICS2002} like ") + db::quote(QStringLiteral("42*"));
    report::ReportView view;
    view.setReport(design);
    view.completePages();
    const QStringList expected =
        tableLines(*ddConnections().gConnQuickRpt, QStringLiteral("GeoRpt"), fieldsOf(design),
                   QStringLiteral("NAICS2002 like '42%'"));
    ASSERT_GE(expected.size(), 2);
    ASSERT_EQ(view.rowCount(), expected.size());
    const QStringList lines = allLines(view);
    EXPECT_EQ(lines[0], QStringLiteral("United States"));
    EXPECT_EQ(lines[2], expected[0]);

    // A clicked text holding a quote selects nothing and breaks nothing.
    design.selection =
        QStringLiteral("{GeoRpt.NAICS2002} like ") + db::quote(QStringLiteral("4' or '*"));
    view.setReport(design);
    view.completePages();
    EXPECT_EQ(view.rowCount(), 0);
}

TEST_F(ReportDesigns, DictionaryReports) {
    db::Connection catalogue;
    // The catalogue of data files is read directly from the auxiliary file, whose path is quoted
    // for the connection string.
    catalogue.open(QStringLiteral("Data Source=") +
                   db::quoteConnectionValue(disc.auxil(QStringLiteral("DD_CDQPXFILE"))));

    report::ReportView contacts;
    report::ReportDesign design = *DesignFor(QStringLiteral("contacts"));
    design.title = QStringLiteral("Velmar");
    contacts.setReport(design);
    contacts.completePages();
    QStringList lines = allLines(contacts);
    EXPECT_EQ(lines.mid(0, 2),
              (QStringList{QStringLiteral("Velmar"), QStringLiteral("Contacts for Data Users")}));
    db::Connection comm;
    comm.open(QStringLiteral("Data Source=") +
              db::quoteConnectionValue(disc.auxil(QStringLiteral("DD_SURVINSTCOMM"))));
    // The five lines after the title and headings must equal the contacts table's rows in rowid
    // order.
    EXPECT_EQ(lines.mid(3, 5),
              tableLines(comm, QStringLiteral("DD_SURVINSTCOMM"), fieldsOf(design)));

    // The finder's file list of one sector, under that sector's name.
    report::ReportView files;
    design = *DesignFor(QStringLiteral("FileInfo"));
    // The finder's formula for program VL, sector 42 and every availability must select the same
    // rows as the SQL filter below.
    design.selection =
        FileListReportFormula(QStringLiteral("VL"), QStringLiteral("42"), AvailTab::All);
    files.setReport(design);
    files.completePages();
    lines = allLines(files);
    const QStringList expected =
        tableLines(catalogue, QStringLiteral("DD_CDQPXFILE"), fieldsOf(design),
                   QStringLiteral("program = 'VL' and sector = '42'"));
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(lines[0], QStringLiteral("Data Files"));
    EXPECT_EQ(lines[2], QStringLiteral("Sector 42: Wholesale Trade"));
    EXPECT_EQ(lines.mid(3, expected.size()), expected);

    // The empty formula: the whole catalogue, sector by sector.
    design.selection.clear();
    files.setReport(design);
    files.completePages();
    EXPECT_EQ(files.rowCount(),
              tableLines(catalogue, QStringLiteral("DD_CDQPXFILE"), {QStringLiteral("cshrtname")})
                  .size());

    report::ReportView description;
    design = *DesignFor(QStringLiteral("FILEDESC"));
    // One file is selected by its short name. It appears in upper case in the report.
    design.selection =
        QStringLiteral("{DD_CDQPXFILE.cshrtname} = ") + db::quote(QStringLiteral("vl0200a1"));
    description.setReport(design);
    description.completePages();
    ASSERT_EQ(description.rowCount(), 1);
    lines = allLines(description);
    EXPECT_EQ(lines[0], QStringLiteral("File Description"));
    EXPECT_TRUE(
        lines[2].startsWith(QStringLiteral("VL0200A1\tAll sectors: Geographic Area Series")))
        << qPrintable(lines[2]);
}

}  // namespace
