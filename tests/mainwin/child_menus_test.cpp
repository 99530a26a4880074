#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

#include "browser/GridViewCommands.h"
#include "browser/frmGridView.h"
#include "compare/CompareCommands.h"
#include "compare/frmCompare.h"
#include "core/CompareRequest.h"
#include "platform/ui/grid/DataGrid.h"
#include "support/GridWindowFixture.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedDialogs.h"

namespace {

// The titles of the menus a bar shows.
QStringList shownMenus(const QMenuBar& bar) {
    QStringList titles;
    for (const QAction* menu : bar.actions()) {
        if (menu->isVisible()) {
            titles << menu->text();
        }
    }
    return titles;
}

// The menus a child window's bar made, those it shows: a hidden one stays off the frame's bar,
// its access key free. (The frame's bar holds them; the child's own bar, never shown, none.)
QList<QAction*> shownMenuActions(const QMenuBar& bar) {
    QList<QAction*> shown;
    for (const QMenu* menu : bar.findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) {
        if (menu->menuAction()->isVisible() && !menu->title().isEmpty()) {
            shown << menu->menuAction();
        }
    }
    return shown;
}

QAction* menuOf(const QMenuBar& bar, const QString& title) {
    for (QAction* menu : bar.actions()) {
        if (menu->text() == title) {
            return menu;
        }
    }
    return nullptr;
}

// The toolkit's warnings while it lives ("Ambiguous shortcut overload" among them).
class Warnings {
  public:
    Warnings() { s_previous = qInstallMessageHandler(&Warnings::record); }
    ~Warnings() { qInstallMessageHandler(s_previous); }
    Warnings(const Warnings&) = delete;
    Warnings& operator=(const Warnings&) = delete;
    static QStringList& seen() {
        static QStringList texts;
        return texts;
    }

  private:
    static void record(QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtWarningMsg) {
            seen() << text;
        }
    }
    static inline QtMessageHandler s_previous = nullptr;
};

class ChildMenusTest : public GridWindowFixture {
  protected:
    frmCompare* openCompare(frmGridView& grid) {
        CompareRequest request;
        request.file = grid.FileName();
        request.table = grid.CurrentTblName();
        return ShowCompare(request);
    }

    // The key on the widget that has the focus, as the user types it.
    static void type(int key, Qt::KeyboardModifiers modifiers) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, static_cast<Qt::Key>(key), modifiers);
    }
};

}  // namespace

// One menu bar: the main window's shows the active child's menus while it is active and its own
// when none is; the children's bars stay hidden.
TEST_F(ChildMenusTest, TheFrameShowsTheActiveChildsMenus) {
    start();
    const QStringList own = shownMenus(*m_main->menuBar());
    EXPECT_EQ(own, (QStringList{"&File", "&Information", "&Window", "&Help"}));

    frmGridView* grid = openTable("Sector42", "VL0242A1");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(shownMenus(*m_main->menuBar()),
              (QStringList{"&File", "&Format", "&Information", "&Window", "&Help"}));
    EXPECT_EQ(m_main->menuBar()->actions(), shownMenuActions(*grid->menuBar()));
    EXPECT_FALSE(grid->menuBar()->isVisible());

    frmCompare* compare = openCompare(*grid);
    ASSERT_NE(compare, nullptr);
    const QMenuBar* compareBar =
        compare->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(compareBar, nullptr);
    EXPECT_EQ(m_main->menuBar()->actions(), shownMenuActions(*compareBar));
    EXPECT_FALSE(compareBar->isVisible());
    EXPECT_FALSE(grid->menuBar()->isVisible());

    // Back to the grid window through the frame's Window menu, which is the compare window's:
    // it lists both windows, the active one checked.
    QAction* windowMenu = menuOf(*m_main->menuBar(), QStringLiteral("&Window"));
    ASSERT_NE(windowMenu, nullptr);
    QTest::mouseClick(m_main->menuBar(), Qt::LeftButton, {},
                      m_main->menuBar()->actionGeometry(windowMenu).center());
    QMenu* list = windowMenu->menu();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }));
    QStringList entries;
    QAction* gridEntry = nullptr;
    for (QAction* entry : list->actions()) {
        if (entry->isCheckable()) {
            entries << entry->text() + (entry->isChecked() ? QStringLiteral(" *") : QString());
            if (entry->text().endsWith(grid->windowTitle())) {
                gridEntry = entry;
            }
        }
    }
    QStringList expected;
    const QList<QMdiSubWindow*> open = m_main->mdiArea()->subWindowList();
    for (qsizetype i = 0; i < open.size(); ++i) {
        expected << QStringLiteral("&%1 %2%3")
                        .arg(i + 1)
                        .arg(open[i]->windowTitle(),
                             open[i]->widget() == compare ? QStringLiteral(" *") : QString());
    }
    EXPECT_GE(open.size(), 2);
    EXPECT_EQ(entries, expected);
    ASSERT_NE(gridEntry, nullptr);
    QTest::mouseClick(list, Qt::LeftButton, {}, list->actionGeometry(gridEntry).center());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return m_main->menuBar()->actions() == shownMenuActions(*grid->menuBar()); }));

    // Closing the children brings the main window's own menus back.
    compare->parentWidget()->close();
    grid->parentWidget()->close();
    frmDataSet02::instance()->parentWidget()->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownMenus(*m_main->menuBar()) == own; }))
        << shownMenus(*m_main->menuBar()).join(u' ').toStdString();
}

