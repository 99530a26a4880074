/*
 * End-to-end tests of the report viewer windows. Each test drives the Quick Report form through
 * its topic, table and tree choices, then presses OK. It inspects the frmCRView92 window that
 * appears, its ReportView pages, and the drill-down (frmCRVGeoNaics) and File Info
 * (frmCRVFileInfo) windows reached from the viewers. The fixture installs the quick report files
 * on a SampleDisc before starting it, and closes every viewer after each test so no instance
 * outlives its test. Page text is read as lines of tab-separated cells, so expectations compare
 * whole lines or line starts.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include "core/DDConnections.h"
#include "core/EmpSize.h"
#include "core/FinderCriteria.h"
#include "core/LookupCaches.h"
#include "platform/db/Connection.h"
#include "platform/report/ReportView.h"
#include "platform/ui/tree/OnDemandTree.h"
#include "reports/frmCRVFileInfo.h"
#include "reports/frmCRVGeoNaics.h"
#include "reports/frmCRView92.h"
#include "reports/frmQuick.h"
#include "support/FileBytes.h"
#include "support/Keyboard.h"
#include "support/OpenWindows.h"
#include "support/QStringPrinter.h"
#include "support/QuickReportDisc.h"
#include "support/ReadOnlyMedium.h"
#include "support/SampleDisc.h"
#include "support/ScopedEnv.h"
#include "support/ScriptedDialogs.h"

namespace {

// Closes only the four report window kinds and leaves other top-level widgets open. It then
// delivers pending DeferredDelete events so windows deleted on close are gone at once. Checks of
// instance() == nullptr after a close rely on this flush.
void closeAll() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<frmCRView92*>(w) || qobject_cast<frmCRVGeoNaics*>(w) ||
            qobject_cast<frmCRVFileInfo*>(w) || qobject_cast<frmQuick*>(w)) {
            w->close();
        }
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Clicks the first item of the report whose text is `text`, as the mouse does.
// The first page once the rows are in.
QString firstPage(report::ReportView* view) {
    view->completePages();
    return view->pageText(0);
}

// Scans every item of every page for an exact text match and clicks the centre of the first one
// found, so the view's own click path runs rather than a direct objectClicked call. Returns false
// when no item carries that text, and nothing is clicked.
bool clickText(report::ReportView& view, const QString& text) {
    view.completePages();
    view.completePages();
    for (int p = 0; p < view.pageCount(); ++p) {
        for (const report::PageItem& item : view.page(p).items) {
            if (item.text == text) {
                view.clickAt(p, item.rect.center());
                return true;
            }
        }
    }
    return false;
}

// SetUp adds the quick report files before start(), so they are in place once the disc runs.
// TearDown closes the viewers so one test's windows never reach the next.
class ReportViewers : public ::testing::Test {
  protected:
    void SetUp() override {
        AddQuickReportFiles(disc);
        disc.start();
    }
    void TearDown() override { closeAll(); }

    // Builds the report of a topic's table for the node reached from the root through nodes
    // whose texts begin with each of `path`; returns its viewer.
    frmCRView92* build(int topic, int table, const QStringList& path) {
        // The topic is set and its click handler called before the table index is chosen; the tree
        // walk then starts from the first node the form's tree holds after both choices.
        frmQuick& q = frmQuick::showWindow();
        q.cboTopics()->setCurrentIndex(topic);
        q.cboTopics_Click();
        q.cmbTable()->setCurrentIndex(table);
        ui::TreeNode* node = q.TreeList()->firstNode();
        // Each prefix expands the current node and then takes the first child whose text starts
        // with it. A trailing space, as in "42 ", keeps the prefix from also matching a text such
        // as "423 ...".
        for (const QString& prefix : path) {
            node->setExpanded(true);
            ui::TreeNode* next = nullptr;
            for (int i = 0; i < node->childCount() && !next; ++i) {
                if (node->child(i)->text().startsWith(prefix)) {
                    next = node->child(i);
                }
            }
            // A missing node records a non-fatal failure and returns null, so the caller's
            // ASSERT_NE stops the test.
            if (!next) {
                ADD_FAILURE() << "no node " << prefix.toStdString();
                return nullptr;
            }
            node = next;
        }
        q.TreeList()->setSelectedNode(node);
        q.TreeList_NodeClick(node);
        // Snapshot of the viewers open before OK; the new viewer is the one absent from it. This
        // lets build work while earlier viewers are still open, as when two viewers are built in
        // one test.
        const auto before = OpenWindows<frmCRView92>();
        QTest::mouseClick(q.cmdOK(), Qt::LeftButton);
        for (frmCRView92* v : OpenWindows<frmCRView92>()) {
            if (std::find(before.begin(), before.end(), v) == before.end()) {
                return v;
            }
        }
        ADD_FAILURE() << "no viewer opened";
        return nullptr;
    }

    SampleDisc disc;
};

// The Auxil folder on read-only media.
class ReportViewersOnReadOnlyMedia : public ReportViewers {
  protected:
    // The shipped QuickRpt bytes are read before the base SetUp runs, so the last check can show
    // the shipped copy was left as it was.
    void SetUp() override {
        shipped = readAll(disc.auxil(QStringLiteral("QuickRpt")));
        ReportViewers::SetUp();
    }

    // Members are built in declaration order: userData exists before xdg reads its path, and auxil
    // can use disc because base members are built first.
    QTemporaryDir userData;
    ScopedEnv xdg{"XDG_DATA_HOME", QFile::encodeName(userData.path())};
    WriteProtected auxil{disc.root(QStringLiteral("D")) + QStringLiteral("/Auxil")};
    QByteArray shipped;
};

// With Auxil write-protected, the viewer must open without any dialog. Its rows must come from the
// copy under the temporary data home: that copy's IndSmallRpt row count equals the view's
// rowCount.
TEST_F(ReportViewersOnReadOnlyMedia, AReportIsBuiltInTheUsersOwnCopyOfTheReportDatabase) {
    ScriptedDialogs dialogs;
    frmCRView92* viewer = build(2, 0, {"42 "});
    ASSERT_NE(viewer, nullptr);
    // On failure this prints the last dialog that was shown.
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.last().describe().toStdString();
    report::ReportView* view = viewer->CRViewer92();
    EXPECT_TRUE(firstPage(view).contains(QStringLiteral(
        "\nUnited States\t288,361,000\t720,877\t8,453,046\t446,774,204\t7,591,524,552\n")));
    const QString own = userData.path() + QStringLiteral("/Tarvo02/QuickRpt.mdb");
    EXPECT_EQ(dictfixture::queryText(own, QStringLiteral("select count(*) from IndSmallRpt")),
              QString::number(view->rowCount()));
    // The viewers are closed before the shipped bytes are compared again.
    closeAll();
    EXPECT_EQ(readAll(disc.auxil(QStringLiteral("QuickRpt"))), shipped);
}

TEST_F(ReportViewers, EachTopicEndToEnd) {
    // One row per Quick Report topic; topic and table are the combo box indexes passed to build.
    struct Case {
        int topic;
        int table;
        QStringList path;  // from the root to the node reported on
        const char* title;
        const char* heading;  // the start of the column headings' line
        const char* firstRow;
        bool groupTree;  // switch A
    };
    const std::vector<Case> cases{
        {0,
         1,
         {"United States"},
         "Table 2: Selected Statistics by Economic Sector and "
         "Sub-Sector: 2002",
         "NAICS code\tMeaning of NAICS code\tType\tEstablishments",
         "00\tTotal for all sectors\t00\t10,887,406\t138,392,741\t5,483,852,559\t22,798,075,251",
         false},
        {1,
         0,
         {"United States"},
         "Table 1: Selected Statistics for Owner-Group Businesses",
         "NAICS code\tOwners' group\tType\tAll firms (number)",
         "00\tAll firms\t00\t8,737,053\t21,869,694,795\t2,556,306\t19,682,725,315\t137,201,309",
         true},
        {2,
         0,
         {"42 "},
         "42, Wholesale Trade",
         "Geographic area\tPopulation\tEstablishments",
         "United States\t288,361,000\t720,877\t8,453,046\t446,774,204\t7,591,524,552",
         false},
        {3,
         0,
         {"00 "},
         "00, Total for all sectors",
         "Owners' group\tAll firms (number)",
         "All firms\t8,737,053\t21,869,694,795\t2,556,306\t19,682,725,315\t137,201,309",
         false},
        {4,
         0,
         {"42 ", "423 ", "4231 ", "42311 ", "423110 "},
         "423110 Automobile and Other Motor Vehicle Merchant Wholesalers",
         "Product line code\tProduct line\tEstablishments",
         "30100\t30100 Automotive vehicles, parts, and supplies\t13,326\t151,582,432p",
         false},
        {5,
         1,
         {"311111 "},
         "311111 Dog and cat food",
         "NAICS code\tMeaning of NAICS code\tCompanies (number)",
         "311111\tDog and Cat Food Manufacturing\t8,513\t \tN",
         false},
        {6,
         0,
         {"20100 "},
         "20100 Groceries and other foods for human consumption off the premises",
         "NAICS code\tMeaning of NAICS code\tEstablishments",
         "445120\tConvenience Stores\t10,012\t13,061,556",
         false},
        {7,
         1,
         {"40100 "},
         "40100 Legal services",
         "NAICS code\tMeaning of NAICS code\tEstablishments",
         "541110\tOffices of Lawyers\t14,823\t5,930,719",
         false},
    };
    // SCOPED_TRACE tags every failure in this pass with the topic number.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.topic);
        frmCRView92* viewer = build(c.topic, c.table, c.path);
        ASSERT_NE(viewer, nullptr);
        report::ReportView* view = viewer->CRViewer92();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Tarvo2002 Reports"));
        // The geography reports are titled by the table chosen, the others by the item.
        EXPECT_EQ(viewer->ReportTitle(), c.topic <= 1 ? QString() : QString::fromLatin1(c.title));
        const QStringList lines = firstPage(view).split(QLatin1Char('\n'));
        // More than four lines are required so that the title line and a heading can both be
        // looked for.
        ASSERT_GT(lines.size(), 4);
        EXPECT_EQ(lines[0], QString::fromLatin1(c.title));
        // The heading may sit on any line. The expected first row must then be one of the lines
        // from the heading onward, so a matching text above it does not count.
        const auto heading = std::find_if(lines.begin(), lines.end(), [&](const QString& l) {
            return l.startsWith(QString::fromLatin1(c.heading));
        });
        ASSERT_NE(heading, lines.end());
        EXPECT_TRUE(lines.mid(static_cast<int>(heading - lines.begin()))
                        .contains(QString::fromLatin1(c.firstRow)));
        // Group tree visibility follows the case; its toggle button is expected hidden for every
        // topic.
        EXPECT_EQ(view->groupTreeVisible(), c.groupTree);
        EXPECT_FALSE(view->groupTreeButtonVisible());
    }
}

TEST_F(ReportViewers, SymbolMeaningsAndTheNaicsDrillDown) {
    frmCRView92* viewer = build(0, 1, {"United States"});
    ASSERT_NE(viewer, nullptr);
    report::ReportView& view = *viewer->CRViewer92();

    // A one-character text is a data symbol: its meaning in the caption, until the next click.
    const QString symbol = QStringLiteral("D");
    // The expected caption comes from the symbol titles lookup. It must be non-empty, or the
    // caption comparison below would prove nothing.
    const QString meaning = lookups().gSymbolTitles.value(QStringLiteral("68"));
    ASSERT_FALSE(meaning.isEmpty());
    view.objectClicked(symbol);
    EXPECT_EQ(viewer->windowTitle(), meaning);
    view.objectClicked(QStringLiteral("#"));  // no symbol: the caption is only put back
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Tarvo2002 Reports"));
    // Neither of the two clicks above opened a drill-down.
    EXPECT_EQ(frmCRVGeoNaics::instance(), nullptr);

    // Any other text opens the drill-down on the industries beginning with it.
    ASSERT_TRUE(clickText(view, QStringLiteral("42")));
    frmCRVGeoNaics* drill = frmCRVGeoNaics::instance();
    ASSERT_NE(drill, nullptr);
    EXPECT_EQ(frmCRVGeoNaics::gNaicsPattern(), QStringLiteral("42*"));
    EXPECT_EQ(drill->windowTitle(), QStringLiteral("Naics Code"));
    const QString rows = firstPage(drill->CRVGeoNaics());
    // Codes are the first cell of each line that has a tab and starts with a digit, which skips
    // the title and heading lines. For "42*" this yields 42 and its children 423, 424 and 425.
    QStringList codes;
    for (const QString& line : rows.split(QLatin1Char('\n'))) {
        if (line.contains(QLatin1Char('\t')) && line.front().isDigit()) {
            codes << line.section(QLatin1Char('\t'), 0, 0);
        }
    }
    EXPECT_EQ(codes, QStringList({"42", "423", "424", "425"}));

    // While it is open a further click only brings it to the front.
    view.objectClicked(QStringLiteral("44-45"));
    EXPECT_EQ(frmCRVGeoNaics::instance(), drill);
    EXPECT_EQ(firstPage(drill->CRVGeoNaics()), rows);
    drill->close();
    // Flushing deferred deletes here is what lets instance() report null on the next line.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmCRVGeoNaics::instance(), nullptr);

    // A quote in the clicked text stays inside the pattern.
    view.objectClicked(QStringLiteral("4' or '1'='1"));
    ASSERT_NE(frmCRVGeoNaics::instance(), nullptr);
    frmCRVGeoNaics::instance()->CRVGeoNaics()->completePages();
    // The quote is kept as part of the pattern, so no industry matches and the drill-down has zero
    // rows.
    EXPECT_EQ(frmCRVGeoNaics::instance()->CRVGeoNaics()->rowCount(), 0);
    frmCRVGeoNaics::instance()->close();

    // Without the geography report table the drill-down says so and the program goes on.
    const qint64 shown = view.rowCount();
    // GeoRpt is dropped through the program's quick report connection. The message box is scripted
    // to be answered OK.
    ddConnections().gConnQuickRpt->execute(QStringLiteral("drop table GeoRpt"));
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(ui::Answer::OK);
    view.objectClicked(QStringLiteral("42"));
    EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("The following Error occurred:")));
    EXPECT_EQ(frmCRVGeoNaics::instance(), nullptr);
    EXPECT_EQ(view.rowCount(), shown);  // the open report keeps its rows
}

// Two viewers for different nodes: the second shows other rows, and the first page of the first is
// unchanged after the second opens.
TEST_F(ReportViewers, AViewerKeepsTheRowsItOpenedWith) {
    frmCRView92* first = build(2, 0, {"42 "});
    ASSERT_NE(first, nullptr);
    const QString page = firstPage(first->CRViewer92());
    frmCRView92* second = build(2, 0, {"44-45 "});
    ASSERT_NE(second, nullptr);
    EXPECT_NE(firstPage(second->CRViewer92()), page);
    EXPECT_EQ(firstPage(first->CRViewer92()), page);
    EXPECT_EQ(OpenWindows<frmCRView92>().size(), 2u);

    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(ui::Answer::OK);
    // An unknown report name shows "Can't find NoSuchRpt" yet still returns a window, one with no
    // report view.
    frmCRView92* none = frmCRView92::showReport(QStringLiteral("NoSuchRpt"), QString());
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Can't find NoSuchRpt"));
    EXPECT_EQ(none->CRViewer92(), nullptr);
}

// A landscape report and the File Info list, beside its group tree, open showing the whole
// width of their page, the zoom box saying at which zoom.
TEST_F(ReportViewers, WindowsOpenShowingThePageWholeWidth) {
    frmCRView92* kestrum = build(1, 0, {"United States"});
    ASSERT_NE(kestrum, nullptr);
    // The programme code and an empty selection filter are set before the File Info list is
    // requested.
    finderCriteria().ProgCode = QStringLiteral("'VL'");
    finderCriteria().CRSQLWhere.clear();
    frmCRVFileInfo::showReport(QStringLiteral("FILEINFO"));
    ASSERT_NE(frmCRVFileInfo::instance(), nullptr);
    const std::pair<QWidget*, report::ReportView*> windows[] = {
        {kestrum, kestrum->CRViewer92()},
        {frmCRVFileInfo::instance(), frmCRVFileInfo::instance()->CRVFileInfo()}};
    for (const auto& [window, view] : windows) {
        SCOPED_TRACE(window->objectName().toStdString());
        // The window must become active and shown so its widgets take their real sizes before they
        // are measured.
        ASSERT_TRUE(keyboard::showActive(*window));
        auto* page = view->findChild<QScrollArea*>();
        auto* zoomBox = view->findChild<QComboBox*>(QStringLiteral("cboZoom"));
        ASSERT_TRUE(page && zoomBox);
        // The page width is scaled as points (72 per inch) to screen pixels; for example 792 at 96
        // dpi gives 1056 px. The scroll area is narrower than that, yet has no horizontal scroll
        // range, so the page has been zoomed to fit its width.
        EXPECT_LT(page->width(), view->pageSize().width() * page->logicalDpiX() / 72);
        EXPECT_EQ(page->horizontalScrollBar()->maximum(), 0);
        // The zoom box text is the zoom followed by "%", e.g. 85 gives "85%".
        EXPECT_EQ(zoomBox->currentText(), QStringLiteral("%1%").arg(view->zoom()));
    }
}

TEST_F(ReportViewers, DataDictionaryReports) {
    // Contacts before the finder ever loaded: titled with the programme of 'VL'.
    finderCriteria().ProgCode = QStringLiteral("'VL'");
    // With ProgCode "'VL'", the Contacts page opens with the VL programme title, then the report
    // name line.
    frmCRVFileInfo::showReport(QStringLiteral("Contacts"));
    frmCRVFileInfo* info = frmCRVFileInfo::instance();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->windowTitle(), QStringLiteral("File Info"));
    const QString contacts = firstPage(info->CRVFileInfo());
    EXPECT_TRUE(contacts.startsWith(lookups().gProgTitles.value(QStringLiteral("VL")) +
                                    QStringLiteral("\nContacts for Data Users\n")));
    EXPECT_TRUE(contacts.contains(QStringLiteral("Kestrum\t")));
    EXPECT_TRUE(info->CRVFileInfo()->groupTreeVisible());

    // A further request while it is open changes nothing shown.
    frmCRVFileInfo::showReport(QStringLiteral("FILEINFO"));
    EXPECT_EQ(frmCRVFileInfo::instance(), info);
    EXPECT_EQ(firstPage(info->CRVFileInfo()), contacts);
    info->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The filter uses the report's {table.field} syntax to keep programme VL and sector 42.
    finderCriteria().ProgCode = QStringLiteral("'VL'");
    finderCriteria().CRSQLWhere = QStringLiteral(
        "({DD_CDQPXFILE.program} = 'VL' and "
        "{DD_CDQPXFILE.sector} = '42')");
    frmCRVFileInfo::showReport(QStringLiteral("fileinfo"));
    ASSERT_NE(frmCRVFileInfo::instance(), nullptr);
    const QString files = firstPage(frmCRVFileInfo::instance()->CRVFileInfo());
    EXPECT_TRUE(files.contains(QStringLiteral("\nVL0242A1\t")));
    // Counting "\nVL" counts lines that begin with a VL file name, so exactly one file row is
    // listed.
    EXPECT_EQ(files.count(QStringLiteral("\nVL")), 1);
    frmCRVFileInfo::instance()->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A file's description; an empty programme list leaves it untitled.
    finderCriteria().ProgCode.clear();
    frmCRVFileInfo::showReport(QStringLiteral("VL0200A1"));
    ASSERT_NE(frmCRVFileInfo::instance(), nullptr);
    const QString desc = firstPage(frmCRVFileInfo::instance()->CRVFileInfo());
    EXPECT_TRUE(desc.startsWith(QStringLiteral("File Description\n")));
    EXPECT_TRUE(desc.contains(QStringLiteral("\nVL0200A1\tAll sectors: Geographic Area Series")));
    EXPECT_EQ(desc.count(QStringLiteral("\nVL")), 1);
    frmCRVFileInfo::instance()->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A dictionary database that cannot be read: the error box, no window.
    QFile::remove(disc.auxil(QStringLiteral("FileDesc")));
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(ui::Answer::OK);
    frmCRVFileInfo::showReport(QStringLiteral("VL0200A1"));
    EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("The following Error occurred:")));
    EXPECT_EQ(frmCRVFileInfo::instance(), nullptr);
}

}  // namespace
