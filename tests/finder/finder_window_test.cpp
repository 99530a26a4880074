#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolBar>

#include "browser/frmGridView.h"
#include "core/LookupCaches.h"
#include "finder/CriteriaPane.h"
#include "finder/DescriptionPane.h"
#include "finder/FileListPane.h"
#include "finder/FinderSql.h"
#include "finder/frmDataSet02.h"
#include "mainwin/frmMain.h"
#include "pageview/PageView.h"
#include "platform/report/ReportView.h"
#include "platform/ui/grid/DataGrid.h"
#include "platform/ui/tree/OnDemandTree.h"
#include "reports/frmCRVFileInfo.h"
#include "support/PreviewChecks.h"
#include "support/QStringPrinter.h"
#include "support/SampleDisc.h"
#include "support/ScriptedDialogs.h"

namespace {

// The finder for one test, unloaded at its end.
struct Finder {
    frmDataSet02& window = frmDataSet02::load();
    CriteriaPane& criteria = window.criteriaPane();
    FileListPane& list = window.fileList();
    ~Finder() { delete frmDataSet02::instance(); }
    frmDataSet02* operator->() { return &window; }
    // On screen, for clicks and keys as the user gives them.
    void show() {
        if (!window.isVisible()) {
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        }
    }
    // One of the criteria pane's buttons by name ("sscmdGeo", "sscmdReset" ...).
    QPushButton& button(const char* name) {
        auto* found = criteria.findChild<QPushButton*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
};

QStringList topKeys(const ui::OnDemandTree& tree) {
    QStringList keys;
    for (int i = 0; i < tree.nodes().topLevelCount(); ++i) {
        keys << tree.nodes().topLevelNode(i)->key();
    }
    return keys;
}

// The file nodes (those with a picture) in list order, as key:picture.
QStringList files(const ui::OnDemandTree& tree) {
    QStringList out;
    for (int i = 1; i <= tree.nodeCount(); ++i) {
        const ui::TreeNode* node = tree.node(i);
        if (node->image() != 0) {
            out << node->key() + QLatin1Char(':') + QString::number(node->image());
        }
    }
    return out;
}

// Where a node of a tree of the shown finder is, its parents opened and the node in view.
QPoint placeOf(ui::OnDemandTree& tree, ui::TreeNode& node) {
    for (ui::TreeNode* above = node.parent(); above; above = above->parent()) {
        above->setExpanded(true);
    }
    tree.ensureNodeVisible(node);
    const QRect place = tree.visualRect(tree.nodes().indexOf(node));
    EXPECT_TRUE(place.isValid()) << node.key().toStdString();
    return place.center();
}

// Clicks a node of a tree of the shown finder with the mouse, as the user does.
void clickNode(ui::OnDemandTree& tree, const QString& key) {
    ui::TreeNode* node = tree.node(key);
    ASSERT_NE(node, nullptr) << key.toStdString();
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, placeOf(tree, *node));
}

// Shows the finder and clicks a programme or sector node.
void clickSearchNode(Finder& finder, const QString& key) {
    finder.show();
    clickNode(*finder->ssSearchTree(), key);
}

// Catalogue rows of sector 54 added to the sample's: (short name, folder, series).
void addCatalogueRows(const SampleDisc& disc,
                      const std::vector<std::tuple<const char*, const char*, const char*>>& rows) {
    QStringList statements;
    for (const auto& [name, folder, series] : rows) {
        statements << QStringLiteral(
                          "insert into DD_CDQPXFILE (program, sector, series, "
                          "progress, cshrtname, dbdir, longname) values ('VL', '54', "
                          "'%1', '1', '%2', '%3', 'Services: Added Series: File %2')")
                          .arg(QLatin1String(series), QLatin1String(name), QLatin1String(folder));
    }
    SampleDisc::exec(disc.auxil("DD_CDQPXFILE"), statements);
}

constexpr int kFace = 5;
constexpr int kInProgress = 6;
constexpr int kRedX = 1;

}  // namespace

