/*
 * Drives a grid's output object through HTML export, PDF printing and print preview. The rows come
 * from a fake source of 130 rows whose third column is hidden. The source is built before it is
 * set on the grid, and the grid is declared after it, so the grid is destroyed first. Tests check
 * which columns and rows are written and how a selection limits them, that rows still being
 * fetched are waited for, how pages split columns into bands and repeat headers, and that preview
 * page counts match printing. They also check that print settings map onto the printer's page
 * layout in both directions. Page text is read back with QtPdf only when that module is built in.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QHeaderView>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#ifdef TARVO02_HAVE_QTPDF
#include <QPdfDocument>
#include <QPdfSelection>
#endif

#include "platform/ui/grid/DataGrid.h"
#include "platform/ui/grid/GridFakeSource.h"
#include "platform/ui/grid/GridPreview.h"
#include "platform/ui/grid/GridPrinter.h"
#include "platform/ui/grid/GridView.h"

namespace {

class GridOutput : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // Row 2's name holds &, < and > so HTML escaping can be seen. AMOUNT is id * 1000 + 0.5,
        // which #,##0 rounds away from zero, so row 129 prints 129,001. HIDDEN returns one fixed
        // marker text, so any leak of the hidden column shows.
        m_source = std::make_unique<GridFakeSource>(
            QStringList{QStringLiteral("NAME"), QStringLiteral("AMOUNT"), QStringLiteral("HIDDEN")},
            m_rows, [](qint64 id, int field) -> QVariant {
                if (field == 0) {
                    return id == 2 ? QStringLiteral("A & <B>") : QStringLiteral("Name %1").arg(id);
                }
                return field == 1 ? QVariant(id * 1000 + 0.5) : QVariant(QStringLiteral("secret"));
            });
        m_grid.setCaption(QStringLiteral("Establishments"));
        m_grid.setDataSource(m_source.get());
        // The caption's CR LF break is expected to come out as <br> in the HTML heading.
        m_grid.column(0).setCaption(QStringLiteral("Area\r\nname"));
        m_grid.column(1).setNumberFormat(QStringLiteral("#,##0"));
        m_grid.column(1).setAlignment(ui::GridAlignment::Right);
        // The hidden column must not reach any output unless a test shows it again.
        m_grid.column(2).setVisible(false);
    }

    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    // Returns an empty string when the file cannot be opened, so a missing export fails the
    // content checks instead of stopping the test.
    static QString read(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // Returns the page count that print reports, which the tests compare across runs and against
    // the preview.
    int printPdf(const QString& file, bool selectedOnly) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        return m_grid.output().print(printer, selectedOnly);
    }

    // Declared first, so it is destroyed last, after the grid and the source.
    QTemporaryDir m_dir;
    qint64 m_rows = 130;
    std::unique_ptr<GridFakeSource> m_source;
    ui::DataGrid m_grid;
};

TEST_F(GridOutput, HtmlHoldsTheVisibleColumnsAndEveryRowsDisplayedText) {
    ASSERT_TRUE(m_grid.output().exportHtml(path("all.htm"), true));  // nothing selected: all rows
    const QString html = read(path("all.htm"));
    // Only the two visible headings appear, in column order, with the caption's line break kept.
    EXPECT_TRUE(html.contains(QStringLiteral("<th>Area<br>name</th><th>AMOUNT</th></tr>")));
    EXPECT_FALSE(html.contains(QStringLiteral("secret")));
    EXPECT_TRUE(html.contains(QStringLiteral("<td>A &amp; &lt;B&gt;</td>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<td align=\"right\">129,001</td>")));
    // One <tr> for each data row plus one for the heading row: 131 for 130 rows.
    EXPECT_EQ(html.count(QStringLiteral("<tr>")), m_rows + 1);
}

TEST_F(GridOutput, SelectedRowsAloneGoToHtmlWhenAsked) {
    // The bookmarks are added out of order, 7 then 3, yet bookmarks() must list them in row order.
    m_grid.selectedRows().add(m_grid.bookmark(7));
    m_grid.selectedRows().add(m_grid.bookmark(3));
    ASSERT_EQ(m_grid.selectedRows().count(), 2);
    EXPECT_EQ(m_grid.selectedRows().bookmarks(),
              (QList<ui::Bookmark>{m_grid.bookmark(3), m_grid.bookmark(7)}));
    ASSERT_TRUE(m_grid.output().exportHtml(path("some.htm"), true));
    const QString html = read(path("some.htm"));
    // Two selected rows plus the heading row. Passing false afterwards writes every row even
    // though a selection exists.
    EXPECT_EQ(html.count(QStringLiteral("<tr>")), 3);
    EXPECT_TRUE(html.contains(QStringLiteral("Name 3")));
    EXPECT_TRUE(html.contains(QStringLiteral("Name 7")));
    EXPECT_FALSE(html.contains(QStringLiteral("Name 4")));
    ASSERT_TRUE(m_grid.output().exportHtml(path("all.htm"), false));
    EXPECT_EQ(read(path("all.htm")).count(QStringLiteral("<tr>")), m_rows + 1);
}

TEST_F(GridOutput, HtmlToAnUnwritablePlaceFailsAndSaysWhy) {
    QString error;
    // The path runs through folders that do not exist in the temporary directory, so the write
    // fails and the optional error pointer must receive a non-empty reason.
    EXPECT_FALSE(m_grid.output().exportHtml(path("missing/folder/out.htm"), false, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(GridOutput, ExportWaitsForRowsStillArriving) {
    // The final true makes the fake source hold rows back until deliver is called. Only 5 of 40
    // rows have arrived when the export starts, yet the file must hold all 40 rows plus the
    // heading.
    GridFakeSource arriving(
        {QStringLiteral("N")}, 40, [](qint64 id, int) { return QVariant(id); }, true);
    ui::DataGrid grid;
    grid.setDataSource(&arriving);
    arriving.deliver(5);
    ASSERT_TRUE(grid.output().exportHtml(path("late.htm"), false));
    EXPECT_EQ(read(path("late.htm")).count(QStringLiteral("<tr>")), 41);
}

TEST_F(GridOutput, SelectedRowsStillArrivingAreWaitedFor) {
    GridFakeSource arriving(
        {QStringLiteral("N")}, 40, [](qint64 id, int) { return QVariant(id + 100); }, true);
    ui::DataGrid grid;
    grid.setApproximateCount(40);  // the rows to come show as blank rows
    grid.setDataSource(&arriving);
    arriving.deliver(5);
    grid.resize(300, 600);
    grid.show();
    // Clicks the record selector beside row 12, beyond the five delivered rows, so the selected
    // row is one still to arrive; 4 pixels below the row's top puts the click inside it.
    QTest::mouseClick(grid.view().recordSelectors(), Qt::LeftButton, {},
                      QPoint(2, grid.view().rowViewportPosition(12) + 4));
    ASSERT_EQ(grid.selectedRows().count(), 1);
    ASSERT_TRUE(grid.output().exportHtml(path("late.htm"), true));
    const QString html = read(path("late.htm"));
    EXPECT_EQ(html.count(QStringLiteral("<tr>")), 2);
    // Row 12's value is 12 + 100 and can only be written once the export has waited for it. Its
    // bookmark must still name row 12 afterwards.
    EXPECT_TRUE(html.contains(QStringLiteral("<td>112</td>")));
    EXPECT_EQ(grid.selectedRows().bookmarks(), (QList<ui::Bookmark>{grid.bookmark(12)}));
}

TEST_F(GridOutput, PrintsPagesWithTheFooterAndOnlyTheSelectedRowsWhenAsked) {
    // Repeating column headers is why the last page is expected to carry AMOUNT.
    m_grid.output().printSettings().repeatColumnHeaders = true;
    const int pages = printPdf(path("all.pdf"), false);
    EXPECT_GE(pages, 2);  // 130 rows do not fit one page
    m_grid.selectedRows().add(m_grid.bookmark(5));
    // With one selected row and selectedOnly true, the print shrinks to one page. Printing all
    // rows again then gives the first count, so the selection leaves a full print unchanged.
    EXPECT_EQ(printPdf(path("one.pdf"), true), 1);
    EXPECT_EQ(printPdf(path("again.pdf"), false), pages);
#ifdef TARVO02_HAVE_QTPDF
    QPdfDocument document;
    ASSERT_EQ(document.load(path("all.pdf")), QPdfDocument::Error::None);
    ASSERT_EQ(document.pageCount(), pages);
    const QString first = document.getAllText(0).text();
    // The footer reads "Page n of total", so the first page carries the full count and the last
    // page carries it twice.
    EXPECT_TRUE(first.contains(QStringLiteral("Page 1 of %1").arg(pages))) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("Establishments")));
    EXPECT_TRUE(
        document.getAllText(pages - 1).text().contains(QStringLiteral("Page %1 of %1").arg(pages)));
    EXPECT_TRUE(document.getAllText(pages - 1).text().contains(QStringLiteral("AMOUNT")));

    QPdfDocument selected;
    ASSERT_EQ(selected.load(path("one.pdf")), QPdfDocument::Error::None);
    const QString text = selected.getAllText(0).text();
    EXPECT_TRUE(text.contains(QStringLiteral("Name 5")));
    EXPECT_FALSE(text.contains(QStringLiteral("Name 6")));
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1 of 1")));
#endif
}

#ifdef TARVO02_HAVE_QTPDF
// The text of every page of a PDF.
QStringList pdfPages(const QString& file) {
    // Returns an empty list when the file does not load, which the callers' size checks then
    // catch.
    QPdfDocument document;
    QStringList pages;
    if (document.load(file) == QPdfDocument::Error::None) {
        for (int page = 0; page < document.pageCount(); ++page) {
            pages << document.getAllText(page).text();
        }
    }
    return pages;
}
#endif

// What a column set too narrow for them prints: every digit of its figures, measured in the
// print font (larger here than the screen's), and whole words of its heading.
TEST_F(GridOutput, FiguresAndHeadingWordsPrintWholeInAColumnSetTooNarrow) {
    // A narrow width together with a 20-point grid font leaves the column too small for its text.
    // Widths are measured in the print font, so figures must still print whole.
    m_grid.column(1).setWidth(300);
    m_grid.column(1).setCaption(QStringLiteral("Sales per establishment Field"));
    QFont big = m_grid.gridFont();
    big.setPointSize(20);
    m_grid.setGridFont(big);
    printPdf(path("narrow.pdf"), false);
#ifdef TARVO02_HAVE_QTPDF
    const QStringList pages = pdfPages(path("narrow.pdf"));
    ASSERT_FALSE(pages.isEmpty());
    const QString all = pages.join(QLatin1Char('\n'));
    // The names, text, may end in "…" in their narrow column; a figure never does.
    EXPECT_FALSE(all.contains(QRegularExpression(QStringLiteral("[0-9,]\u2026"))))
        << all.toStdString();
    // Each figure must stand alone between whitespace or line ends, so a figure split across lines
    // or cut short fails.
    for (const char* figure : {"1,001", "12,001", "129,001"}) {
        const QRegularExpression whole(
            QStringLiteral("(^|\\s)%1(\\s|$)").arg(QLatin1String(figure)));
        EXPECT_TRUE(all.contains(whole)) << figure;
    }
    // The lowercase word can only come from the heading, because the grid caption starts with a
    // capital; it must appear whole on the first page.
    EXPECT_TRUE(pages.first().contains(QStringLiteral("establishment")))
        << pages.first().toStdString();
#endif
}

// A page that holds a single narrow column shows the grid's caption and subtitle whole, not
// cut to the column's width; the locked columns of a frozen pane print first on every page.
TEST_F(GridOutput, LaterPagesShowCaptionsWholeAndTheLockedColumnsFirst) {
    m_grid.setCaption(QStringLiteral("Establishments and payroll by county"));
    m_grid.setSplitCaption(QStringLiteral("Kestrum Province: all industries, 2002"));
    m_grid.output().printSettings().repeatGridHeader = true;
    m_grid.output().printSettings().repeatSplitHeaders = true;
    m_grid.output().printSettings().repeatColumnHeaders = true;
    m_grid.column(0).setWidth(10000);  // near seven inches: AMOUNT goes to its own page
    const int pages = printPdf(path("bands.pdf"), false);
#ifdef TARVO02_HAVE_QTPDF
    const QStringList wide = pdfPages(path("bands.pdf"));
    ASSERT_EQ(wide.size(), pages);
    ASSERT_GE(pages, 2);
    // The second page holds the band with AMOUNT alone, so it shows no names. Both captions must
    // still appear whole on every page.
    EXPECT_FALSE(wide[1].contains(QStringLiteral("Name 1")));
    EXPECT_TRUE(wide[1].contains(QStringLiteral("AMOUNT")));
    for (const QString& page : wide) {
        EXPECT_TRUE(page.contains(QStringLiteral("Establishments and payroll by county")))
            << page.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("Kestrum Province: all industries, 2002")))
            << page.toStdString();
    }
#endif

    // NAME locked in a frozen pane, AMOUNT scrolling: every page starts with the names.
    m_grid.column(0).setWidth(1500);
    // insertSplit(0) adds a pane before the grid's own pane. Showing only column 0 there and
    // hiding it in the own pane locks NAME, while the own pane scrolls AMOUNT and the 9000-wide
    // HIDDEN column, now shown again.
    ui::GridSplit& frozen = m_grid.insertSplit(0);
    for (int c = 0; c < m_grid.columnCount(); ++c) {
        frozen.setColumnVisible(c, c == 0);
    }
    m_grid.column(0).setVisible(false);
    m_grid.column(2).setVisible(true);
    m_grid.column(2).setWidth(9000);
    EXPECT_EQ(m_grid.output().frozenColumns(), (QList<int>{0}));
    const int lockedPages = printPdf(path("locked.pdf"), false);
    // The preview must paginate the same way, so its page count must equal the printed one.
    ui::GridPreview preview(m_grid, false);
    EXPECT_EQ(preview.pageCount(), lockedPages);
#ifdef TARVO02_HAVE_QTPDF
    const QStringList locked = pdfPages(path("locked.pdf"));
    ASSERT_EQ(locked.size(), lockedPages);
    ASSERT_GE(lockedPages, 4);  // two bands of rows, each printed across two pages
    for (int page = 0; page < lockedPages; ++page) {
        SCOPED_TRACE(page);
        EXPECT_TRUE(locked[page].contains(QStringLiteral("Area")));
        EXPECT_GE(locked[page].count(QStringLiteral("Name ")), 20) << locked[page].toStdString();
        // The pages alternate between bands. Even pages carry AMOUNT and odd pages the HIDDEN
        // column with its marker text, while every page repeats the locked heading and at least
        // twenty names.
        EXPECT_EQ(locked[page].contains(QStringLiteral("AMOUNT")), page % 2 == 0);
        EXPECT_EQ(locked[page].contains(QStringLiteral("secret")), page % 2 == 1);
    }
#endif
}

TEST_F(GridOutput, PreviewShowsThePagesThePrintMakes) {
    // Orientation 2 is expected to mean landscape, as PrintSettingsShapeThePage also checks.
    m_grid.output().printSettings().orientation = 2;
    const int printed = printPdf(path("all.pdf"), false);
    ui::GridPreview preview(m_grid, false);
    EXPECT_EQ(preview.pageCount(), printed);
    EXPECT_EQ(preview.pageText(), QStringLiteral("Page 1 of %1").arg(printed));
    // A page past the end is clamped to the last page, counted from zero.
    preview.showPage(printed + 5);
    EXPECT_EQ(preview.currentPage(), printed - 1);
    const QImage sheet = preview.renderPage(0, 72);
    EXPECT_EQ(sheet.size(), QSize(792, 612));  // landscape letter at 72 dots per inch
    EXPECT_NE(sheet.pixel(100, 50), QColor(Qt::white).rgb());  // the caption bar

    m_grid.selectedRows().add(m_grid.bookmark(1));
    EXPECT_EQ(ui::GridPreview(m_grid, true).pageCount(), 1);
}

// Two million rows give more than 20,000 pages. Showing page 20,000 (zero-based, shown as 20001)
// must read fewer than 200 values, so reaching it cannot walk the rows of earlier pages.
TEST(GridPreviewOfALongTable, PaintsALatePageWithoutReadingThePagesBeforeIt) {
    GridFakeSource source({QStringLiteral("N")}, 2'000'000,
                          [](qint64 id, int) { return QVariant(id); });
    ui::DataGrid grid;
    grid.setDataSource(&source);
    ui::GridPreview preview(grid, false);
    EXPECT_GT(preview.pageCount(), 20'000);
    const qint64 before = source.valueReads;
    preview.showPage(20'000);
    EXPECT_LT(source.valueReads - before, 200);
    EXPECT_EQ(preview.pageText(), QStringLiteral("Page 20001 of %1").arg(preview.pageCount()));
}

// The full GridPrinter count is the reference. Only row 299,999 holds 1e15, a sixteen-digit figure
// that needs a second band, so the unmeasured preview starts with fewer pages and reaches the
// printed count once measuring ends.
TEST(GridPreviewOfALongTable, ShowsItsFirstPageBeforeEveryRowIsMeasuredThenThePrintsLayout) {
    // Six columns of figures; only the last row's figures are wide enough to need a second band.
    constexpr qint64 Rows = 300'000;
    GridFakeSource source(
        {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
         QStringLiteral("E"), QStringLiteral("F")},
        Rows, [](qint64 id, int) { return QVariant(id == Rows - 1 ? 1e15 : double(id % 1000)); });
    ui::DataGrid grid;
    grid.setDataSource(&source);
    for (int c = 0; c < grid.columnCount(); ++c) {
        grid.column(c).setNumberFormat(QStringLiteral("#,##0"));
    }
    const int printed = ui::GridPrinter(grid, false).pageCount();

    ui::GridPreview preview(grid, false);
    EXPECT_FALSE(preview.isMeasured());
    EXPECT_EQ(preview.pageText(), QStringLiteral("Page 1 of %1").arg(preview.pageCount()));
    EXPECT_LT(preview.pageCount(), printed);
    // QTRY_VERIFY_WITH_TIMEOUT processes events while it polls, letting the measuring run for up
    // to 120 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(preview.isMeasured(), 120'000);
    EXPECT_EQ(preview.pageCount(), printed);
    EXPECT_EQ(preview.pageText(), QStringLiteral("Page 1 of %1").arg(printed));
}

TEST_F(GridOutput, ARowWalkStartsPastTheRowsItIsToldToSkip) {
    // Selected rows are 3, 4, 5, 10 and 11. Skip counts rows of the walked set, not row numbers:
    // over the selection, skip 2 starts at 5, skip 3 starts at 10 and skip 5 leaves nothing. Over
    // all rows, skip 7 starts at row 7 and skip 129 yields only the last row.
    for (const qint64 row : {3, 4, 5, 10, 11}) {
        m_grid.selectedRows().add(m_grid.bookmark(row));
    }
    const auto walked = [this](bool selectedOnly, qint64 skip) {
        QList<qint64> rows;
        m_grid.output().forEachRow(
            selectedOnly,
            [&](qint64 row) {
                rows << row;
                // Returning false ends the walk after the third row; true asks for the next one.
                return rows.size() < 3;
            },
            skip);
        return rows;
    };
    EXPECT_EQ(walked(true, 0), (QList<qint64>{3, 4, 5}));
    EXPECT_EQ(walked(true, 2), (QList<qint64>{5, 10, 11}));
    EXPECT_EQ(walked(true, 3), (QList<qint64>{10, 11}));
    EXPECT_EQ(walked(true, 5), QList<qint64>{});
    EXPECT_EQ(walked(false, 7), (QList<qint64>{7, 8, 9}));
    EXPECT_EQ(walked(false, m_rows - 1), QList<qint64>{m_rows - 1});
}

TEST_F(GridOutput, PrintSettingsShapeThePage) {
    m_grid.output().printSettings().orientation = 2;
    // Paper size 9 is expected to come out as A4.
    m_grid.output().printSettings().paperSize = 9;
    // 1440 is expected to become 72 points, twenty units to the point. The layout's top margin
    // reads back as 720 on the same scale.
    m_grid.output().printSettings().marginLeft = 1440;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path("wide.pdf"));
    m_grid.output().print(printer, false);
    const QPageLayout layout = printer.pageLayout();
    EXPECT_EQ(layout.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(layout.pageSize().id(), QPageSize::A4);
    EXPECT_NEAR(layout.margins(QPageLayout::Point).left(), 72.0, 0.01);

    ui::GridPrintSettings back;
    // setPageLayout converts the other way, so each field set above must survive a round trip
    // through QPageLayout.
    back.setPageLayout(layout);
    EXPECT_EQ(back.marginLeft, 1440);
    EXPECT_EQ(back.marginTop, 720);
    EXPECT_EQ(back.orientation, 2);
    EXPECT_EQ(back.paperSize, 9);
}

}  // namespace
