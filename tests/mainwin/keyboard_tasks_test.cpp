#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <functional>

#include "browser/GridFilterPane.h"
#include "browser/GridViewCommands.h"
#include "browser/frmGridView.h"
#include "core/DictFixture.h"
#include "core/FinderCriteria.h"
#include "finder/CriteriaPane.h"
#include "finder/DescriptionPane.h"
#include "finder/FileListPane.h"
#include "finder/frmDataSet02.h"
#include "finder/frmGeographySearch.h"
#include "mainwin/Launcher.h"
#include "mainwin/frmMain.h"
#include "pageview/PageView.h"
#include "platform/db/Recordset.h"
#include "platform/help/HelpViewer.h"
#include "platform/ui/tree/OnDemandTree.h"
#include "reference/PdfViewer.h"
#include "reference/frmFootnote.h"
#include "reports/frmCRVFileInfo.h"
#include "reports/frmCRVGeoNaics.h"
#include "reports/frmCRView92.h"
#include "reports/frmQuick.h"
#include "support/GridWindowFixture.h"
#include "support/Keyboard.h"
#include "support/PaintedFocus.h"
#include "support/QStringPrinter.h"
#include "support/QuickReportDisc.h"
#include "support/ScriptedDialogs.h"
#include "update/TextViewer.h"

using keyboard::press;
using keyboard::tabTo;

namespace {

class KeyboardTasks : public GridWindowFixture {
  protected:
    // The program as it starts, and the finder opened from the launcher with its access key.
    frmDataSet02& finderShown(bool withHelp = false) {
        if (withHelp) {
            m_disc.addHelp();
        }
        m_disc.addDataFile(QStringLiteral("Sector23"), QStringLiteral("VL0223A1"));
        m_disc.start();
        finderCriteria().reset();
        m_main = std::make_unique<frmMain>();
        EXPECT_TRUE(m_main->Form_Load());
        EXPECT_TRUE(keyboard::showActive(*m_main));
        return finderOpened();
    }

    // The finder opened from the launcher with its access key.
    frmDataSet02& finderOpened() {
        press(Qt::Key_S, Qt::AltModifier);  // the label's button clicks a moment later
        EXPECT_TRUE(QTest::qWaitFor([] { return frmDataSet02::instance() != nullptr; }));
        frmDataSet02* finder = frmDataSet02::instance();
        EXPECT_NE(finder, nullptr);
        EXPECT_TRUE(finder && finder->isAncestorOf(keyboard::focus()));
        return *finder;
    }

    // The sector below the tree's first node chosen by keys (its page VL23.htm), then Tab to the
    // page.
    static void tabToTheDescription(frmDataSet02& finder) {
        ASSERT_TRUE(tabTo(finder.ssSearchTree()));
        press(Qt::Key_Down);
        PageView& page = *finder.description().wbFileDesc();
        ASSERT_TRUE(page.page().endsWith(QStringLiteral("VL23.htm")));
        ASSERT_TRUE(tabTo(&page));
    }

    static QStringList lines(const QListWidget& list) {
        QStringList texts;
        for (int i = 0; i < list.count(); ++i) {
            texts << list.item(i)->text();
        }
        return texts;
    }
};

}  // namespace