// The load resets the criteria and shows the files of VL's all-sector node, though VL is not
// the second programme; the default opener keeps the finder's geography and industry.
TEST(FinderWindow, LoadSelectsVLAllSectors) {
    SampleDisc disc;
    disc.start();
    frmMain main;  // the report opens through the main window
    Finder finder;
    const FinderCriteria& c = finderCriteria();
    EXPECT_EQ(topKeys(*finder->ssSearchTree()), (QStringList{"IA", "KS", "PL", "VL", "ZQ"}));
    ASSERT_NE(finder->ssSearchTree()->selectedNode(), nullptr);
    EXPECT_EQ(finder->ssSearchTree()->selectedNode()->key(), "VL00");
    EXPECT_EQ(c.ProgCode, "'VL'");
    EXPECT_EQ(c.CRSQLWhere, "({DD_CDQPXFILE.sector} = '00' and {DD_CDQPXFILE.program} = 'VL')");
    EXPECT_EQ(files(*finder.list.ssFileNames()),
              (QStringList{"VL0200A1:5", "VL0200A2:5", "VL0200F1:5", "VL0200W1:5", "VL0200Z1:5"}));
    EXPECT_EQ(finder.list.lblDataSetCnt()->text(), "5 files available and planned");
    EXPECT_EQ(finder.criteria.lblGeo()->text(), kAnyGeographicArea);
    EXPECT_EQ(finder.criteria.lblDataItems()->text(), kAnyDataItem);
    EXPECT_FALSE(finder->cmdDataSet(0)->isEnabled());
    EXPECT_TRUE(finder->cmdDataSet(3)->isEnabled());
    // Print File List: the file-list report of the files listed, titled by the programme.
    finder->cmdDataSet(3)->click();
    ASSERT_NE(frmCRVFileInfo::instance(), nullptr);
    EXPECT_EQ(frmCRVFileInfo::instance()->ReportName(), "FILEINFO");
    frmCRVFileInfo::instance()->CRVFileInfo()->completePages();
    const QString report = frmCRVFileInfo::instance()->CRVFileInfo()->pageText(0);
    EXPECT_TRUE(report.startsWith(lookups().gProgTitles.value("VL") + "\n"))
        << report.toStdString();
    for (const char* name : {"VL0200A1", "VL0200A2", "VL0200F1", "VL0200W1", "VL0200Z1"}) {
        EXPECT_TRUE(report.contains("\n" + QLatin1String(name) + "\t")) << name;
    }
    frmCRVFileInfo::instance()->close();
    // Sector groups sit at the top, named like the sector node; the first one is open.
    const ui::TreeNode* group = finder.list.ssFileNames()->node(1);
    EXPECT_EQ(group->level(), 1);
    EXPECT_EQ(group->text(), finder->ssSearchTree()->selectedNode()->text());
    EXPECT_TRUE(group->isExpanded());
}

TEST(FinderWindow, AvailabilityTabs) {
    SampleDisc disc;
    disc.start();
    Finder finder;
    clickSearchNode(finder, "ZQ");
    EXPECT_EQ(finder.list.ssFileNames()->node(1)->key(), "ROOT");
    EXPECT_EQ(files(*finder.list.ssFileNames()), (QStringList{"ZQ0200A1:5", "ZQ0200Z1:1"}));

    QTabBar* tabs = finder.list.sstabAvail();
    tabs->setCurrentIndex(2);
    EXPECT_EQ(files(*finder.list.ssFileNames()), (QStringList{"ZQ0200Z1:1"}));
    EXPECT_EQ(finder.list.lblDataSetCnt()->text(), "1 files planned");
    EXPECT_EQ(tabs->tabText(0), "All Files");
    EXPECT_EQ(tabs->tabText(2), "<Planned Files>");
    EXPECT_EQ(finderCriteria().CRSQLWhere,
              "( {DD_CDQPXFILE.program} = 'ZQ') and ({DD_CDQPXFILE.progress} = '3')");

    tabs->setCurrentIndex(1);
    EXPECT_EQ(files(*finder.list.ssFileNames()), (QStringList{"ZQ0200A1:5"}));
    EXPECT_EQ(finder.list.lblDataSetCnt()->text(), "1 files available");
    EXPECT_EQ(tabs->tabText(2), "Planned Files");
    EXPECT_EQ(tabs->tabText(1), "<Available Files>");

    // In-progress files come first on the available tab.
    clickSearchNode(finder, "VL23");
    EXPECT_EQ(files(*finder.list.ssFileNames()),
              (QStringList{"VL0223R1:6", "VL0223A1:5", "VL0223E1:5", "VL0223K1:5"}));

    tabs->setCurrentIndex(0);
    EXPECT_EQ(tabs->tabText(0), "<All Files>");
    EXPECT_EQ(tabs->tabText(1), "Available Files");

    // A planned file can be read about, not opened; an in-progress one can be opened.
    tabs->setCurrentIndex(2);
    clickSearchNode(finder, "ZQ");
    ui::OnDemandTree& list = *finder.list.ssFileNames();
    clickNode(list, "ZQ0200Z1");
    EXPECT_FALSE(finder->cmdDataSet(0)->isEnabled());
    EXPECT_TRUE(finder->cmdDataSet(1)->isEnabled());
    bool opened = false;
    finder->setGridOpener([&](const QString&, const QString&) { opened = true; });
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, placeOf(list, *list.node("ZQ0200Z1")));
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_FALSE(opened);
}

