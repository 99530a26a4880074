/*
 * Checks that every visible top-level window reports a window or dialog role to accessibility and
 * leaves no control unnamed. The tests step through the grid, compare, finder, maps, reference and
 * quick-report windows and the modal dialogs their commands open. Modal dialogs go through
 * ScriptedDialogs: checkModal registers a handler before the command that opens the box, and the
 * handler checks the box and rejects it so the command can return. Two more tests check the
 * category list's label relation and the accessible state of a sub-window behind a maximised one.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include "browser/GridFilterPane.h"
#include "browser/GridViewCommands.h"
#include "browser/frmGridView.h"
#include "compare/frmCompare.h"
#include "finder/frmDataSet02.h"
#include "mainwin/frmMain.h"
#include "platform/ui/tree/OnDemandTree.h"
#include "reference/frmFootnote.h"
#include "reference/frmHelp.h"
#include "reference/frmPDFMaps.h"
#include "reports/frmQuick.h"
#include "support/AccessibleTree.h"
#include "support/GridWindowFixture.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedDialogs.h"

namespace {

class AccessibleNames : public GridWindowFixture {
  protected:
    // Closes every visible top-level window other than the main window before the base teardown,
    // then runs pending deferred deletions so the closed windows' objects go before the next test.
    void TearDown() override {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window != m_main.get() && window->isVisible()) {
                window->close();
            }
        }
        GridWindowFixture::TearDown();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Every window open now, each with what it leaves unnamed.
    void checkOpenWindows(const char* step) {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible()) {
                check(*window, step);
            }
        }
    }
    void check(QWidget& window, const char* step) {
        // Only the Window or Dialog role passes. The failure message names the object and the role
        // it reported.
        const QAccessible::Role role = QAccessible::queryAccessibleInterface(&window)->role();
        EXPECT_TRUE(role == QAccessible::Window || role == QAccessible::Dialog)
            << step << ": " << window.objectName().toStdString() << " is no window but " << role;
        // On failure each unnamed control is printed on its own indented line under the window
        // title.
        const QStringList unnamed = unnamedControls(window);
        EXPECT_TRUE(unnamed.isEmpty())
            << step << ": " << window.windowTitle().toStdString() << "\n  "
            << unnamed.join(QStringLiteral("\n  ")).toStdString();
    }
    // A modal window the next command opens, checked while it is up and then closed.
    void checkModal(ScriptedDialogs& dialogs, const char* step) {
        // The handler must be registered before the command runs, because the box is modal.
        // Rejecting it ends the modal wait so the triggering call returns and the test goes on.
        dialogs.expectWindow([this, step](QDialog& box) {
            check(box, step);
            box.reject();
        });
    }
};

}  // namespace

// The table windows and the finder behind them, with every pane shown.
TEST_F(AccessibleNames, TableWindowsNameEveryControl) {
    frmGridView* grid = openTable("Sector42", "VL0242A1");
    ASSERT_NE(grid, nullptr);
    checkOpenWindows("grid window over the finder");

    grid->commands().item(QStringLiteral("mnuFCompare"))->trigger();
    checkOpenWindows("compare window");
}

// The windows of the main window's menus and launcher.
TEST_F(AccessibleNames, OtherWindowsNameEveryControl) {
    m_disc.addHelp();
    start();
    checkOpenWindows("main window with the finder");
    // Each step re-checks every visible window, so windows opened by earlier steps are checked
    // again alongside the new one.
    m_main->cmdMain_Click(2);
    checkOpenWindows("maps");
    m_main->runMenuItem(QStringLiteral("mnuIMContents"));
    checkOpenWindows("reference browser");
    m_main->showDocumentWindow(false);
    checkOpenWindows("floating document window");
    m_main->cmdMain_Click(0);
    checkOpenWindows("quick reports");
    ScriptedDialogs dialogs;
    // Registered before runMenuItem, because the dialog that menu item opens blocks until
    // answered.
    checkModal(dialogs, "FTP window");
    m_main->runMenuItem(QStringLiteral("mnuCData"));
}

// The dialogs of the main window, the finder and the grid window.
TEST_F(AccessibleNames, DialogsNameEveryControl) {
    frmGridView* grid = openTable("Sector42", "VL0242A1");
    ASSERT_NE(grid, nullptr);
    ScriptedDialogs dialogs;
    checkModal(dialogs, "preferences");
    m_main->runMenuItem(QStringLiteral("mnuFileProperties"));
    checkModal(dialogs, "about");
    m_main->runMenuItem(QStringLiteral("mnuHelpAbout"));
    // Each of these grid commands opens a modal box, so a handler is registered before each
    // trigger.
    for (const char* item : {"mnuFSort", "mnuFSelectCol", "mnuFCCol", "mnuFilePrintPreview"}) {
        checkModal(dialogs, item);
        grid->commands().item(QLatin1String(item))->trigger();
    }
    // MatchFixedString compares without regard to letter case. Choosing this category fills the
    // tree whose first node opens the "select rows" dialog.
    const int dataItems =
        grid->cboCategory()->findText(QStringLiteral("Data Item by Value"), Qt::MatchFixedString);
    ASSERT_GE(dataItems, 0);
    grid->cboCategory()->setCurrentIndex(dataItems);
    ui::TreeNode* root = grid->ssGridTree()->firstNode();
    ASSERT_TRUE(root && root->childCount() > 0);
    checkModal(dialogs, "select rows");
    grid->filterPane()->ssGridTree_NodeClick(root->child(0));
    frmDataSet02* finder = frmDataSet02::instance();
    ASSERT_NE(finder, nullptr);
    for (const char* button : {"sscmdGeo", "sscmdIndProd", "sscmdDataItem"}) {
        auto* open = finder->findChild<QPushButton*>(QLatin1String(button));
        ASSERT_NE(open, nullptr) << button;
        checkModal(dialogs, button);
        open->click();
    }
}

// A list named on Linux by its current entry carries its label as a relation.
TEST_F(AccessibleNames, TheFilterCategoryListIsLabelled) {
    frmGridView* grid = openTable("Sector42", "VL0242A1");
    ASSERT_NE(grid, nullptr);
    QStringList labels;
    // Each Label relation pairs the labelling interface with its relation; only the label's name
    // is collected.
    for (const auto& [label, relation] : QAccessible::queryAccessibleInterface(grid->cboCategory())
                                             ->relations(QAccessible::Label)) {
        labels << label->text(QAccessible::Name);
    }
    EXPECT_EQ(labels, QStringList{"Row Filter(s)"});
}

// A child window behind a maximised one is not showing and has no place on the screen; it
// shows again when it comes to the front.
TEST_F(AccessibleNames, AWindowBehindAMaximisedOneIsNotShowing) {
    frmGridView* grid = openTable("Sector42", "VL0242A1");
    ASSERT_NE(grid, nullptr);
    auto* gridWindow = qobject_cast<QMdiSubWindow*>(grid->parentWidget());
    auto* finderWindow = qobject_cast<QMdiSubWindow*>(frmDataSet02::instance()->parentWidget());
    ASSERT_TRUE(gridWindow && finderWindow);
    ASSERT_TRUE(gridWindow->isMaximized());
    // A sub-window counts as shown only if invisible and offscreen agree and its rectangle is
    // empty exactly when it is invisible.
    const auto shown = [](QMdiSubWindow* window) {
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(window);
        const QAccessible::State state = read->state();
        EXPECT_EQ(state.invisible, state.offscreen);
        EXPECT_EQ(read->rect().isEmpty(), bool(state.invisible));
        return !state.invisible;
    };
    EXPECT_TRUE(shown(gridWindow));
    EXPECT_FALSE(shown(finderWindow));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(finderWindow)->text(QAccessible::Name),
              frmDataSet02::instance()->windowTitle());

    // Activating the finder brings it to the front, so the grid window now sits behind it and must
    // report itself hidden.
    m_main->mdiArea()->setActiveSubWindow(finderWindow);
    EXPECT_TRUE(shown(finderWindow));
    EXPECT_FALSE(shown(gridWindow));
}
