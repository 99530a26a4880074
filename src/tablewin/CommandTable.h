#pragma once

#include <QKeySequence>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class QAction;
class QMenuBar;
class QToolBar;

// A toolbar button, named by its key: the text it shows, the tip it shows while tips are on
// (none: it keeps its design tip either way), the tip it carries before the preferences are
// applied, and what a click runs. A reader hears the text and the tip whichever way the tips
// are set. A two-state button's handler reads the button's new state from toolButton(..) and
// runs on every change of its state, however made. A button whose state
// another part keeps comes as that part's action (`owned`); the table then only places it and
// gives it its tip.
struct ToolCommand {
    QString key;
    QString text;
    QString tip;
    QString designTip;
    bool twoState = false;
    bool shown = true;
    std::function<void()> handler;
    QAction* owned = nullptr;
};

// A menu item: the menu it stands in ("&Format" or a submenu path "&Format|Goto"), its control
// name, caption, shortcut and handler (none: the item does nothing). The name "-" makes a
// separator. Menus are created in the order the table first names them; a menu whose items are
// all hidden is hidden.
struct MenuCommand {
    QString menu;
    QString name;
    QString caption;
    QKeySequence shortcut;
    std::function<void()> handler;
    bool visible = true;
};

using ToolCommands = std::vector<ToolCommand>;
using MenuCommands = std::vector<MenuCommand>;

void buildToolbar(QToolBar& toolbar, const ToolCommands& commands);
// The button of `key` (any letter case); null when the toolbar has none.
QAction* toolButton(const QToolBar& toolbar, const QString& key);
// Tips on: every button shows its tip; off: none shows a tip but those that keep theirs.
void setToolTips(QToolBar& toolbar, const ToolCommands& commands, bool on);
// The tip a button shows now; empty for none.
QString shownToolTip(const QToolBar& toolbar, const QString& key);

// Menus and items on `bar`; the shortcuts act while the focus is inside the bar's window.
void buildMenuBar(QMenuBar& bar, const MenuCommands& commands);
// The item of a control name; null when none.
QAction* menuItem(const QMenuBar& bar, const QString& name);

// While it lives, every enabled button of `toolbar` and item of `bar` except `keep` is
// disabled, their shortcuts with them (the menus still open); its end enables them again.
class CommandsDisabled {
  public:
    CommandsDisabled(const QToolBar& toolbar, const QMenuBar& bar, const QAction* keep);
    ~CommandsDisabled();
    CommandsDisabled(const CommandsDisabled&) = delete;
    CommandsDisabled& operator=(const CommandsDisabled&) = delete;

  private:
    std::vector<QPointer<QAction>> m_disabled;
};