TEST(FinderWindow, UnloadingDeletesEveryButtonTheHiddenOnesToo) {
    SampleDisc disc;
    disc.start();
    std::vector<QPointer<QPushButton>> buttons;
    {
        Finder finder;
        for (int i = 0; i < 5; ++i) {
            buttons.emplace_back(finder->cmdDataSet(i));
        }
        EXPECT_TRUE(buttons[1]->isHidden());
        EXPECT_TRUE(buttons[2]->isHidden());
    }
    for (size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_TRUE(buttons[i].isNull()) << "button " << i << " outlived the window";
    }
}

TEST(FinderWindow, ResetClearsEveryChoice) {
    SampleDisc disc;
    disc.start();
    Finder finder;
    FinderCriteria& c = finderCriteria();
    c.GeoCode = QStringLiteral("04000US06");
    c.GeoCodeLabel = QStringLiteral("California");
    c.DataItem = QStringLiteral("EMP");
    c.IndProdFlag = -1;
    c.NaicsFileName = QStringLiteral("NAICS1997");
    // Ticked through an assistive tool's toggle action, which clicks nothing.
    QAccessibleInterface* history =
        QAccessible::queryAccessibleInterface(finder.criteria.sschkHistory());
    ASSERT_NE(history, nullptr);
    history->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(c.HistFlag, -1);
    EXPECT_EQ(finder.criteria.lblGeo()->text(), "California");
    finder.criteria.cmdSearch()->click();
    EXPECT_EQ(finder.criteria.cmdSearch()->text(), "Basic Search -->");
    EXPECT_EQ(finder.criteria.rowsShown(), 10);
    finder.list.sstabAvail()->setCurrentIndex(2);

    finder.button("sscmdReset").click();
    EXPECT_TRUE(c.GeoCode.isEmpty());
    EXPECT_TRUE(c.DataItem.isEmpty());
    EXPECT_EQ(c.HistFlag, 0);
    EXPECT_TRUE(c.SQLWhere.isEmpty());
    EXPECT_FALSE(finder.criteria.sschkHistory()->isChecked());
    EXPECT_EQ(finder.criteria.lblGeo()->text(), kAnyGeographicArea);
    EXPECT_EQ(finder.criteria.cmdSearch()->text(), "Advance Search -->");
    EXPECT_FALSE(finder.criteria.advancedSearch());
    EXPECT_EQ(finder.criteria.rowsShown(), 0);
    EXPECT_EQ(finder.list.sstabAvail()->currentIndex(), 0);
    EXPECT_EQ(finder->ssSearchTree()->selectedNode()->key(), "VL00");
    EXPECT_EQ(c.ProgCode, "'VL'");
    EXPECT_EQ(c.NaicsFileName, "NAICS1997");  // kept for the next choice
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(finder->cmdDataSet(i)->isEnabled());
    }
}

// The chooser buttons: a confirmed choice rebuilds the condition, the tree and the list; a
// cancelled one changes nothing.
// Activation without any criterion collapses the pane but keeps the button's caption, whose
// next click then collapses it once more.
TEST(FinderWindow, ActivationWithoutCriteriaCollapses) {
    SampleDisc disc;
    disc.start();
    frmMain main;  // the finder is activated as a child window of the main window
    main.show();
    Finder finder;
    QMdiSubWindow* front = main.showChildWindow(new QWidget, false);
    const auto activateFinder = [&] {
        main.activateChildWindow(front);
        main.showChildWindow(&finder.window, true);
    };
    finder.criteria.cmdSearch()->click();
    EXPECT_EQ(finder.criteria.cmdSearch()->text(), "Basic Search -->");
    EXPECT_EQ(finder.criteria.rowsShown(), 10);
    activateFinder();
    EXPECT_EQ(finder.criteria.rowsShown(), 0);
    EXPECT_EQ(finder.criteria.cmdSearch()->text(), "Basic Search -->");
    finder.criteria.cmdSearch()->click();
    EXPECT_EQ(finder.criteria.cmdSearch()->text(), "Advance Search -->");
    EXPECT_EQ(finder.criteria.rowsShown(), 0);

    finderCriteria().DataItem = QStringLiteral("EMP");
    finder.criteria.cmdSearch()->click();
    activateFinder();
    EXPECT_EQ(finder.criteria.rowsShown(), 10);
}

