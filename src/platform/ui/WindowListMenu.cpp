/*
 * Rebuilds the window-list part of a menu. It removes every action after the start separator, then
 * adds one numbered, checkable entry per MDI child in creation order, each activating its window.
 */
#include "platform/ui/WindowListMenu.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

namespace ui {

void fillWindowList(QMenu& menu, QAction& start, QMdiArea& area) {
    const QList<QAction*> actions = menu.actions();
    // If `start` is not in the menu, first is -1 and every action is removed.
    const qsizetype first = actions.indexOf(&start);
    for (qsizetype i = first + 1; i < actions.size(); ++i) {
        menu.removeAction(actions[i]);
        actions[i]->deleteLater();
    }
    const QList<QMdiSubWindow*> windows = area.subWindowList(QMdiArea::CreationOrder);
    start.setVisible(!windows.isEmpty());
    QMdiSubWindow* active = area.activeSubWindow();
    for (qsizetype i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* sub = windows[i];
        // Numbers start at 1, so the first entry reads "&1 title" with 1 as its mnemonic.
        QAction* entry = menu.addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(
            sub->windowTitle().replace(QLatin1Char('&'), QStringLiteral("&&"))));
        entry->setCheckable(true);
        entry->setChecked(sub == active);
        // With the window as context, the connection goes when the window is destroyed.
        QObject::connect(entry, &QAction::triggered, sub,
                         [&area, sub] { area.setActiveSubWindow(sub); });
    }
}

}  // namespace ui
