#include "tablewin/CommandTable.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <map>

namespace {

const char* const kTipsOff = "tipsOff";

// Keeps a button's tip from showing while its tip is off (an action without a tip would show
// its text instead).
class TipSwitch : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ToolTip && watched->property(kTipsOff).toBool()) {
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

// The words a reader hears for a button, whichever way the tips are set.
void describe(QWidget& widget, const ToolCommand& command) {
    widget.setAccessibleName(command.text);
    widget.setAccessibleDescription(command.tip.isEmpty() ? command.designTip : command.tip);
}

}  // namespace

void buildToolbar(QToolBar& toolbar, const ToolCommands& commands) {
    toolbar.setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* tips = new TipSwitch(&toolbar);
    for (const ToolCommand& command : commands) {
        QAction* button = command.owned;
        if (button) {
            toolbar.addAction(button);
            button->setToolTip(command.designTip);
        } else {
            button = toolbar.addAction(command.text);
            button->setObjectName(command.key);
            button->setCheckable(command.twoState);
            button->setToolTip(command.designTip);
            button->setVisible(command.shown);
            // A two-state command follows the button's state however it changed: a screen
            // reader's toggle changes it without a click.
            if (command.handler && command.twoState) {
                QObject::connect(button, &QAction::toggled, &toolbar,
                                 [handler = command.handler](bool) { handler(); });
            } else if (command.handler) {
                QObject::connect(button, &QAction::triggered, &toolbar, command.handler);
            }
        }
        if (QWidget* widget = toolbar.widgetForAction(button)) {
            widget->installEventFilter(tips);
            describe(*widget, command);
        }
    }
}

QAction* toolButton(const QToolBar& toolbar, const QString& key) {
    for (QAction* button : toolbar.actions()) {
        if (button->objectName().compare(key, Qt::CaseInsensitive) == 0) {
            return button;
        }
    }
    return nullptr;
}

void setToolTips(QToolBar& toolbar, const ToolCommands& commands, bool on) {
    for (const ToolCommand& command : commands) {
        QAction* button = toolButton(toolbar, command.key);
        if (!button || command.tip.isEmpty()) {
            continue;  // keeps its own tip
        }
        button->setToolTip(on ? command.tip : command.designTip);
        if (QWidget* widget = toolbar.widgetForAction(button)) {
            widget->setProperty(kTipsOff, !on);
        }
    }
}

QString shownToolTip(const QToolBar& toolbar, const QString& key) {
    QAction* button = toolButton(toolbar, key);
    const QWidget* widget = button ? toolbar.widgetForAction(button) : nullptr;
    if (!widget || widget->property(kTipsOff).toBool()) {
        return QString();
    }
    return button->toolTip();
}

void buildMenuBar(QMenuBar& bar, const MenuCommands& commands) {
    std::map<QString, QMenu*> menus;
    // The menu of a path, made with its parents on first use.
    std::function<QMenu*(const QString&)> menuOf = [&](const QString& path) -> QMenu* {
        if (auto found = menus.find(path); found != menus.end()) {
            return found->second;
        }
        const qsizetype cut = path.lastIndexOf(QLatin1Char('|'));
        QMenu* menu =
            cut < 0 ? bar.addMenu(path) : menuOf(path.left(cut))->addMenu(path.mid(cut + 1));
        menus.emplace(path, menu);
        return menu;
    };
    for (const MenuCommand& command : commands) {
        QMenu* menu = menuOf(command.menu);
        if (command.name == QLatin1String("-")) {
            menu->addSeparator()->setVisible(command.visible);
            continue;
        }
        QAction* item = menu->addAction(command.caption);
        item->setObjectName(command.name);
        item->setVisible(command.visible);
        if (!command.shortcut.isEmpty()) {
            item->setShortcut(command.shortcut);
            item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            if (QWidget* window = bar.parentWidget()) {
                window->addAction(item);  // the shortcut's scope is the bar's window
            }
        }
        if (command.handler) {
            QObject::connect(item, &QAction::triggered, &bar, command.handler);
        }
    }
    // A menu with nothing to show stays off the bar, as the designer's hidden menus do.
    for (auto& [path, menu] : menus) {
        bool anyShown = false;
        for (const QAction* item : menu->actions()) {
            anyShown = anyShown || (item->isVisible() && !item->isSeparator());
        }
        menu->menuAction()->setVisible(anyShown);
    }
}

QAction* menuItem(const QMenuBar& bar, const QString& name) {
    return bar.findChild<QAction*>(name);
}

CommandsDisabled::CommandsDisabled(const QToolBar& toolbar, const QMenuBar& bar,
                                   const QAction* keep) {
    QList<QAction*> actions = toolbar.actions();
    actions += bar.findChildren<QAction*>();
    for (QAction* action : actions) {
        // The menus themselves still open (their items disabled): the window answers.
        if (action != keep && action->isEnabled() && !action->menu()) {
            action->setEnabled(false);
            m_disabled.emplace_back(action);
        }
    }
}

CommandsDisabled::~CommandsDisabled() {
    for (const QPointer<QAction>& action : m_disabled) {
        if (action) {
            action->setEnabled(true);
        }
    }
}