TEST(FinderWindow, ChoosersConfirmedAndCancelled) {
    SampleDisc disc;
    disc.start();
    Finder finder;
    FinderCriteria& c = finderCriteria();
    bool confirm = false;
    FinderChoosers choosers;
    choosers.geography = [&] {
        if (confirm) {
            c.GeoCodeLabel = QStringLiteral("California");
            c.GeoCode = QStringLiteral("04000US06");
        }
        return confirm;
    };
    choosers.industryOrProduct = [&]() -> std::optional<IndProdChoice> {
        if (!confirm) {
            return std::nullopt;
        }
        c.IndCodeLabel = QStringLiteral("4231 Motor vehicle & parts merchant wholesalers");
        c.IndCode = QStringLiteral("4231");
        return IndProdChoice{};
    };
    finder.criteria.setChoosers(choosers);

    const FinderCriteria before = c;
    finder.button("sscmdGeo").click();
    finder.button("sscmdIndProd").click();
    EXPECT_EQ(c, before);

    confirm = true;
    finder.button("sscmdGeo").click();
    EXPECT_EQ(c.SQLWhere, "(stflag=-1)");
    EXPECT_EQ(finder.criteria.lblGeo()->text(), "California");
    // The list shown last named VL, so VL alone is offered and chosen.
    EXPECT_EQ(topKeys(*finder->ssSearchTree()), QStringList{"VL"});
    EXPECT_EQ(finder->ssSearchTree()->selectedNode()->key(), "VL");

    finder.button("sscmdIndProd").click();
    EXPECT_EQ(c.IndProdFlag, -1);
    EXPECT_EQ(c.NaicsLevel, 4);
    EXPECT_EQ(c.ChosenSector, "42");
    EXPECT_EQ(c.NaicsFldName, "NAICS2002");
    EXPECT_EQ(c.SQLWhere,
              "(stflag=-1) and naicsver = 'NAICS2002' and (sector in ('42', '00') and naics4=-1)");
    // VL offers only the sector the industry is filed under.
    ui::TreeNode* vl = finder->ssSearchTree()->node("VL");
    ASSERT_NE(vl, nullptr);
    vl->setExpanded(true);
    ASSERT_EQ(vl->childCount(), 1);
    EXPECT_EQ(vl->child(0)->key(), "VL42");
    EXPECT_EQ(finder.criteria.lblIndProd()->text(),
              "4231 Motor vehicle & parts merchant wholesalers");
    // A list built since keeps the chosen sector for the next rebuild.
    clickSearchNode(finder, "VL");
    EXPECT_EQ(c.Sector, "");
    finder.criteria.sschkHistory()->click();
    EXPECT_TRUE(c.SQLWhere.contains("sector in ('42', '00')"));
}

// Areas and codes only a few files hold, chosen as a user would: an offshore area lists its own
// file and no state file; a seven- or eight-digit industry lists the file detailed that far.
TEST(FinderWindow, OffshoreAreaAndDeepIndustriesListTheirFiles) {
    SampleDisc disc;
    disc.start();
    Finder finder;
    FinderCriteria& c = finderCriteria();
    QString code;
    FinderChoosers choosers;
    choosers.geography = [&] {
        c.GeoCodeLabel = QStringLiteral("Gulf of Mexico Offshore Areas");
        c.GeoCode = QStringLiteral("04000US82");
        return true;
    };
    choosers.industryOrProduct = [&]() -> std::optional<IndProdChoice> {
        c.IndCodeLabel = code;
        c.IndCode = code;
        return IndProdChoice{};
    };
    finder.criteria.setChoosers(choosers);

    finder.button("sscmdGeo").click();
    EXPECT_EQ(c.SQLWhere, "(offflag=-1)");
    EXPECT_EQ(topKeys(*finder->ssSearchTree()), QStringList{"VL"});
    auto openVL = [&] {
        ui::TreeNode* vl = finder->ssSearchTree()->node("VL");
        ASSERT_NE(vl, nullptr);
        vl->setExpanded(true);
    };
    openVL();
    clickSearchNode(finder, "VL00");
    EXPECT_EQ(files(*finder.list.ssFileNames()), QStringList{"VL0200F1:5"});

    for (const char* deep : {"3118112", "31181111"}) {
        finder.button("sscmdReset").click();
        code = QString::fromLatin1(deep);
        finder.button("sscmdIndProd").click();
        EXPECT_EQ(c.NaicsLevel, code.size()) << deep;
        EXPECT_EQ(c.ChosenSector, "31") << deep;
        openVL();
        clickSearchNode(finder, "VL31");
        EXPECT_EQ(files(*finder.list.ssFileNames()), QStringList{"VL0231D1:5"}) << deep;
    }
}

