#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include "browser/GridViewCommands.h"
#include "core/DisplayPrefs.h"
#include "core/Tarvo2002.h"
#include "mainwin/frmAbout.h"
#include "mainwin/frmPreferences.h"
#include "platform/ui/grid/DataGrid.h"
#include "platform/ui/grid/GridView.h"
#include "reference/frmFootnote.h"
#include "support/GridWindowFixture.h"
#include "support/QStringPrinter.h"
#include "tablewin/CommandTable.h"

namespace {

class GridCommandsTest : public GridWindowFixture {
  protected:
    static QStringList shownButtons(const frmGridView& window) {
        QStringList keys;
        for (const QAction* button : window.tbGridView()->actions()) {
            if (button->isVisible()) {
                keys << button->objectName();
            }
        }
        return keys;
    }

    int gridWindows() const {
        int count = 0;
        for (const QMdiSubWindow* sub : m_main->mdiArea()->subWindowList()) {
            count += qobject_cast<const frmGridView*>(sub->widget()) != nullptr ? 1 : 0;
        }
        return count;
    }

    static QStringList shownMenus(const QMenuBar& bar) {
        QStringList captions;
        for (const QAction* menu : bar.actions()) {
            if (menu->isVisible()) {
                captions << menu->text();
            }
        }
        return captions;
    }
};

}  // namespace

// The toolbar follows the table's columns at each activation: Compare for a geography column,
// Footnote (and footnote colouring) for a product-line column; Stop only while a command runs.
TEST_F(GridCommandsTest, ToolbarFollowsTheTable) {
    struct Case {
        const char* dbdir;
        const char* table;
        QStringList buttons;
        short footNotes;
    };
    const Case cases[] = {
        {"Sector42", "VL0242A1", {"Open", "Save", "Print", "Sort", "GridSep", "Compare"}, 0},
        {"Sector00",
         "VL0200SL1",
         {"Open", "Save", "Print", "Sort", "GridSep", "Footnote", "Compare"},
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        frmGridView* window = openTable(c.dbdir, c.table);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(shownButtons(*window), c.buttons);
        EXPECT_EQ(window->FootNotes(), c.footNotes);
        EXPECT_EQ(window->commands().item(QStringLiteral("mnuFCompare"))->isVisible(), true);
    }
}

// Right after File > Open the arrow keys move in the grid: the file dialog leaves the keys
// with the new window's grid, for the first and for a second table, and the first Right goes
// to the second column shown (the current cell starts on the first one shown).
TEST_F(GridCommandsTest, ArrowKeysMoveTheGridRightAfterOpening) {
    for (const char* table : {"VL0242A1", "VL0244H1"}) {
        SCOPED_TRACE(table);
        frmGridView* window = openTable(table[5] == '2' ? "Sector42" : "Sector44", table);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_main.get()));
        QWidget* keys = QApplication::focusWidget();
        ASSERT_NE(keys, nullptr);
        EXPECT_TRUE(window->TDBGGridView()->isAncestorOf(keys) || keys == window->TDBGGridView());
        std::cerr << "FOCUS " << keys->metaObject()->className() << " "
                  << keys->objectName().toStdString() << " parent "
                  << (keys->parentWidget() ? keys->parentWidget()->metaObject()->className() : "")
                  << std::endl;
        const qint64 before = window->TDBGGridView()->currentRow();
        QTest::keyClick(keys, Qt::Key_Down);
        EXPECT_EQ(window->TDBGGridView()->currentRow(), before + 1);
        QTest::keyClick(keys, Qt::Key_Right);
        const QHeaderView& heading = *window->TDBGGridView()->view().horizontalHeader();
        int shownBefore = 0;
        for (int v = 0; v < heading.visualIndex(window->TDBGGridView()->currentColumn()); ++v) {
            shownBefore += heading.isSectionHidden(heading.logicalIndex(v)) ? 0 : 1;
        }
        EXPECT_EQ(shownBefore, 1);
    }
}