// Find a table in the finder, open it with Return, go back and forth with Ctrl+Tab (each window
// gets back the control it had), then narrow it in the filter pane: Tab through the pane, a
// category from the open list, arrows that only move, Space and Ctrl+Space that filter as
// clicks do, Reset.
TEST_F(KeyboardTasks, FindOpenAndNarrowATable) {
    frmDataSet02& finder = finderShown();
    ui::OnDemandTree& search = *finder.ssSearchTree();
    ui::OnDemandTree& files = *finder.fileList().ssFileNames();
    ASSERT_NE(keyboard::focus(), nullptr);
    ASSERT_TRUE(tabTo(&search)) << keyboard::focus()->metaObject()->className() << " "
                                << keyboard::focus()->objectName().toStdString();
    press(Qt::Key_Down);
    ASSERT_EQ(search.selectedNode()->key(), "VL23");
    ASSERT_TRUE(tabTo(&files));
    press({Qt::Key_Home, Qt::Key_Down, Qt::Key_Right, Qt::Key_Down});
    ASSERT_EQ(files.selectedNode()->key(), "VL0223A1");
    ASSERT_TRUE(finder.cmdDataSet(0)->isEnabled());

    press(Qt::Key_Return);
    frmGridView* grid = lastWindow();
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(grid->isAncestorOf(keyboard::focus()));

    press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return keyboard::focus() == &files; }))
        << "the finder gets back the list it left, not " << keyboard::describe(keyboard::focus());
    press(Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->isAncestorOf(keyboard::focus()); }));

    // The filter pane.
    QComboBox& category = *grid->cboCategory();
    ui::OnDemandTree& tree = *grid->ssGridTree();
    ASSERT_TRUE(tabTo(&category));
    const int index = category.findText(grid->strTreeTitle(1));
    ASSERT_GT(index, 0);
    press(Qt::Key_Down, Qt::AltModifier);
    for (int i = 0; i < index; ++i) {
        press(Qt::Key_Down);
    }
    press(Qt::Key_Return);
    ASSERT_EQ(grid->curTreeIdx(), 1);

    QSignalSpy requeries(grid->filterPane(), &GridFilterPane::requery);
    press(Qt::Key_Tab);
    ASSERT_EQ(keyboard::focus(), &tree);
    ui::TreeNode* root = tree.firstNode();
    ASSERT_NE(root, nullptr);
    ASSERT_GE(root->childCount(), 2);
    press({Qt::Key_Home, Qt::Key_Down});
    EXPECT_TRUE(requeries.isEmpty()) << "arrows only move";
    press(Qt::Key_Space);
    ASSERT_EQ(requeries.size(), 1);
    const QString first = root->child(0)->dataKey();
    const QString second = root->child(1)->dataKey();
    EXPECT_EQ(grid->strFilter(1), "(\"GEOTYPE\" = '" + first + "')");
    press(Qt::Key_Down, Qt::ControlModifier);
    press(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(grid->strFilter(1), "(\"GEOTYPE\" in ('" + first + "', '" + second + "'))");
    EXPECT_EQ(lines(*grid->lstShop()).size(), 1);

    ASSERT_TRUE(tabTo(grid->filterPane()->sscmdReset()));
    press(Qt::Key_Space);
    EXPECT_TRUE(grid->strFilter(1).isEmpty());
    EXPECT_TRUE(lines(*grid->lstShop()).isEmpty());
    press(Qt::Key_Tab);
    EXPECT_EQ(keyboard::focus(), grid->lstShop());
}