// View Data opens the chosen file in a grid window narrowed by the finder's geography and
// industry.
TEST(FinderWindow, ViewDataOpensTheGridWindow) {
    SampleDisc disc;
    disc.addDataFile(QStringLiteral("Sector42"), QStringLiteral("VL0242A1"));
    disc.start();
    Finder finder;  // a window of its own, on screen for the clicks
    frmMain main;   // the grid window opens through the main window
    FinderCriteria& c = finderCriteria();
    c.GeoCode = QStringLiteral("04000US06");
    c.GeoCodeLabel = QStringLiteral("California");
    c.IndCode = QStringLiteral("4231");
    c.IndCodeLabel = QStringLiteral("Motor vehicle merchant wholesalers");
    clickSearchNode(finder, "VL42");
    clickNode(*finder.list.ssFileNames(), "VL0242A1");
    const ui::TreeNode* file = finder.list.ssFileNames()->node("VL0242A1");
    ASSERT_TRUE(finder->cmdDataSet(0)->isEnabled());
    QTest::keyClick(finder.list.ssFileNames(), Qt::Key_Return);

    EXPECT_EQ(c.GridTitle, file->text());
    EXPECT_FALSE(finder->cmdDataSet(0)->isEnabled());
    auto* grid = main.findChild<frmGridView*>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->FileName(), SampleDisc::dataPath("Sector42", "VL0242A1"));
    EXPECT_EQ(grid->windowTitle(), file->text());
    EXPECT_TRUE(grid->SQLString().contains("'04000US06'"));
    EXPECT_TRUE(grid->SQLString().contains("'4231'"));
    ASSERT_EQ(grid->lstShop()->count(), 2);
    EXPECT_EQ(grid->lstShop()->item(0)->text(), "California");
    delete grid;
}

// A table opened by name after View Data is titled after its own file: its catalogue title,
// or its name where the catalogue has no row for it, never the title the finder gave last.
TEST(FinderWindow, FileOpenAfterViewDataTitlesItsOwnFile) {
    SampleDisc disc;
    disc.addDataFile(QStringLiteral("Sector44"), QStringLiteral("VL0244A1"));
    const QString summary =
        disc.addDataFile(QStringLiteral("Sector00"), QStringLiteral("VL0200A1"));
    const QString unlisted =
        disc.addDataFile(QStringLiteral("Sector00"), QStringLiteral("VL0200Z9"),
                         QStringLiteral("D"), QStringLiteral("VL0200A1"));
    SampleDisc::exec(disc.hostDataFile(QStringLiteral("Sector00"), QStringLiteral("VL0200Z9")),
                     {"alter table VL0200A1 rename to VL0200Z9"});
    disc.start();
    Finder finder;
    frmMain main;
    const auto splitCaption = [&main] {
        const QList<QMdiSubWindow*> windows = main.mdiArea()->subWindowList();
        auto* grid = qobject_cast<frmGridView*>(windows.last()->widget());
        return grid ? grid->TDBGGridView()->splitCaption() : QStringLiteral("no grid window");
    };
    clickSearchNode(finder, "VL44");
    clickNode(*finder.list.ssFileNames(), "VL0244A1");
    QTest::keyClick(finder.list.ssFileNames(), Qt::Key_Return);
    EXPECT_EQ(splitCaption(),
              "Industry Statistics for States, Counties, Places and Consolidated Cities");

    const std::pair<QString, QString> opened[] = {
        {summary, "Summary Statistics for the United States and States"},
        {unlisted, "VL0200Z9"},
    };
    for (const auto& [path, title] : opened) {
        ScriptedDialogs dialogs;
        dialogs.expectFileOpen(path);
        main.mnuFileOpen_Click();
        EXPECT_EQ(splitCaption(), title);
    }
}

// A catalogue written by someone else: quotes, Nulls, a folder that climbs out of Data, a
// programme without a title and a series that comes back within a group.
TEST(FinderWindow, HostileCatalogueRows) {
    SampleDisc disc;
    SampleDisc::exec(
        disc.auxil("DD_CDQPXFILE"),
        {"insert into DD_CDQPXFILE (program, sector, series, progress, cshrtname, dbdir, "
         "longname) values ('VL', '54', 'SL', '1', 'VL0254Z9', 'Sector54', "
         "'Services: Subject Series: More lines')",
         "insert into DD_CDQPXFILE (program, sector, series, progress, cshrtname, dbdir, "
         "longname) values ('VL', '54', NULL, '1', 'O''Brien1', '..\\..\\secret', NULL)",
         "insert into DD_CDQPXFILE (program, sector, series, progress, cshrtname, dbdir, "
         "longname) values ('Q''', '00', 'GA', '1', 'QQ0200A1', 'QQ', 'A: B: C')"});
    disc.start();
    Finder finder;
    EXPECT_TRUE(topKeys(*finder->ssSearchTree()).contains("Q'"));

    finder.list.sstabAvail()->setCurrentIndex(1);
    clickSearchNode(finder, "VL54");
    EXPECT_EQ(files(*finder.list.ssFileNames()),
              (QStringList{"VL0254L1:6", "O'Brien1:5", "VL0254A1:5", "VL0254Z9:5"}));
    EXPECT_EQ(finder.list.lblDataSetCnt()->text(), "4 files available");
    const ui::TreeNode* group = finder.list.ssFileNames()->node(1);
    ASSERT_EQ(group->childCount(), 3);  // SL, the file of no series, GA: SL is met again and joined
    EXPECT_EQ(group->child(0)->childCount(), 2);
    const ui::TreeNode* hostile = finder.list.ssFileNames()->node("O'Brien1");
    EXPECT_EQ(hostile->text(), "O'Brien1");  // no long name: its short name
    EXPECT_EQ(hostile->parent(), group) << "no series: under its group";

    clickNode(*finder.list.ssFileNames(), "O'Brien1");
    EXPECT_TRUE(finder.window.description().page().endsWith("notfound.htm"));
    bool opened = false;
    finder->setGridOpener([&](const QString&, const QString&) { opened = true; });
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(ui::Answer::OK);
    finder->cmdDataSet(0)->click();
    EXPECT_FALSE(opened);

    // The programme with a quote lists its file and is the one offered after a reload.
    clickSearchNode(finder, "Q'");
    EXPECT_EQ(finderCriteria().ProgCode, "'Q'''");
    EXPECT_EQ(files(*finder.list.ssFileNames()), QStringList{"QQ0200A1:5"});
    finder.criteria.sschkHistory()->click();
    EXPECT_EQ(topKeys(*finder->ssSearchTree()), QStringList{"Q'"});
}

