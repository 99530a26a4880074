/*
 * Lists the program's windows: the main window first, then each child window's content in creation
 * order, then every other visible top-level window except popups, tooltips and child-window
 * frames. Children with no content are left out. With no main window, only the other top-level
 * windows are listed.
 */
#include "mainwin/LoadedWindows.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

#include "mainwin/frmMain.h"

std::vector<QWidget*> LoadedWindows() {
    std::vector<QWidget*> windows;
    frmMain* main = frmMain::instance();
    if (main != nullptr) {
        windows.push_back(main);
        for (QMdiSubWindow* sub : main->mdiArea()->subWindowList(QMdiArea::CreationOrder)) {
            if (sub->widget() != nullptr) {
                windows.push_back(sub->widget());
            }
        }
    }
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = widget->windowType();
        if (widget == main || !widget->isVisible() || type == Qt::Popup || type == Qt::ToolTip ||
            qobject_cast<QMdiSubWindow*>(widget) != nullptr) {
            continue;
        }
        windows.push_back(widget);
    }
    return windows;
}