// Industry levels chosen without a mouse, as Ctrl+clicks choose them: the moving keys only
// move, Space chooses the current node alone, Ctrl+Space adds it; the grid holds the rows of
// both levels. With Expand pressed one code node is listed by its text alone.
TEST_F(KeyboardTasks, IndustryLevelsChosenByKeys) {
    frmGridView* grid = openTable("Sector54", "VL0254A1");
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(keyboard::showActive(*m_main));
    const QString host =
        m_disc.hostDataFile(QStringLiteral("Sector54"), QStringLiteral("VL0254A1"));
    const auto count = [&host](const QString& where) {
        return dictfixture::queryText(host, "select count(*) from VL0254A1 where " + where)
            .toLongLong();
    };
    QComboBox& category = *grid->cboCategory();
    category.setCurrentIndex(category.findText(grid->strTreeTitle(3)));
    ui::OnDemandTree& tree = *grid->ssGridTree();
    ASSERT_TRUE(tabTo(&tree));
    const auto current = [&tree] {
        const ui::TreeNode* node = tree.nodes().nodeAt(tree.currentIndex());
        return node ? node->text() : QString();
    };
    // Down from the root until the node, opening the codes on the way to it.
    const auto moveTo = [&](const QString& text) {
        press(Qt::Key_Home);
        for (int i = 0; i < 40 && current() != text; ++i) {
            if (text.startsWith(current().section(u' ', 0, 0))) {
                press(Qt::Key_Right);
            }
            press(Qt::Key_Down);
        }
        ASSERT_EQ(current(), text);
    };

    const QString three = QStringLiteral("All Subsectors (3-digit)");
    const QString five = QStringLiteral("All Industries (5-digit)");
    const QString threeDigits = QStringLiteral("NAICS2002 glob '[0-9][0-9][0-9]'");
    const qint64 both = count(threeDigits + " or NAICS2002 glob '[0-9][0-9][0-9][0-9][0-9]'");
    const std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> ways[] = {
        {{Qt::Key_Down, Qt::NoModifier}, {Qt::Key_Down, Qt::NoModifier}},
        {{Qt::Key_Down, Qt::NoModifier}, {Qt::Key_Down, Qt::ControlModifier}},
        {{Qt::Key_Down, Qt::ControlModifier}, {Qt::Key_Down, Qt::NoModifier}},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(&way - ways);
        moveTo(three);
        press(Qt::Key_Space);
        EXPECT_EQ(grid->rsTable()->recordCount(), count(threeDigits));
        for (const auto& [key, modifiers] : way) {
            press(key, modifiers);
        }
        ASSERT_EQ(current(), five);
        press(Qt::Key_Space, Qt::ControlModifier);
        EXPECT_EQ(lines(*grid->lstShop()), QStringList{three + ", " + five});
        EXPECT_EQ(grid->rsTable()->recordCount(), both);
    }

    grid->filterPane()->expandAction()->setChecked(true);
    moveTo(QStringLiteral("5411 Legal Services"));
    press(Qt::Key_Space);
    EXPECT_EQ(lines(*grid->lstShop()), QStringList{"5411 Legal Services"});
    EXPECT_EQ(grid->rsTable()->recordCount(), count("NAICS2002 like '5411%'"));
}

// A chooser opened from the finder's button and closed with Return hands the keys back to
// the button it came from.
TEST_F(KeyboardTasks, AModalChooserHandsTheKeysBack) {
    frmDataSet02& finder = finderShown();
    ASSERT_TRUE(tabTo(finder.criteriaPane().cmdSearch()));
    press(Qt::Key_Space);
    auto* change = finder.findChild<QPushButton*>(QStringLiteral("sscmdGeo"));
    ASSERT_NE(change, nullptr);
    ASSERT_TRUE(tabTo(change));
    ScriptedDialogs dialogs;
    dialogs.expectWindow([](QDialog& window) {
        auto& chooser = static_cast<frmGeographySearch&>(window);
        ASSERT_TRUE(keyboard::showActive(chooser));
        ASSERT_TRUE(tabTo(chooser.ssGeoSel()));
        press({Qt::Key_Home, Qt::Key_Down, Qt::Key_Return});
    });
    press(Qt::Key_Space);
    EXPECT_EQ(finderCriteria().GeoCode, "01000US");
    EXPECT_TRUE(QTest::qWaitFor([&] { return keyboard::focus() == change; }))
        << keyboard::describe(keyboard::focus());
}

// Alt+V is View Data's: the frame's hidden View menu takes no access key.
TEST_F(KeyboardTasks, AltVPressesViewData) {
    frmDataSet02& finder = finderShown();
    ASSERT_TRUE(tabTo(finder.ssSearchTree()));
    press(Qt::Key_Down);
    ASSERT_TRUE(tabTo(finder.fileList().ssFileNames()));
    press({Qt::Key_Home, Qt::Key_Down, Qt::Key_Right, Qt::Key_Down});
    ASSERT_TRUE(finder.cmdDataSet(0)->isEnabled());
    press(Qt::Key_V, Qt::AltModifier);  // the button clicks a moment later
    EXPECT_TRUE(QTest::qWaitFor([this] { return lastWindow() != nullptr; }));
}