// A file without a long name stands under its short name on its own line only: its group and
// series lines are named as for the other files of the list (another file's long name, the
// sector's or series' title), whichever file comes first. A long name or a part of one that is
// blank names nothing; a file of a series that nothing names hangs under its group: no line of
// the list is blank.
TEST(FinderWindow, AFileWithoutALongNameNamesItsOwnLineOnly) {
    SampleDisc disc;
    disc.addHelp();
    QStringList rows;
    for (const char* values : {"'GA', 'VL0254A0', NULL", "'CS', 'VL0254C0', ''",
                               "'GA', 'VL0254B0', '   '", "'CS', 'VL0254B1', ' : : '",
                               "'', 'VL0254B2', 'Professional, Scientific, and "
                               "Technical Services:  :  '",
                               "'', 'VL0254B3', NULL"}) {
        rows << QStringLiteral(
                    "insert into DD_CDQPXFILE (program, sector, series, cshrtname, "
                    "longname, progress, dbdir) values ('VL', '54', %1, '1', "
                    "'Sector54')")
                    .arg(QLatin1String(values));
    }
    SampleDisc::exec(disc.auxil("DD_CDQPXFILE"), rows);
    disc.start();
    Finder finder;
    // The lines from a file up to the list's top: file, series, group (and root).
    const auto lines = [&finder](const char* name) {
        QStringList out;
        const ui::TreeNode* file = finder.list.ssFileNames()->node(QLatin1String(name));
        EXPECT_NE(file, nullptr) << name;
        for (const ui::TreeNode* node = file; node; node = node->parent()) {
            out << node->text();
        }
        return out;
    };
    const auto blankLines = [&finder] {
        QStringList keys;
        const ui::OnDemandTree& list = *finder.list.ssFileNames();
        for (int i = 1; i <= list.nodeCount(); ++i) {
            if (list.node(i)->text().trimmed().isEmpty()) {
                keys << list.node(i)->key();
            }
        }
        return keys;
    };
    const QString services = QStringLiteral("Professional, Scientific, and Technical Services");
    const QString areas = QStringLiteral("Geographic Area Series");
    const QString comparative = QStringLiteral("Comparative Statistics");

    clickSearchNode(finder, "VL54");  // the group is the sector node's
    EXPECT_EQ(lines("VL0254C0"), (QStringList{"VL0254C0", comparative, services}));
    EXPECT_EQ(lines("VL0254A0"), (QStringList{"VL0254A0", areas, services}));
    EXPECT_EQ(lines("VL0254A1"), (QStringList{"Statistics by Tax Status", areas, services}));
    EXPECT_EQ(lines("VL0254B0"), (QStringList{"VL0254B0", areas, services}));
    EXPECT_EQ(lines("VL0254B1"), (QStringList{"VL0254B1", comparative, services}));
    EXPECT_EQ(lines("VL0254B2"), (QStringList{"VL0254B2", services}));
    EXPECT_EQ(lines("VL0254B3"), (QStringList{"VL0254B3", services}));
    EXPECT_EQ(blankLines(), QStringList());

    clickSearchNode(finder, "VL");  // the groups are the long names' first parts
    EXPECT_EQ(lines("VL0254C0"), (QStringList{"VL0254C0", comparative, services, "Velmar"}));
    EXPECT_EQ(lines("VL0254A0"), (QStringList{"VL0254A0", areas, services, "Velmar"}));
    EXPECT_EQ(lines("VL0254B2"), (QStringList{"VL0254B2", services, "Velmar"}));
    EXPECT_EQ(blankLines(), QStringList());

    // The sample's planned file has neither a long name nor a series: it hangs under the group
    // the programme's other files name; the line above it, clicked, is that group.
    clickSearchNode(finder, "IA");
    EXPECT_EQ(lines("IA0200N1"), (QStringList{"IA0200N1", "Island Areas", "Orvane"}));
    EXPECT_EQ(finder.list.ssFileNames()->node("ROOT")->childCount(), 1) << "one group";
    EXPECT_EQ(blankLines(), QStringList());
    clickNode(*finder.list.ssFileNames(), "IA0200N1");
    EXPECT_TRUE(finder.window.description().page().endsWith("IA0200N1.htm"))
        << finder.window.description().page().toStdString();
}