// A field named geo_id in other letter case is no geography column.
TEST_F(GridCommandsTest, CompareNeedsTheExactFieldName) {
    frmGridView* window = openTable("Sector42", "VL0242A1");
    ASSERT_NE(window, nullptr);
    ui::DataGrid& grid = *window->TDBGGridView();
    for (int i = 0; i < grid.columnCount(); ++i) {
        if (grid.column(i).dataField() == QLatin1String("GEO_ID")) {
            grid.column(i).setDataField(QStringLiteral("geo_id"));
        }
    }
    window->SetGridButtons();
    EXPECT_FALSE(window->commands().button(QStringLiteral("Compare"))->isVisible());
    EXPECT_FALSE(window->commands().item(QStringLiteral("mnuFCompare"))->isVisible());
}

// The two-state buttons do what they show however they are pressed: by the mouse, or through
// the accessibility bus, whose toggle flips the button itself.
TEST_F(GridCommandsTest, TwoStateButtonsActHoweverPressed) {
    frmGridView* window = openTable("Sector00", "VL0200SL1");
    ASSERT_NE(window, nullptr);
    const QToolBar& bar = *window->tbGridView();
    using Press = std::function<void(QWidget&)>;
    const std::pair<const char*, Press> ways[] = {
        {"mouse", [](QWidget& button) { QTest::mouseClick(&button, Qt::LeftButton); }},
        {"bus toggle",
         [](QWidget& button) {
             QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&button);
             ASSERT_TRUE(read && read->actionInterface());
             ASSERT_TRUE(read->actionInterface()->actionNames().contains(
                 QAccessibleActionInterface::toggleAction()));
             read->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
         }},
    };
    for (const auto& [way, press] : ways) {
        SCOPED_TRACE(way);
        QAction* filters = window->commands().button(QStringLiteral("GridSep"));
        QWidget* filtersButton = bar.widgetForAction(filters);
        ASSERT_NE(filtersButton, nullptr);
        press(*filtersButton);
        EXPECT_TRUE(filters->isChecked());
        EXPECT_FALSE(window->cboCategory()->isVisible());
        press(*filtersButton);
        EXPECT_FALSE(filters->isChecked());
        EXPECT_TRUE(window->cboCategory()->isVisible());

        // Released, Footnote closes the document window.
        m_main->showDocumentWindow(false);
        ASSERT_NE(frmFootnote::instance(), nullptr);
        QWidget* footnote =
            bar.widgetForAction(window->commands().button(QStringLiteral("Footnote")));
        ASSERT_NE(footnote, nullptr);
        press(*footnote);
        EXPECT_NE(frmFootnote::instance(), nullptr);
        press(*footnote);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(frmFootnote::instance(), nullptr);
    }
}

// The tips preference switches the button tips with the cell tips.
TEST_F(GridCommandsTest, TipsFollowThePreference) {
    frmGridView* window = openTable("Sector42", "VL0242A1");
    ASSERT_NE(window, nullptr);
    for (const short on : {1, 0}) {
        displayPrefs().ToolTipsFlag = on;
        window->SetPrefs(*window->TDBGGridView(), QStringLiteral("1"));
        const QToolBar& bar = *window->tbGridView();
        EXPECT_EQ(shownToolTip(bar, QStringLiteral("Print")),
                  on ? QStringLiteral("Print current grid") : QString());
        EXPECT_EQ(shownToolTip(bar, QStringLiteral("Stop")),
                  on ? QStringLiteral("Stop") : QString());
    }
}