// Tab passes the finder's description in one press, however many links its page holds; in the
// page the arrows walk the links and Return follows the one chosen.
TEST_F(KeyboardTasks, TabPassesTheDescriptionAndArrowsWalkItsLinks) {
    frmDataSet02& finder = finderShown(true);
    ASSERT_NO_FATAL_FAILURE(tabToTheDescription(finder));
    PageView& page = *finder.description().wbFileDesc();
    press(Qt::Key_Tab);
    EXPECT_FALSE(finder.description().isAncestorOf(keyboard::focus()))
        << keyboard::describe(keyboard::focus());
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(keyboard::focus(), &page);

    // The sector's four files, then its programme.
    const auto chosen = [&page] { return page.textCursor().selectedText(); };
    press(Qt::Key_Right);
    const QString first = chosen();
    EXPECT_TRUE(first.startsWith(QStringLiteral("VL02"))) << first.toStdString();
    press(Qt::Key_Right);
    EXPECT_NE(chosen(), first);
    press({Qt::Key_Left});
    EXPECT_EQ(chosen(), first);
    press(Qt::Key_Left);
    EXPECT_EQ(chosen(), first) << "the first link stays chosen";
    press(Qt::Key_Return);
    EXPECT_TRUE(page.page().endsWith(first + QStringLiteral(".htm"))) << page.page().toStdString();
}

// Ctrl+F4 closes the active child window, a table window as well as the finder; its Close
// answers Ctrl+W as well.
TEST_F(KeyboardTasks, CtrlF4AndCtrlWCloseTheActiveChildWindow) {
    QPointer<frmDataSet02> finder(&finderShown());
    QPointer<frmGridView> grid(openTable("Sector54", "VL0254A1"));
    ASSERT_FALSE(grid.isNull());
    ASSERT_TRUE(keyboard::showActive(*m_main));
    for (QMdiSubWindow* frame : m_main->mdiArea()->subWindowList()) {
        QStringList keys;
        for (const QAction* item : frame->systemMenu()->actions()) {
            keys << QKeySequence::listToString(item->shortcuts());
        }
        EXPECT_TRUE(keys.contains(QStringLiteral("Ctrl+F4; Ctrl+W")))
            << keys.join(u'|').toStdString();
    }
    ASSERT_EQ(m_main->mdiArea()->activeSubWindow()->widget(), grid.data());
    press(Qt::Key_F4, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return grid.isNull(); }));
    ASSERT_FALSE(finder.isNull());
    m_main->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(finder->parentWidget()));
    press(Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return finder.isNull() || !finder->isVisible(); }));
    EXPECT_TRUE(m_main->mdiArea()->subWindowList().isEmpty());
}

