/*
 * Tests the report viewer against a database built fresh for each test: a Jet-style file in a
 * temporary folder holding table T of industries and a one-row table H. Each test builds a
 * ReportDesign over these tables and hands it to a ReportView through setReport. It then either
 * waits, by spinning the event loop, for the pages that arrive in slices, or forces them all with
 * completePages. After that it reads back page texts, page items, signals, widgets and keys.
 * Exported and printed PDFs are read back through the external pdfinfo and pdftotext tools, and
 * the free functions WrapLines, ItemFont and PaintPage are checked directly.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QtTest/QTest>
#include <set>

#include "platform/base/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/JetSql.h"
#include "platform/report/PageModel.h"
#include "platform/report/ReportData.h"
#include "platform/report/ReportView.h"
#include "support/ErrorOf.h"
#include "support/Keyboard.h"
#include "support/PreviewChecks.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedDialogs.h"

namespace {

// The standard output of a reader of the poppler tools (an empty text when it fails).
QString runTool(const char* program, const QStringList& arguments) {
    // Blocks for up to 30 seconds. A timeout or a nonzero exit records a non-fatal gtest failure
    // carrying the tool's error output, and the empty text then also fails the caller's own
    // expectation, while the test goes on.
    QProcess process;
    process.start(QLatin1String(program), arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        ADD_FAILURE() << program << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

using report::Align;
using report::PageItem;
using report::ReportDesign;
using report::ReportView;

// A database of 150 industries in table T (CODE, TITLE, SALES) and a one-row header table H.
class ReportViewTest : public ::testing::Test {
  protected:
    // The file lives inside dir, which is removed with the fixture, so rows one test adds or
    // deletes never reach another test.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath(QStringLiteral("rpt.mdb"));
        db::createDatabase(file);
        db::Connection cn;
        cn.open(QStringLiteral("Data Source=") + db::quoteConnectionValue(file));
        cn.execute(QStringLiteral("CREATE TABLE T (CODE TEXT, TITLE TEXT, SALES TEXT)"));
        cn.execute(QStringLiteral("CREATE TABLE H (CAPTION TEXT)"));
        cn.execute(QStringLiteral("INSERT INTO H VALUES ('Table 2: by sector')"));
        cn.beginTrans();
        for (int i = 1; i <= 150; ++i) {
            // For i = 1 the row is ('101', 'Industry number 1', '1,000'). Codes run from 101 to
            // 250, and %L1 writes i * 1000 with the locale's group separator, which the texts
            // expected below take to be a comma.
            cn.execute(
                QStringLiteral("INSERT INTO T VALUES (?, ?, ?)"),
                {QStringLiteral("%1").arg(100 + i), QStringLiteral("Industry number %1").arg(i),
                 QStringLiteral("%L1").arg(i * 1000)});
        }
        cn.commitTrans();
    }

    // Column widths are 50, 200 and 80; the last flag is set only on TITLE, the column the address
    // test narrows and expects to wrap. SALES is right-aligned, and its two-line heading is what
    // the heading search in the first test looks for.
    ReportDesign design() const {
        ReportDesign d;
        d.key = QStringLiteral("TEST");
        d.title = QStringLiteral("Sales by Industry");
        // The field reference is filled from H's single row, so the second text line of every page
        // reads 'Table 2: by sector'.
        d.headerLines = {QStringLiteral("{H.CAPTION}")};
        d.tables = {{QStringLiteral("T"), file}, {QStringLiteral("H"), file}};
        d.detailTable = QStringLiteral("T");
        // H is joined with empty member lists; because H has one row, the detail count stays that
        // of T, 150 in the first test.
        d.joins = {{QStringLiteral("H"), {}, {}}};
        d.columns = {
            {QStringLiteral("CODE"), QStringLiteral("Code"), 50, Align::Left, false},
            {QStringLiteral("TITLE"), QStringLiteral("Title"), 200, Align::Left, true},
            {QStringLiteral("SALES"), QStringLiteral("Sales\n($1,000)"), 80, Align::Right, false}};
        return d;
    }

    // Compares the whole item text, so '103' finds only that code cell and not a row that merely
    // contains it; returns null when no text item matches.
    static const PageItem* itemWithText(const report::Page& page, const QString& text) {
        for (const PageItem& item : page.items) {
            if (item.kind == PageItem::Kind::Text && item.text == text) {
                return &item;
            }
        }
        return nullptr;
    }

    // Holds rpt.mdb and every PDF a test writes, all deleted when the fixture is destroyed.
    QTemporaryDir dir;
    QString file;
};

// completePages lays out every page before the checks, so pageCount is final and 'Page n of m' can
// be checked against it on each page.
TEST_F(ReportViewTest, PagesRepeatTitleAndHeadingsAndNumberThemAll) {
    ReportView view;
    view.setReport(design());
    view.completePages();
    ASSERT_EQ(view.rowCount(), 150);
    const int pages = view.pageCount();
    ASSERT_GE(pages, 3);

    // pageText gives one text line per line of the page, with the cells of a row joined by tabs,
    // so the first detail row reads '101\tIndustry number 1\t1,000'.
    const QStringList first = view.pageText(0).split(QLatin1Char('\n'));
    // Reading order: title, header line, headings, then rows in table order.
    EXPECT_EQ(first[0], QStringLiteral("Sales by Industry"));
    EXPECT_EQ(first[1], QStringLiteral("Table 2: by sector"));
    EXPECT_TRUE(first[2].startsWith(QStringLiteral("Code\tTitle\tSales"))) << qPrintable(first[2]);
    const qsizetype row = first.indexOf(QStringLiteral("101\tIndustry number 1\t1,000"));
    ASSERT_GT(row, 2);
    EXPECT_EQ(first[row + 1], QStringLiteral("102\tIndustry number 2\t2,000"));
    EXPECT_EQ(first.last(), QStringLiteral("Page 1 of %1").arg(pages));

    QStringList seen;
    for (int p = 0; p < pages; ++p) {
        const QStringList lines = view.pageText(p).split(QLatin1Char('\n'));
        EXPECT_EQ(lines[0], QStringLiteral("Sales by Industry")) << p;
        EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Code\tTitle\tSales"))) << p;
        EXPECT_EQ(lines.last(), QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages));
        for (const QString& line : lines) {
            if (line.contains(QStringLiteral("Industry number"))) {
                seen << line;
            }
        }
        // Nothing runs into the footer.
        for (const PageItem& item : view.page(p).items) {
            // 36 page units are kept above the lower edge for the footer; every item's bottom must
            // stay above that line.
            EXPECT_LE(item.rect.bottom(), view.pageSize().height() - 36);
        }
    }
    // Every row once, in order, across the pages.
    ASSERT_EQ(seen.size(), 150);
    // The last of the 150 rows: code 100 + 150 = 250, and 150 * 1000 shown as 150,000.
    EXPECT_EQ(seen.last(), QStringLiteral("250\tIndustry number 150\t150,000"));

    // Figures are right-aligned on their column's right edge, as is their heading.
    const auto& items = view.page(0).items;
    const PageItem* figure = itemWithText(view.page(0), QStringLiteral("1,000"));
    ASSERT_TRUE(figure);
    EXPECT_EQ(figure->align, Align::Right);
    const auto heading = std::find_if(items.begin(), items.end(), [](const PageItem& i) {
        return i.text.startsWith(QStringLiteral("Sales\n"));
    });
    ASSERT_NE(heading, items.end());
    EXPECT_EQ(heading->align, Align::Right);
    // Compared exactly rather than within a tolerance: the heading and the figure must end on the
    // same right edge.
    EXPECT_DOUBLE_EQ(heading->rect.right(), figure->rect.right());
}

TEST_F(ReportViewTest, RowsAreReadWhenSetAndPagesArriveInSlices) {
    db::Connection cn;
    cn.open(QStringLiteral("Data Source=") + db::quoteConnectionValue(file));
    // The recursive CTE counts from 1 to 2000, adding rows X1 to X2000 with TITLE 'More' and SALES
    // i; with the first 150 rows that makes 2150.
    cn.execute(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                       "WHERE i < 2000) INSERT INTO T SELECT 'X' || i, 'More', i FROM n"));
    ReportView view;
    QSignalSpy pagesChanged(&view, &ReportView::pagesChanged);
    view.setReport(design());
    // setReport returns before the rows are all laid out, and isComplete is still false at this
    // point.
    EXPECT_FALSE(view.isComplete());
    // The test depends on this early request: currentPage must equal the last page once layout
    // ends.
    view.lastPage();  // asked early: shown once laid out
    // A later rebuild of the table does not reach the open view: refused while the rows are
    // read, unseen after.
    try {
        cn.execute(QStringLiteral("DELETE FROM T"));
    } catch (const AppError&) {
        QTRY_VERIFY(view.isComplete());
        cn.execute(QStringLiteral("DELETE FROM T"));
    }
    // QTRY_VERIFY keeps the event loop turning, and that loop is where the slices of pages arrive.
    QTRY_VERIFY(view.isComplete());
    // More than two signals means the pages came in several slices; the second argument of the
    // last signal is true.
    EXPECT_GT(pagesChanged.count(), 2);
    EXPECT_TRUE(pagesChanged.last().at(1).toBool());
    EXPECT_EQ(view.rowCount(), 2150);
    EXPECT_EQ(view.currentPage(), view.pageCount() - 1);
    EXPECT_TRUE(view.pageText(view.currentPage()).contains(QStringLiteral("X2000\tMore\t2000")));

    // A new setReport reads T again, now empty, so the deletion shows only in a fresh report.
    view.setReport(design());
    view.completePages();
    EXPECT_EQ(view.rowCount(), 0);
    EXPECT_EQ(view.pageCount(), 1);  // headings and footer, no rows
}

TEST_F(ReportViewTest, WindowAnswersWhileABigReportIsReadAndClosesMidway) {
    db::Connection cn;
    cn.open(QStringLiteral("Data Source=") + db::quoteConnectionValue(file));
    cn.execute(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                       "WHERE i < 300000) INSERT INTO T SELECT 'X' || i, 'More', i FROM n"));
    // The recursive CTE in this view has no stopping WHERE, so selecting from it never ends.
    cn.execute(
        QStringLiteral("CREATE VIEW Endless AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                       "SELECT i + 1 FROM n) SELECT 'X' || i AS CODE, 'More' AS TITLE, "
                       "i AS SALES FROM n"));
    cn.close();
    ReportDesign d = design();
    // CODE is text, so the sort is textual: 'X99999' sorts after 'X300000' and after the digit
    // codes, which makes row 300149, the last of 150 + 300000, read X99999.
    d.sortFields = {QStringLiteral("CODE")};

    {
        // Rows without end: setReport returns all the same, and closing stops the reader.
        ReportDesign endless = d;
        endless.tables = {{QStringLiteral("Endless"), file}, {QStringLiteral("H"), file}};
        endless.detailTable = QStringLiteral("Endless");
        // Leaving the block destroys this view while its read cannot finish, so the test goes on
        // only if destruction stops the reader.
        ReportView closed;
        closed.setReport(endless);
    }
    ReportView view;
    view.setReport(d);
    bool answeredEarly = false;
    // A zero-delay single shot runs on the first turn of the event loop after setReport. Seeing a
    // row count of 0 there shows that the window answered before the rows were read.
    QTimer::singleShot(0, &view, [&] { answeredEarly = view.rowCount() == 0; });
    QTRY_VERIFY_WITH_TIMEOUT(view.isComplete(), 60000);
    EXPECT_TRUE(answeredEarly);
    EXPECT_EQ(view.rowCount(), 300150);
    EXPECT_TRUE(view.pageText(0).contains(QStringLiteral("101\tIndustry number 1")));
    // Pages are made when asked for, numbered against the count of them all.
    const int pages = view.pageCount();
    EXPECT_GT(pages, 5000);
    // Both placeholders take pages, so the last page must end with 'Page m of m'.
    EXPECT_TRUE(view.pageText(pages - 1).endsWith(QStringLiteral("Page %1 of %1").arg(pages)));
    EXPECT_TRUE(view.pageText(pages / 2).endsWith(
        QStringLiteral("Page %1 of %2").arg(pages / 2 + 1).arg(pages)));
    // The rows keep the texts shown, a few bytes each: no object per row or per value.
    const report::ReportData data = report::ReadReport(d);
    EXPECT_EQ(data.rowCount(), 300150);
    // Under 64 bytes per row, on average, for the three shown texts, such as 'X150000', 'More' and
    // '150000'.
    EXPECT_LT(data.rows.footprint() / data.rowCount(), 64);
    EXPECT_EQ(data.text(300149, data.field(QStringLiteral("CODE"))), QStringLiteral("X99999"));
}

// like '11*' matches codes 110 to 119 only, since codes start at 101. The caption test holds for
// H's one row, so 10 rows remain.
TEST_F(ReportViewTest, SelectionAndBadDesignsGiveErrorsNotCrashes) {
    ReportView view;
    ReportDesign d = design();
    d.selection = QStringLiteral("{T.CODE} like '11*' and {H.CAPTION} <> ''");
    view.setReport(d);
    view.completePages();
    EXPECT_EQ(view.rowCount(), 10);  // 110 to 119
    const QString text = view.pageText(0);
    EXPECT_TRUE(text.contains(QStringLiteral("110\tIndustry number 10")));
    EXPECT_FALSE(text.contains(QStringLiteral("101\t")));

    // Each case changes a fresh copy of the design and returns the error code that setReport
    // throws, as caught by errorOf.
    const auto failing = [&](auto change) {
        ReportDesign bad = design();
        change(bad);
        return errorOf([&] { view.setReport(bad); });
    };
    // The quote is never closed, so the selection cannot be parsed.
    EXPECT_EQ(failing([](ReportDesign& b) { b.selection = QStringLiteral("{T.CODE} = '1"); }),
              err::SyntaxError);
    EXPECT_EQ(failing([](ReportDesign& b) { b.columns[0].field = QStringLiteral("NOPE"); }),
              err::ItemNotFound);
    EXPECT_EQ(failing([](ReportDesign& b) { b.headerLines = {QStringLiteral("{H.NOPE}")}; }),
              err::ItemNotFound);
    EXPECT_EQ(failing([](ReportDesign& b) { b.tables[0].name = QStringLiteral("Missing"); }),
              err::TableNotFound);
    EXPECT_EQ(failing([](ReportDesign& b) { b.tables[1].location.clear(); }), err::DbFileNotFound);
    // A missing database file only has to give some error, so any nonzero code passes.
    EXPECT_NE(failing([&](ReportDesign& b) {
                  b.tables[0].location = dir.filePath(QStringLiteral("none.mdb"));
              }),
              0);
    // The design has two tables, so index 3 is out of range.
    EXPECT_EQ(errorOf([&] { d.setLocation(3, file); }), err::SubscriptOutOfRange);
    // The view keeps the report it had.
    EXPECT_EQ(view.rowCount(), 10);
}

// A click sends the whole text of the item under the pointer, and only one signal per click.
TEST_F(ReportViewTest, ClickSendsTheTextUnderThePointer) {
    ReportView view;
    view.resize(900, 700);
    view.setReport(design());
    view.completePages();
    QSignalSpy clicked(&view, &ReportView::objectClicked);
    const report::Page& page = view.page(0);
    const PageItem* code = itemWithText(page, QStringLiteral("103"));
    ASSERT_TRUE(code);
    // clickAt takes a page index and a point in page units, and the centre of an item's rect lies
    // on its text.
    view.clickAt(0, code->rect.center());
    // Off every text: nothing.
    view.clickAt(0, QPointF(2, 2));
    // Exactly one signal: the click at (2, 2), in the margin, sent none.
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toString(), QStringLiteral("103"));

    // Through the mouse on the page widget, at 200 % zoom.
    view.setZoom(200);
    auto* widget = view.findChild<QWidget*>(QStringLiteral("ReportPage"));
    ASSERT_TRUE(widget);
    const PageItem* sales = itemWithText(page, QStringLiteral("3,000"));
    ASSERT_TRUE(sales);
    // Widget pixels per page unit are the zoom times dpi over 72. At 96 dpi this is 2.67, so a
    // point at x 100 lands on pixel 267.
    const double scale = 2.0 * widget->logicalDpiX() / 72.0;
    QTest::mouseClick(widget, Qt::LeftButton, {}, (sales->rect.center() * scale).toPoint());
    ASSERT_EQ(clicked.count(), 2);
    EXPECT_EQ(clicked.at(1).at(0).toString(), QStringLiteral("3,000"));
}

TEST_F(ReportViewTest, GroupTreePaneShowsOnlyWhenTheReportHasGroups) {
    ReportView view;
    view.setGroupTreeVisible(true);
    // isVisible on the pane is true only once the view itself is shown.
    view.show();
    auto* tree = view.findChild<QWidget*>(QStringLiteral("GroupTree"));
    ASSERT_TRUE(tree);
    view.setReport(design());
    view.completePages();
    EXPECT_TRUE(view.groupTreeVisible());  // the setting stays
    EXPECT_FALSE(tree->isVisible());       // but the empty pane is hidden

    ReportDesign grouped = design();
    // Grouping on TITLE gives the tree entries, so the pane appears while the setting stays on.
    grouped.groupField = QStringLiteral("TITLE");
    grouped.groupLine = QStringLiteral("{TITLE}");
    view.setReport(grouped);
    view.completePages();
    EXPECT_TRUE(tree->isVisible());
    view.setGroupTreeVisible(false);
    EXPECT_FALSE(tree->isVisible());
}

TEST_F(ReportViewTest, NavigationSaysPageNOfM) {
    ReportView view;
    view.setReport(design());
    view.completePages();
    auto* label = view.findChild<QLabel*>(QStringLiteral("lblPage"));
    ASSERT_TRUE(label);
    const int m = view.pageCount();
    EXPECT_EQ(label->text(), QStringLiteral("Page 1 of %1").arg(m));
    view.nextPage();
    EXPECT_EQ(label->text(), QStringLiteral("Page 2 of %1").arg(m));
    view.lastPage();
    EXPECT_EQ(view.currentPage(), m - 1);
    view.nextPage();  // stays on the last
    EXPECT_EQ(view.currentPage(), m - 1);
    view.findChild<QAction*>(QStringLiteral("actFirstPage"))->trigger();
    EXPECT_EQ(view.currentPage(), 0);
    // On the first page the previous-page command is disabled.
    EXPECT_FALSE(view.findChild<QAction*>(QStringLiteral("actPreviousPage"))->isEnabled());
}

// By keys alone: the page has them first; Ctrl+PageDown, Ctrl+PageUp, Ctrl+End and Ctrl+Home
// turn the pages; PageDown at the foot of a page reads on at the top of the next, PageUp at its
// top back at the foot of the one before; Tab goes round every command of the toolbar, and
// Space presses it.
TEST_F(ReportViewTest, KeysAlonePageThroughAndReachEveryCommand) {
    ReportView view;
    // At 700 by 450 the page is taller than the viewport, so PageDown scrolls within a page before
    // it turns to the next.
    view.resize(700, 450);
    view.setReport(design());
    view.completePages();
    const int pages = view.pageCount();
    ASSERT_GE(pages, 3);
    // Keyboard focus needs an active window, and the page area must hold it first.
    ASSERT_TRUE(keyboard::showActive(view));
    auto* page = view.findChild<QScrollArea*>();
    auto* label = view.findChild<QLabel*>(QStringLiteral("lblPage"));
    ASSERT_TRUE(page && label);
    ASSERT_EQ(keyboard::focus(), page) << keyboard::describe(keyboard::focus());
    const auto at = [&](int n) { return QStringLiteral("Page %1 of %2").arg(n).arg(pages); };

    keyboard::press(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(label->text(), at(2));
    keyboard::press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(label->text(), at(pages));
    keyboard::press(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(label->text(), at(pages - 1));
    keyboard::press(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(label->text(), at(1));

    QScrollBar& down = *page->verticalScrollBar();
    ASSERT_GT(down.maximum(), 0) << "the page must be taller than the window";
    keyboard::press(Qt::Key_PageDown);
    EXPECT_EQ(label->text(), at(1));
    EXPECT_GT(down.value(), 0);
    // The loop is capped at 20 presses: each press either scrolls or, at the foot of the page,
    // turns it.
    for (int i = 0; i < 20 && view.currentPage() == 0; ++i) {
        keyboard::press(Qt::Key_PageDown);
    }
    EXPECT_EQ(label->text(), at(2));
    EXPECT_EQ(down.value(), 0);
    keyboard::press(Qt::Key_PageUp);
    EXPECT_EQ(label->text(), at(1));
    EXPECT_EQ(down.value(), down.maximum());

    // Away from the first page every command is enabled; Tab goes round them all.
    keyboard::press(Qt::Key_PageDown, Qt::ControlModifier);
    auto* bar = view.findChild<QToolBar*>(QStringLiteral("ReportToolbar"));
    ASSERT_TRUE(bar);
    const auto button = [&](const char* name) {
        return bar->widgetForAction(view.findChild<QAction*>(QLatin1String(name)));
    };
    const char* const commands[] = {"actGroupTree", "actFirstPage", "actPreviousPage",
                                    "actNextPage",  "actLastPage",  "actPrint",
                                    "actPreview",   "actExport"};
    std::set<QWidget*> reached;
    // Stops once focus comes back to the page after a full round; the 30-press cap ends a round
    // that never returns.
    for (int i = 0; i < 30; ++i) {
        keyboard::press(Qt::Key_Tab);
        reached.insert(keyboard::focus());
        if (keyboard::focus() == page) {
            break;
        }
    }
    for (const char* command : commands) {
        EXPECT_TRUE(reached.contains(button(command))) << command;
    }
    EXPECT_TRUE(reached.contains(view.findChild<QComboBox*>(QStringLiteral("cboZoom"))));

    // From page 2, Next goes to page 3.
    ASSERT_TRUE(keyboard::tabTo(button("actNextPage")));
    keyboard::press(Qt::Key_Space);
    EXPECT_EQ(label->text(), at(3));
    ASSERT_TRUE(keyboard::tabTo(button("actFirstPage")));
    keyboard::press(Qt::Key_Space);
    EXPECT_EQ(label->text(), at(1));
    ASSERT_TRUE(keyboard::tabTo(button("actLastPage")));
    keyboard::press(Qt::Key_Space);
    EXPECT_EQ(label->text(), at(pages));
    ASSERT_TRUE(keyboard::tabTo(button("actPreviousPage")));
    keyboard::press(Qt::Key_Space);
    EXPECT_EQ(label->text(), at(pages - 1));

    // Each expect call answers the next dialog shown. Print and Preview each open one window,
    // which is cancelled here.
    ScriptedDialogs dialogs;
    dialogs.expectCancel();
    ASSERT_TRUE(keyboard::tabTo(button("actPrint")));
    keyboard::press(Qt::Key_Space);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().kind, ui::DialogKind::Window);
    dialogs.expectCancel();
    ASSERT_TRUE(keyboard::tabTo(button("actPreview")));
    keyboard::press(Qt::Key_Space);
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.last().kind, ui::DialogKind::Window);
    const QString pdf = dir.filePath(QStringLiteral("keys.pdf"));
    // Export asks for a file name through a save dialog, which is answered with keys.pdf; the file
    // must then exist.
    dialogs.expectFileSave(pdf);
    ASSERT_TRUE(keyboard::tabTo(button("actExport")));
    keyboard::press(Qt::Key_Space);
    EXPECT_TRUE(QFile::exists(pdf));
}

// A page wider than the window opens at the zoom that shows its whole width, which the zoom box
// says; a page that fits opens at 100 %. A zoom chosen in the box stays whatever the width.
TEST_F(ReportViewTest, OpensAtTheZoomThatShowsThePageWholeWidth) {
    // A landscape page at 800 and a portrait page at 700 are wider than their window at 100 %,
    // while 1200 holds a portrait page.
    const struct {
        bool landscape;
        int width;
        bool fits;  // at 100 %
    } cases[] = {{true, 800, false}, {false, 700, false}, {false, 1200, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        ReportView view;
        view.resize(c.width, 600);
        ReportDesign d = design();
        d.landscape = c.landscape;
        view.setReport(d);
        ASSERT_TRUE(keyboard::showActive(view));
        auto* page = view.findChild<QScrollArea*>();
        auto* zoomBox = view.findChild<QComboBox*>(QStringLiteral("cboZoom"));
        ASSERT_TRUE(page && zoomBox);
        // A horizontal scroll range of zero means the whole page width is showing.
        EXPECT_EQ(page->horizontalScrollBar()->maximum(), 0);
        EXPECT_EQ(zoomBox->currentText(), QStringLiteral("%1%").arg(view.zoom()));
        if (c.fits) {
            EXPECT_EQ(view.zoom(), 100);
        } else {
            EXPECT_LT(view.zoom(), 100);
            EXPECT_GT(view.zoom(), 50);
        }
        if (c.landscape) {
            ASSERT_TRUE(keyboard::tabTo(zoomBox));
            // End in the focused zoom box selects its last entry, 300 %.
            keyboard::press(Qt::Key_End);  // the box's last zoom
            EXPECT_EQ(view.zoom(), 300);
            EXPECT_GT(page->horizontalScrollBar()->maximum(), 0);
            // Narrowing the window after choosing 300 % keeps that zoom, with no refitting.
            view.resize(c.width - 100, 600);
            EXPECT_EQ(view.zoom(), 300);
            EXPECT_EQ(zoomBox->currentText(), QStringLiteral("300%"));
        }
    }
}

// The toolbar's preview opens as every preview does: the same commands, its first page whole;
// Next page, clicked, shows the second page whole.
TEST_F(ReportViewTest, PreviewOpensOnItsFirstPageWhole) {
    ReportView view;
    view.setReport(design());
    view.resize(800, 600);
    view.show();
    ScriptedDialogs dialogs;
    // The lambda runs on the preview dialog when it opens; reject closes the dialog so that the
    // mouse click returns.
    dialogs.expectWindow([](QDialog& preview) {
        expectPreviewOpensWhole(preview);
        expectNextPageWhole(preview);
        preview.reject();
    });
    auto* bar = view.findChild<QToolBar*>();
    auto* command = view.findChild<QAction*>(QStringLiteral("actPreview"));
    ASSERT_TRUE(bar && command);
    QTest::mouseClick(bar->widgetForAction(command), Qt::LeftButton);
    EXPECT_EQ(dialogs.shown().size(), 1u);
}

TEST_F(ReportViewTest, ExportsEveryPageToPdf) {
    ReportView view;
    view.setReport(design());  // export lays out what is still missing
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    view.exportPdf(pdf);
    const int pages = view.pageCount();
    // Read back by an independent reader.
    EXPECT_EQ(runTool("pdfinfo", {pdf})
                  .section(QStringLiteral("Pages:"), 1)
                  .section('\n', 0, 0)
                  .trimmed(),
              QString::number(pages));
    const QString first = runTool("pdftotext", {"-f", "1", "-l", "1", pdf, "-"});
    EXPECT_TRUE(first.contains(QStringLiteral("Sales by Industry"))) << qPrintable(first);
    // The line break matters: a bare 'Industry number 1' would also match rows 10 to 19 and 100 to
    // 150.
    EXPECT_TRUE(first.contains(QStringLiteral("Industry number 1\n")));
    const QString last = QString::number(pages);
    EXPECT_TRUE(runTool("pdftotext", {"-f", last, "-l", last, pdf, "-"})
                    .contains(QStringLiteral("Page %1 of %1").arg(pages)));
    // A folder that does not exist: the error, and nothing left behind.
    EXPECT_EQ(errorOf([&] { view.exportPdf(dir.filePath(QStringLiteral("no/report.pdf"))); }),
              err::PathNotFound);

    // Printing paints the same pages on the paper, margins included in the layout.
    const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
    // Letter paper at high resolution must still give the export's page count, which is held in
    // last.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printed);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    view.printTo(printer);
    const QString info = runTool("pdfinfo", {printed});
    EXPECT_EQ(info.section(QStringLiteral("Pages:"), 1).section('\n', 0, 0).trimmed(), last);
    EXPECT_TRUE(runTool("pdftotext", {"-f", "1", "-l", "1", printed, "-"})
                    .contains(QStringLiteral("Industry number 1\n")));
}

TEST(WrapLines, AWordWiderThanTheColumnBreaksRatherThanBeingCut) {
    const QFontMetricsF metrics(report::ItemFont(8, false));
    // narrow is the width of 'harnwick.exam', so 'harnwick.example' cannot fit on one line but
    // 'harnwick.' can.
    const double narrow = metrics.horizontalAdvance(QStringLiteral("harnwick.exam"));
    const struct {
        const char* text;
        double width;
        QStringList lines;
    } cases[] = {
        {"fits", 200, {"fits"}},
        {"two words", metrics.horizontalAdvance(QStringLiteral("words")) + 1, {"two", "words"}},
        {"line one\nline two", 200, {"line one", "line two"}},
        // After "@" and "." where they are.
        {"velmar@harnwick.example", narrow, {"velmar@", "harnwick.", "example"}},
        {"Mail velmar@harnwick.example", narrow, {"Mail", "velmar@", "harnwick.", "example"}},
        {"", 10, {""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(report::WrapLines(QLatin1String(c.text), metrics, c.width), c.lines) << c.text;
    }
    // Without a mark: at any character, every line within the width, nothing lost.
    const QString plain = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789");
    const double width = metrics.horizontalAdvance(QStringLiteral("abcdefgh"));
    const QStringList lines = report::WrapLines(plain, metrics, width);
    EXPECT_GT(lines.size(), 3);
    EXPECT_EQ(lines.join(QString()), plain);
    for (const QString& line : lines) {
        EXPECT_LE(metrics.horizontalAdvance(line), width) << qPrintable(line);
    }
    // A character wider than the column still shows.
    EXPECT_EQ(report::WrapLines(QStringLiteral("WW"), metrics, 1), (QStringList{"W", "W"}));
}

TEST_F(ReportViewTest, ALongAddressInAWrappingColumnIsShownWholeOnScreenAndInPdf) {
    const QString address = QStringLiteral("velmar.contacts-for-data-users@harnwick.example");
    db::Connection cn;
    cn.open(QStringLiteral("Data Source=") + db::quoteConnectionValue(file));
    cn.execute(QStringLiteral("DELETE FROM T"));
    cn.execute(QStringLiteral("INSERT INTO T VALUES ('1', ?, '5')"), {address});
    cn.close();
    ReportDesign d = design();
    // At a width of 60, far narrower than the address, the TITLE column must wrap it onto several
    // lines.
    d.columns[1].width = 60;
    ReportView view;
    view.setReport(d);
    view.completePages();
    const PageItem* cell = itemWithText(view.page(0), address);
    ASSERT_TRUE(cell);
    // Wrapping with the cell's own font and width reproduces the lines the layout made, and the
    // rect must be tall enough for all of them, with 0.01 allowed for rounding.
    const QFontMetricsF metrics(report::ItemFont(cell->size, cell->bold));
    const QStringList lines = report::WrapLines(cell->text, metrics, cell->rect.width());
    EXPECT_GT(lines.size(), 1);
    EXPECT_GE(cell->rect.height() + 0.01, lines.size() * metrics.height());

    // What the page paints: every line's ink inside the column.
    QImage image(view.pageSize().toSize() * 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.scale(2, 2);
        report::PageItem only = *cell;
        // Only the one cell is painted, so every dark pixel belongs to the address.
        report::PaintPage(painter, report::Page{{only}});
    }
    int inkLeft = image.width(), inkRight = -1, inkBottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Any pixel darker than mid-grey counts as ink.
            if (qGray(image.pixel(x, y)) < 128) {
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x);
                inkBottom = std::max(inkBottom, y);
            }
        }
    }
    EXPECT_GE(inkLeft, int(cell->rect.left() * 2) - 1);
    EXPECT_LE(inkRight, int(cell->rect.right() * 2) + 1);
    // Ink below the top of the last line shows that the last line was painted and not clipped
    // away.
    EXPECT_GT(inkBottom, int((cell->rect.top() + metrics.height() * (lines.size() - 1)) * 2));

    const QString pdf = dir.filePath(QStringLiteral("contacts.pdf"));
    view.exportPdf(pdf);
    // -raw keeps the text in content order; line breaks are removed because the address is split
    // over several lines.
    QString text = runTool("pdftotext", {"-raw", pdf, "-"});
    text.remove(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(address)) << qPrintable(text);
}

}  // namespace