// Ctrl+O and Shift+F1 typed in a grid or compare window reach one action each: the window's
// own item of its menu (the grid's Open runs the main window's File Open; the compare
// window's Open is greyed and does nothing), never an ambiguous pair.
TEST_F(ChildMenusTest, OneActionAnswersEachShortcut) {
    frmGridView* grid = openTable("Sector42", "VL0242A1");
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_main.get()));
    Warnings warnings;
    grid->TDBGGridView()->setFocus();
    ASSERT_TRUE(grid->isAncestorOf(QApplication::focusWidget()));
    {
        QSignalSpy open(grid->commands().item(QStringLiteral("mnuFileOpen")), &QAction::triggered);
        QSignalSpy what(grid->commands().item(QStringLiteral("mnuHWhat")), &QAction::triggered);
        ScriptedDialogs dialogs;
        dialogs.expectCancel();
        type(Qt::Key_O, Qt::ControlModifier);
        EXPECT_EQ(open.count(), 1);
        EXPECT_EQ(dialogs.shown().size(), 1u) << "File Open's dialog";
        type(Qt::Key_F1, Qt::ShiftModifier);
        EXPECT_EQ(what.count(), 1);
    }

    frmCompare* compare = openCompare(*grid);
    ASSERT_NE(compare, nullptr);
    compare->TDBGCompare()->setFocus();
    ASSERT_TRUE(compare->isAncestorOf(QApplication::focusWidget()));
    {
        QSignalSpy frameOpen(m_main->menus().item(QStringLiteral("mnuFileOpen")),
                             &QAction::triggered);
        QSignalSpy what(compare->findChild<QAction*>(QStringLiteral("mnuHWhat")),
                        &QAction::triggered);
        ScriptedDialogs dialogs;
        type(Qt::Key_O, Qt::ControlModifier);
        EXPECT_EQ(frameOpen.count(), 0);
        EXPECT_TRUE(dialogs.shown().empty());
        type(Qt::Key_F1, Qt::ShiftModifier);
        EXPECT_EQ(what.count(), 1);
    }
    const QStringList ambiguous = Warnings::seen().filter(QStringLiteral("Ambiguous"));
    EXPECT_TRUE(ambiguous.isEmpty()) << ambiguous.join(u'\n').toStdString();

    // Without a child window the main window's own File Open answers.
    compare->parentWidget()->close();
    grid->parentWidget()->close();
    frmDataSet02::instance()->parentWidget()->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_main->launcherVisible(); }));
    m_main->activateWindow();
    m_main->setFocus();
    QSignalSpy frameOpen(m_main->menus().item(QStringLiteral("mnuFileOpen")), &QAction::triggered);
    ScriptedDialogs dialogs;
    dialogs.expectCancel();
    QTest::keyClick(m_main.get(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(frameOpen.count(), 1);
}

// On the accessibility bus the frame's menu items of a grid and a compare window say they show,
// at the place each is drawn, after a reader has walked the windows (their hidden bars among
// their controls) and opened a menu.
TEST_F(ChildMenusTest, TheBusPlacesTheMenusWhereTheyShow) {
    frmGridView* grid = openTable("Sector42", "VL0242A1");
    ASSERT_NE(grid, nullptr);
    frmCompare* compare = openCompare(*grid);
    ASSERT_NE(compare, nullptr);
    const auto walk = [](auto& self, QAccessibleInterface* node, int depth) -> void {
        if (!node || depth > 40) {
            return;
        }
        for (int i = 0; i < node->childCount(); ++i) {
            self(self, node->child(i), depth + 1);
        }
    };
    QMenuBar& frame = *m_main->menuBar();
    for (QWidget* window : {static_cast<QWidget*>(compare), static_cast<QWidget*>(grid)}) {
        m_main->activateChildWindow(qobject_cast<QMdiSubWindow*>(window->parentWidget()));
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return frame.actions() == shownMenuActions(*window->findChild<QMenuBar*>(
                                          QString(), Qt::FindDirectChildrenOnly));
        }));
        walk(walk, QAccessible::queryAccessibleInterface(window), 0);
        QAction* file = menuOf(frame, QStringLiteral("&File"));
        ASSERT_NE(file, nullptr);
        QAccessible::queryAccessibleInterface(file->menu())->parent();
        QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(&frame);
        ASSERT_EQ(bar->childCount(), frame.actions().size());
        for (int i = 0; i < bar->childCount(); ++i) {
            QAccessibleInterface* item = bar->child(i);
            QAction* menu = frame.actions().at(i);
            EXPECT_FALSE(item->state().invisible) << menu->text().toStdString();
            EXPECT_EQ(item->rect(), QRect(frame.mapToGlobal(frame.actionGeometry(menu).topLeft()),
                                          frame.actionGeometry(menu).size()))
                << menu->text().toStdString();
        }
    }
}