// A closed child window gives the keys back to the window the user came from, not to the one
// opened first: finder, View Data, Compare, then Ctrl+F4 lands in the grid, as does closing the
// help opened from the grid. Ctrl+Tab goes to the window active last before this one. Once the
// last window has gone, the launcher's first command has the keys.
TEST_F(KeyboardTasks, ClosingAWindowGivesTheKeysBackWhereTheUserWas) {
    frmDataSet02& finder = finderShown(true);
    ASSERT_TRUE(tabTo(finder.ssSearchTree()));
    press(Qt::Key_Down);
    ASSERT_TRUE(tabTo(finder.fileList().ssFileNames()));
    press({Qt::Key_Home, Qt::Key_Down, Qt::Key_Right, Qt::Key_Down, Qt::Key_Return});
    QPointer<frmGridView> grid(lastWindow());
    ASSERT_FALSE(grid.isNull());
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->isAncestorOf(keyboard::focus()); }));
    const auto inGrid = [&] {
        return QTest::qWaitFor([&] { return grid && grid->isAncestorOf(keyboard::focus()); });
    };
    const auto inCompare = [&] {
        return QTest::qWaitFor([&] {
            QWidget* now = keyboard::focus();
            return now && now->window() == m_main.get() && grid && !grid->isAncestorOf(now) &&
                   !finder.isAncestorOf(now);
        });
    };

    // Compare from the grid's toolbar, with the mouse.
    auto* toolbar = grid->findChild<QToolBar*>(QStringLiteral("tbGridView"));
    ASSERT_NE(toolbar, nullptr);
    QWidget* compare = toolbar->widgetForAction(grid->commands().button(QStringLiteral("Compare")));
    ASSERT_TRUE(compare && compare->isVisible());
    QTest::mouseClick(compare, Qt::LeftButton);
    ASSERT_EQ(m_main->mdiArea()->subWindowList().size(), 3);
    ASSERT_TRUE(inCompare()) << keyboard::describe(keyboard::focus());

    press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_TRUE(inGrid()) << "Ctrl+Tab goes to " << keyboard::describe(keyboard::focus());
    press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_TRUE(inCompare()) << "and back to " << keyboard::describe(keyboard::focus());
    // Ctrl held down, Tab twice: back past the grid to the finder.
    QTest::keyPress(keyboard::focus(), Qt::Key_Control, Qt::ControlModifier);
    // No quick switch: the area's timer for it runs out (it is due within the wait, and
    // handled at the latest by the events taken after it, however late the machine is).
    QTest::qWait(QApplication::keyboardInputInterval() + 100);
    QCoreApplication::processEvents();
    for (int i = 0; i < 2; ++i) {
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent tab(type, Qt::Key_Tab, Qt::ControlModifier);
            QApplication::sendEvent(keyboard::focus(), &tab);
        }
    }
    QTest::keyRelease(keyboard::focus(), Qt::Key_Control);
    EXPECT_TRUE(QTest::qWaitFor([&] { return finder.isAncestorOf(keyboard::focus()); }))
        << "Ctrl+Tab, Tab goes to " << keyboard::describe(keyboard::focus());
    m_main->activateChildWindow(qobject_cast<QMdiSubWindow*>(grid->parentWidget()));
    m_main->activateChildWindow(m_main->mdiArea()->subWindowList(QMdiArea::CreationOrder).last());
    ASSERT_TRUE(inCompare());

    press(Qt::Key_F4, Qt::ControlModifier);
    EXPECT_TRUE(inGrid()) << "Ctrl+F4 lands on " << keyboard::describe(keyboard::focus());
    ASSERT_EQ(m_main->mdiArea()->activeSubWindow()->widget(), grid.data());

    // The program's help from the grid's Help menu, closed by Ctrl+W.
    grid->commands().item(QStringLiteral("mnuHelpTarvo02"))->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QWidget* now = keyboard::focus();
        return now && grid && !grid->isAncestorOf(now) && !finder.isAncestorOf(now);
    })) << keyboard::describe(keyboard::focus());
    press(Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(inGrid()) << "Ctrl+W lands on " << keyboard::describe(keyboard::focus());

    press(Qt::Key_F4, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return finder.isAncestorOf(keyboard::focus()); }));
    press(Qt::Key_F4, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_main->launcherVisible(); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return keyboard::focus() == m_main->picMain()->cmdMain(0); }))
        << "the keys are on " << keyboard::describe(keyboard::focus());
    // Enter presses the command that has the keys, as Space does.
    ASSERT_TRUE(tabTo(m_main->picMain()->cmdMain(1)));
    press(Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor(
        [] { return frmDataSet02::instance() && frmDataSet02::instance()->isVisible(); }));
    EXPECT_FALSE(m_main->launcherVisible());
}

