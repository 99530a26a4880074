/*
 * Lists the program's windows: the shell's main frame and its child windows, then the remaining
 * visible top-level widgets that are not pop-ups, tool tips or MDI sub-windows.
 */
#include "core/LoadedWindows.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QWidget>

#include "core/Shell.h"

std::vector<QWidget*> LoadedWindows() {
    std::vector<QWidget*> windows;
    QWidget* main = nullptr;
    if (Shell* frame = shell()) {
        main = frame->frame();
        windows.push_back(main);
        const std::vector<QWidget*> children = frame->childWindows();
        windows.insert(windows.end(), children.begin(), children.end());
    }
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = widget->windowType();
        // The main window is already first in the list, so it is skipped here to avoid listing it
        // twice.
        if (widget == main || !widget->isVisible() || type == Qt::Popup || type == Qt::ToolTip ||
            qobject_cast<QMdiSubWindow*>(widget) != nullptr) {
            continue;
        }
        windows.push_back(widget);
    }
    return windows;
}