// The menu bar: the visible menus in order, hidden items, and the shared items run the main
// window's items of the same name.
TEST_F(GridCommandsTest, MenusAndForwards) {
    frmGridView* window = openTable("Sector42", "VL0242A1");
    ASSERT_NE(window, nullptr);
    // Shown on the frame's bar, which alone holds them.
    EXPECT_EQ(shownMenus(*m_main->menuBar()),
              (QStringList{"&File", "&Format", "&Information", "&Window", "&Help"}));
    for (const char* hidden : {"mnuFileNew", "mnuFileMRU(0)", "mnuRGeo", "mnuHelpContents"}) {
        EXPECT_FALSE(window->commands().item(QLatin1String(hidden))->isVisible()) << hidden;
    }
    EXPECT_EQ(window->commands().item(QStringLiteral("mnuFilePrint"))->shortcut(),
              QKeySequence(Qt::CTRL | Qt::Key_P));

    ScriptedDialogs dialogs;
    QString title;
    dialogs.expectWindow([&](QDialog& box) { title = box.objectName(); });
    window->commands().item(QStringLiteral("mnuHelpAbout"))->trigger();
    EXPECT_EQ(title, QStringLiteral("frmAbout"));

    dialogs.expectMsgBox(ui::Answer::OK);
    window->commands().item(QStringLiteral("mnuIDataAvail"))->trigger();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("nothing"));

    // A second window: Tile Vertical puts the two side by side.
    ASSERT_NE(open(m_disc.dataPath("Sector42", "VL0242A1")), nullptr);
    lastWindow()->commands().item(QStringLiteral("mnuWindowTileVertical"))->trigger();
    const QList<QMdiSubWindow*> subs = m_main->mdiArea()->subWindowList();
    ASSERT_GE(subs.size(), 2);
    EXPECT_EQ(subs[0]->y(), subs[1]->y());
    EXPECT_NE(subs[0]->x(), subs[1]->x());
}

// File > Exit closes the grid window only; File > Open starts from an empty pending file and
// opens a further window.
TEST_F(GridCommandsTest, ExitAndOpen) {
    frmGridView* window = openTable("Sector42", "VL0242A1");
    ASSERT_NE(window, nullptr);
    {
        ScriptedDialogs dialogs;
        dialogs.expectFileOpen(m_disc.dataPath("Sector42", "VL0242A1"));
        window->commands().item(QStringLiteral("mnuFileOpen"))->trigger();
    }
    EXPECT_EQ(gridWindows(), 2);
    {
        ScriptedDialogs dialogs;
        dialogs.expectCancel();
        window->commands().button(QStringLiteral("Open"))->trigger();
        EXPECT_EQ(gridWindows(), 2);
    }
    lastWindow()->commands().item(QStringLiteral("mnuFileExit"))->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(gridWindows(), 1);
    EXPECT_TRUE(m_main->isVisible());
}

// Preferences from a grid window: the format box is disabled there; confirming applies the
// preferences to the grid, cancelling leaves it.
TEST_F(GridCommandsTest, PreferencesFromTheGrid) {
    frmGridView* window = openTable("Sector42", "VL0242A1");
    ASSERT_NE(window, nullptr);
    displayPrefs().GridLineFlag = 0;
    window->SetPrefs(*window->TDBGGridView(), QStringLiteral("1"));
    for (const bool confirm : {false, true}) {
        ScriptedDialogs dialogs;
        bool formatEnabled = true;
        dialogs.expectWindow([&](QDialog& box) {
            auto& prefs = dynamic_cast<frmPreferences&>(box);
            formatEnabled = prefs.chkFormat()->isEnabled();
            prefs.chkGridline()->click();
            (confirm ? prefs.cmdOK() : prefs.cmdCancel())->click();
        });
        window->commands().item(QStringLiteral("mnuFileProperties"))->trigger();
        EXPECT_FALSE(formatEnabled);
        EXPECT_EQ(window->TDBGGridView()->gridLines(), confirm);
    }
}

// Customize Title: the answer trimmed becomes the grid's caption; Cancel keeps it.
TEST_F(GridCommandsTest, CustomizeTitle) {
    frmGridView* window = openTable("Sector42", "VL0242A1");
    ASSERT_NE(window, nullptr);
    ui::DataGrid& grid = *window->TDBGGridView();
    const QString before = grid.caption();
    struct Case {
        QString typed;
        QString caption;
    };
    const Case cases[] = {
        {"  Wholesale 2002 ", "Wholesale 2002"}, {"", "Wholesale 2002"}, {"   ", ""}};
    for (const Case& c : cases) {
        ScriptedDialogs dialogs;
        dialogs.expectInput(c.typed);
        window->commands().item(QStringLiteral("mnuFTitle"))->trigger();
        EXPECT_EQ(dialogs.last().text, QStringLiteral("Enter a title for the grid."));
        EXPECT_EQ(dialogs.last().title, QStringLiteral("Customize Title"));
        EXPECT_EQ(grid.caption(), c.caption) << c.typed.toStdString();
    }
    EXPECT_NE(before, QStringLiteral("Wholesale 2002"));
}