// Every window of its own (top-level) closes by Ctrl+F4 and Ctrl+W, as the child windows do; a
// window that only shows something closes by Esc too.
TEST_F(KeyboardTasks, WindowsOfTheirOwnCloseByTheSameKeys) {
    AddQuickReportFiles(m_disc);
    m_disc.start();
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("readme.txt"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("A text\n");
    file.close();
    const struct {
        const char* name;
        std::function<QWidget*()> open;
        bool viewer;  // Esc closes it
    } windows[] = {
        {"Quick Reports", [] { return &frmQuick::showWindow(); }, false},
        {"report viewer",
         [] { return frmCRView92::showReport(QStringLiteral("GeoRpt"), QString()); }, true},
        {"Naics Code",
         [] {
             frmCRVGeoNaics::showPattern(QStringLiteral("31*"));
             return frmCRVGeoNaics::instance();
         },
         true},
        {"File Info",
         [] {
             frmCRVFileInfo::showReport(QStringLiteral("CONTACTS"));
             return frmCRVFileInfo::instance();
         },
         true},
        {"floating document",
         [] {
             frmFootnote::setDispCanvas(QString());  // the text itself
             frmFootnote::setDispTitle(QStringLiteral("Note"));
             frmFootnote::setDispFile(QStringLiteral("A note."));
             frmFootnote::showWindow();
             return frmFootnote::instance();
         },
         true},
        {"PDF map",
         [] {
             return PdfViewer::show(
                 QStringLiteral(TARVO02_BUILD_DIR "/disc/Help/Maps/CBSA10580.pdf"),
                 QStringLiteral("Map"));
         },
         true},
        {"help topic",
         [&] {
             help::showTopic(dir.filePath(QStringLiteral("none.hlp")), 1);
             return help::topicWindow();
         },
         true},
        {"text viewer", [&] { return TextViewer::open(nullptr, text, QStringLiteral("readme")); },
         true},
    };
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {{Qt::Key_F4, Qt::ControlModifier},
                                                              {Qt::Key_W, Qt::ControlModifier},
                                                              {Qt::Key_Escape, Qt::NoModifier}};
    for (const auto& window : windows) {
        for (const auto& [key, modifiers] : keys) {
            const std::string what = std::string(window.name) + " by " +
                                     QKeySequence(key | modifiers).toString().toStdString();
            QPointer<QWidget> shown(window.open());
            ASSERT_FALSE(shown.isNull()) << what;
            ASSERT_TRUE(shown->isWindow()) << what;
            ASSERT_TRUE(keyboard::showActive(*shown)) << what;
            press(key, modifiers);
            const bool closes = key != Qt::Key_Escape || window.viewer;
            EXPECT_EQ(shown.isNull() || !shown->isVisible(), closes) << what;
            if (shown) {
                shown->close();
            }
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

// A command that disables or hides the control holding the keys gives them back to it once done,
// or to the nearest control still shown. Quick Reports: the build disables every control; after
// the report (closed by Ctrl+W) and after the no-data prompt, the keys are on the tree the user
// picked from, and Down moves in the tree, not the report type.
TEST_F(KeyboardTasks, AReportBuildLeavesTheKeysOnTheTree) {
    AddQuickReportFiles(m_disc);
    m_disc.start();
    ScriptedDialogs dialogs;
    frmQuick& q = frmQuick::showWindow();
    ASSERT_TRUE(keyboard::showActive(q));
    ui::OnDemandTree& tree = *q.TreeList();
    ASSERT_TRUE(tabTo(&tree));
    const auto keysOnTheTree = [&](const char* after) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return keyboard::focus() == &tree; }))
            << "after " << after << " the keys are on " << keyboard::describe(keyboard::focus());
        const int topic = q.cboTopics()->currentIndex();
        const ui::TreeNode* picked = tree.selectedNode();
        press(Qt::Key_Down);
        EXPECT_EQ(q.cboTopics()->currentIndex(), topic) << after;
        EXPECT_NE(tree.selectedNode(), picked) << after;
        press(Qt::Key_Up);
    };

    press({Qt::Key_Home, Qt::Key_Down});
    ASSERT_TRUE(q.cmdOK()->isEnabled());
    press(Qt::Key_R, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([] {
        auto* viewer = qobject_cast<frmCRView92*>(QApplication::activeWindow());
        return viewer && viewer->isAncestorOf(keyboard::focus());
    })) << "the report window has the keys";
    press(Qt::Key_W, Qt::ControlModifier);
    ASSERT_TRUE(keyboard::showActive(q));  // brought back
    keysOnTheTree("the report");

    // A code without rows: the no-data prompt, answered by Esc.
    tree.selectedNode()->setCode(QStringLiteral("05000US06001"));
    q.TreeList_NodeClick(tree.selectedNode());
    dialogs.expectWindow([](QDialog& prompt) {
        ASSERT_TRUE(keyboard::showActive(prompt));
        press(Qt::Key_Escape);
    });
    press(Qt::Key_R, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.shown().empty(); }));
    keysOnTheTree("the no-data prompt");
    q.close();  // a window of its own, deleted on close
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The finder: a file opened by Return or Alt+V from the file list, the grid closed by Ctrl+F4:
// the keys are back on the file. Each chooser, closed by Esc, gives them back to its Change
// button; Reset by Space folds the criteria pane and leaves them on what the pane still shows.
TEST_F(KeyboardTasks, TheFinderLeavesTheKeysWhereTheUserWas) {
    frmDataSet02& finder = finderShown();
    ui::OnDemandTree& files = *finder.fileList().ssFileNames();
    ASSERT_TRUE(tabTo(finder.ssSearchTree()));
    press(Qt::Key_Down);
    ASSERT_TRUE(tabTo(&files));
    press({Qt::Key_Home, Qt::Key_Down, Qt::Key_Right, Qt::Key_Down});
    ASSERT_TRUE(finder.cmdDataSet(0)->isEnabled());
    const std::pair<Qt::Key, Qt::KeyboardModifiers> opens[] = {{Qt::Key_Return, Qt::NoModifier},
                                                               {Qt::Key_V, Qt::AltModifier}};
    for (const auto& [key, modifiers] : opens) {
        const std::string what = QKeySequence(key | modifiers).toString().toStdString();
        press({Qt::Key_Up, Qt::Key_Down});  // the file again: View Data is off once it opened
        ASSERT_TRUE(finder.cmdDataSet(0)->isEnabled()) << what;
        press(key, modifiers);
        EXPECT_TRUE(QTest::qWaitFor([&] {
            frmGridView* grid = lastWindow();
            return grid && grid->isAncestorOf(keyboard::focus());
        })) << what
            << " opens no grid";
        press(Qt::Key_F4, Qt::ControlModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return keyboard::focus() == &files; }))
            << "after " << what << " the keys are on " << keyboard::describe(keyboard::focus());
        EXPECT_TRUE(QTest::qWaitFor([&] { return lastWindow() == nullptr; }));
    }

    CriteriaPane& criteria = finder.criteriaPane();
    ASSERT_TRUE(tabTo(criteria.cmdSearch()));
    press(Qt::Key_Space);
    ASSERT_TRUE(criteria.advancedSearch());
    ScriptedDialogs dialogs;
    for (const char* name : {"sscmdGeo", "sscmdIndProd", "sscmdFldType", "sscmdDataItem"}) {
        auto* change = finder.findChild<QPushButton*>(QLatin1String(name));
        ASSERT_NE(change, nullptr);
        ASSERT_TRUE(tabTo(change));
        dialogs.expectWindow([](QDialog& chooser) {
            ASSERT_TRUE(keyboard::showActive(chooser));
            press(Qt::Key_Escape);
        });
        press(Qt::Key_Space);
        EXPECT_TRUE(QTest::qWaitFor([&] { return keyboard::focus() == change; }))
            << name << ": " << keyboard::describe(keyboard::focus());
    }

    auto* reset = finder.findChild<QPushButton*>(QStringLiteral("sscmdReset"));
    ASSERT_NE(reset, nullptr);
    ASSERT_TRUE(tabTo(reset));
    press(Qt::Key_Space);
    EXPECT_FALSE(criteria.advancedSearch());
    EXPECT_FALSE(reset->isVisible());
    EXPECT_EQ(keyboard::focus(), criteria.cmdSearch()) << keyboard::describe(keyboard::focus());
}