TEST(FinderWindow, DescriptionAndItsToolbar) {
    SampleDisc disc;
    disc.addHelp();
    disc.start();
    Finder finder;
    EXPECT_TRUE(finder.window.description().page().endsWith("Blank.htm"));

    QTemporaryDir out;
    const QString target = QStringLiteral("C:") + out.path() + QStringLiteral("/saved.htm");
    ScriptedDialogs dialogs;
    dialogs.expectFileSave(target);
    auto* save = finder.window.description().findChild<QAction*>(QStringLiteral("save"));
    ASSERT_NE(save, nullptr);
    save->trigger();
    EXPECT_TRUE(QFile::exists(out.path() + QStringLiteral("/saved.htm")));

    clickSearchNode(finder, "VL31");
    EXPECT_TRUE(finder.window.description().page().endsWith("VL31.htm"));

    // The preview opens as every preview does: the page whole, not as a strip at a twentieth
    // of it, and the same commands.
    dialogs.expectWindow([](QDialog& preview) {
        expectPreviewOpensWhole(preview);
        preview.reject();
    });
    auto* toolbar = finder.window.description().findChild<QToolBar*>(QStringLiteral("tbFileDesc"));
    ASSERT_NE(toolbar, nullptr);
    QWidget* preview = toolbar->widgetForAction(
        finder.window.description().findChild<QAction*>(QStringLiteral("preview")));
    ASSERT_NE(preview, nullptr);
    QTest::mouseClick(preview, Qt::LeftButton);
}

// Enter on a file opens it as View Data does, from the main keyboard (Return) and from the
// keypad (Enter); the key compared was once a code the tree never sends. Other keys and a file
// that cannot be opened open nothing.
TEST(FinderWindow, EnterOnAFileOpensIt) {
    SampleDisc disc;
    disc.start();
    Finder finder;
    finder.show();
    QStringList opened;
    QString openedFile;
    finder->setGridOpener([&](const QString& file, const QString& caption) {
        openedFile = file;
        opened << caption;
    });
    ui::OnDemandTree& list = *finder.list.ssFileNames();
    clickNode(*finder->ssSearchTree(), "VL42");
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {{Qt::Key_Return, Qt::NoModifier},
                                                              {Qt::Key_Enter, Qt::KeypadModifier}};
    for (const auto& [key, modifiers] : keys) {
        opened.clear();
        clickNode(list, "VL0242A1");
        ASSERT_TRUE(finder->cmdDataSet(0)->isEnabled());
        QTest::keyClick(&list, Qt::Key_Space);
        EXPECT_TRUE(opened.isEmpty());
        QTest::keyClick(&list, key, modifiers);
        EXPECT_EQ(opened, QStringList{list.node("VL0242A1")->text()}) << key;
        EXPECT_EQ(openedFile, SampleDisc::dataPath("Sector42", "VL0242A1"));
    }
    // A planned file: Enter opens nothing.
    opened.clear();
    clickNode(*finder->ssSearchTree(), "ZQ");
    clickNode(list, "ZQ0200Z1");
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_TRUE(opened.isEmpty());
}

// Two files without a description in turn: each shows its own name. The not-found page is
// written again under the same name, which the view once took for the page it had.
TEST(FinderWindow, EachMissingDescriptionNamesItsFile) {
    SampleDisc disc;
    disc.addHelp();
    addCatalogueRows(disc, {{"VL0254Y1", "Sector54", "GA"}, {"VL0254Y2", "Sector54", "GA"}});
    disc.start();
    Finder finder;
    finder.show();
    clickNode(*finder->ssSearchTree(), "VL54");
    for (const char* name : {"VL0254Y1", "VL0254Y2", "VL0254Y1"}) {
        clickNode(*finder.list.ssFileNames(), QLatin1String(name));
        const QString shown = finder.window.description().wbFileDesc()->toPlainText();
        EXPECT_TRUE(shown.contains(QStringLiteral("Can't find file description for: ") +
                                   QLatin1String(name)))
            << name << ": " << shown.toStdString();
        EXPECT_EQ(shown.count(QStringLiteral("VL0254Y")), 1) << name;
    }
    // A file with its description shows it.
    clickNode(*finder.list.ssFileNames(), "VL0254A1");
    EXPECT_FALSE(finder.window.description().wbFileDesc()->toPlainText().contains(
        QStringLiteral("Can't find")));
}