// Save As from the filter tree: the pane steps aside while the rows are written; after the
// closing message the keys are back in the tree.
TEST_F(KeyboardTasks, SaveAsFromTheFilterTreeLeavesTheKeysThere) {
    frmGridView* grid = openTable("Sector54", "VL0254A1");
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(keyboard::showActive(*m_main));
    ui::OnDemandTree& tree = *grid->ssGridTree();
    ASSERT_TRUE(tabTo(&tree));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("rows.txt"));
    ScriptedDialogs dialogs;
    dialogs.expectFileSave(file);
    dialogs.expectMsgBox(ui::Answer::OK);
    press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Finished Saving!"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return keyboard::focus() == &tree; }))
        << keyboard::describe(keyboard::focus());
}

// The launcher's command that takes the keys after the last window draws its focus, though
// no key moved the focus before: the finder opened by a click on its entry, closed by Ctrl+F4.
TEST_F(KeyboardTasks, TheLauncherDrawsTheFocusItTakes) {
    m_disc.start();
    finderCriteria().reset();
    m_main = std::make_unique<frmMain>();
    ASSERT_TRUE(m_main->Form_Load());
    ASSERT_TRUE(keyboard::showActive(*m_main));
    QTest::mouseClick(m_main->picMain()->lblMain(1), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([] { return frmDataSet02::instance() != nullptr; }));
    ASSERT_TRUE(
        QTest::qWaitFor([] { return frmDataSet02::instance()->isAncestorOf(keyboard::focus()); }));
    press(Qt::Key_F4, Qt::ControlModifier);
    QToolButton* first = m_main->picMain()->cmdMain(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return keyboard::focus() == first; }))
        << keyboard::describe(keyboard::focus());
    PaintedFocus drawn(*first);
    EXPECT_TRUE(drawn.focusDrawn()) << "the command with the keys looks like the other two";
    PaintedFocus other(*m_main->picMain()->cmdMain(1));
    EXPECT_FALSE(other.focusDrawn());
}

// The closed category list steps as every closed drop-down list does (Down, Up, End, Home, a
// typed letter), each step showing that category's tree; the list draws its focus.
TEST_F(KeyboardTasks, TheClosedCategoryListSteps) {
    frmGridView* grid = openTable("Sector54", "VL0254A1");
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(keyboard::showActive(*m_main));
    QComboBox& category = *grid->cboCategory();
    ASSERT_GE(category.count(), 3);
    ASSERT_TRUE(tabTo(&category));
    PaintedFocus drawn(category);
    EXPECT_TRUE(drawn.focusDrawn());

    // The category shown is the one chosen: its slot's title, or the data items.
    const auto shows = [&](int index) {
        EXPECT_EQ(category.currentIndex(), index);
        const int slot = grid->curTreeIdx();
        if (slot < GridFilterPane::DataItemSlot) {
            EXPECT_EQ(grid->strTreeTitle(slot), category.itemText(index));
        }
    };
    press(Qt::Key_Down);
    shows(1);
    press(Qt::Key_Down);
    shows(2);
    press(Qt::Key_Up);
    shows(1);
    press(Qt::Key_End);
    shows(category.count() - 1);
    press(Qt::Key_Home);
    shows(0);
    const QString last = category.itemText(category.count() - 1);
    keyboard::type(last.left(1));
    EXPECT_EQ(category.currentText().left(1), last.left(1));
    EXPECT_EQ(keyboard::focus(), &category);
}

// The description's buttons (save, print, preview) are Tab stops beside the page, and save and
// print take Ctrl+S and Ctrl+P there, as in the grid's File menu.
TEST_F(KeyboardTasks, TheDescriptionCommandsByKeys) {
    frmDataSet02& finder = finderShown(true);
    ASSERT_NO_FATAL_FAILURE(tabToTheDescription(finder));
    PageView& page = *finder.description().wbFileDesc();
    auto* bar = finder.description().findChild<QToolBar*>(QStringLiteral("tbFileDesc"));
    ASSERT_NE(bar, nullptr);
    const auto button = [&](const char* name) {
        return bar->widgetForAction(finder.description().findChild<QAction*>(QLatin1String(name)));
    };
    for (const char* name : {"preview", "print", "save"}) {
        press(Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(keyboard::focus(), button(name))
            << name << ": " << keyboard::describe(keyboard::focus());
    }

    QTemporaryDir out;
    const QString target = QStringLiteral("C:") + out.path() + QStringLiteral("/saved.htm");
    {
        ScriptedDialogs dialogs;
        dialogs.expectFileSave(target);
        press(Qt::Key_Space);
        EXPECT_TRUE(QFile::exists(out.path() + QStringLiteral("/saved.htm")));
    }
    ASSERT_TRUE(tabTo(&page));
    QFile::remove(out.path() + QStringLiteral("/saved.htm"));
    {
        ScriptedDialogs dialogs;
        dialogs.expectFileSave(target);
        press(Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(QFile::exists(out.path() + QStringLiteral("/saved.htm")));
    }
    {
        bool printAsked = false;
        ScriptedDialogs dialogs;
        dialogs.expectWindow([&](QDialog& box) {
            printAsked = true;
            box.reject();
        });
        press(Qt::Key_P, Qt::ControlModifier);
        EXPECT_TRUE(printAsked);
    }
    EXPECT_EQ(keyboard::focus(), &page);
}