// A list whose build fails part way (a series the dictionary does not know) says so, shows
// the files listed so far and counts those, not the files of the node shown before.
TEST(FinderWindow, AFailedListBuildCountsTheFilesShown) {
    SampleDisc disc;
    addCatalogueRows(disc, {{"VL0254Y1", "Sector54", "QQ"}});
    disc.start();
    Finder finder;
    finder.show();
    EXPECT_EQ(finder.list.lblDataSetCnt()->text(), "5 files available and planned");
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(ui::Answer::OK);
    clickNode(*finder->ssSearchTree(), "VL54");
    EXPECT_EQ(dialogs.last().text,
              "bad function call in LoadFileNames.  Check Series DB\nDD_PUBSER");
    // Series GA sorts before QQ: its file is in, the rest is not.
    EXPECT_EQ(files(*finder.list.ssFileNames()), QStringList{"VL0254A1:5"});
    EXPECT_EQ(finder.list.lblDataSetCnt()->text(), "1 files available and planned");
    EXPECT_TRUE(finder.list.ssFileNames()->updatesEnabled());
    // The next node builds whole again.
    clickNode(*finder->ssSearchTree(), "VL42");
    EXPECT_EQ(finder.list.lblDataSetCnt()->text(), "1 files available and planned");
    EXPECT_EQ(files(*finder.list.ssFileNames()), QStringList{"VL0242A1:5"});
}

// A catalogue row without a folder (or without a file name) enables View Data like any other
// file; View Data then says why nothing opens.
TEST(FinderWindow, ViewDataOfARowWithoutFolderSaysWhy) {
    SampleDisc disc;
    addCatalogueRows(disc, {{"VL0254Y1", "", "GA"}, {"VL0254Y2", "  ", "GA"}});
    disc.start();
    Finder finder;
    finder.show();
    bool opened = false;
    finder->setGridOpener([&](const QString&, const QString&) { opened = true; });
    clickNode(*finder->ssSearchTree(), "VL54");
    for (const char* name : {"VL0254Y1", "VL0254Y2"}) {
        clickNode(*finder.list.ssFileNames(), QLatin1String(name));
        ASSERT_TRUE(finder->cmdDataSet(0)->isEnabled()) << name;
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(ui::Answer::OK);
        QTest::mouseClick(finder->cmdDataSet(0), Qt::LeftButton);
        EXPECT_EQ(dialogs.last().text, QStringLiteral("The catalogue names no folder for the "
                                                      "file \"%1\", so it cannot be opened.")
                                           .arg(QLatin1String(name)));
        EXPECT_FALSE(opened) << name;
    }
}

// The finder without a mouse: a key that moves to a programme or sector lists its files, one
// that moves to a file shows its description and enables View Data, and Enter opens it.
TEST(FinderWindow, DrivenByTheKeyboard) {
    SampleDisc disc;
    disc.addHelp();
    disc.start();
    Finder finder;
    finder.show();
    QStringList opened;
    finder->setGridOpener([&](const QString&, const QString& caption) { opened << caption; });
    ui::OnDemandTree& search = *finder->ssSearchTree();
    ASSERT_EQ(search.selectedNode()->key(), "VL00");
    search.setFocus();
    QTest::keyClick(&search, Qt::Key_Down);
    EXPECT_EQ(search.selectedNode()->key(), "VL23");
    EXPECT_EQ(finder.list.lblDataSetCnt()->text(), "4 files available and planned");
    EXPECT_TRUE(finder.window.description().page().endsWith("VL23.htm"));

    ui::OnDemandTree& list = *finder.list.ssFileNames();
    list.setFocus();
    for (const Qt::Key key : {Qt::Key_Home, Qt::Key_Down, Qt::Key_Right, Qt::Key_Down}) {
        QTest::keyClick(&list, key);
    }
    ASSERT_NE(list.selectedNode(), nullptr);
    EXPECT_EQ(list.selectedNode()->key(), "VL0223A1");
    EXPECT_TRUE(finder->cmdDataSet(0)->isEnabled());
    EXPECT_FALSE(finder.window.description().page().endsWith("VL23.htm"));
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(opened, QStringList{list.node("VL0223A1")->text()});
}
