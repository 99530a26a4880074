#include "tablewin/ShowTableWindow.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

#include "core/LoadedWindows.h"
#include "core/Shell.h"
#include "core/WindowStatus.h"
#include "platform/ui/AfterPaints.h"

QWidget* ShowTableWindow(std::unique_ptr<QWidget> window, const TableWindowSteps& steps) {
    Shell* main = shell();
    QMdiSubWindow* sub = nullptr;
    QPointer<QMdiSubWindow> before;
    if (main) {
        before = main->activeChildWindow();
        sub = main->addChildWindow(window.get());
    }
    QWidget* shown = window.release();
    shown->setAttribute(Qt::WA_DeleteOnClose);
    steps.load();
    if (steps.cancelled()) {
        // Never shown: it goes as its first activation would take it.
        showProgress(0);
        if (sub) {
            delete sub;
            // The area would activate its first window: the user goes back to where he was.
            if (before) {
                main->activateChildWindow(before);
            }
            // What the load wrote in the status bar was the window's, which is gone.
            ShowActiveWindowState();
        } else {
            delete shown;
        }
        return nullptr;
    }
    if (sub) {
        main->whenActivated(sub, shown, steps.activate);
        sub->showMaximized();
    } else {
        shown->show();
        steps.activate();
    }
    if (QWidget* keys = steps.keys ? steps.keys() : nullptr) {
        keys->setFocus(Qt::OtherFocusReason);
    }
    ui::joinShownWidgetsToComingPaint();
    return shown;
}

void ShowLauncherIfLastWindow() {
    constexpr size_t MainAndClosingWindow = 2;
    Shell* main = shell();
    if (main && LoadedWindows().size() <= MainAndClosingWindow) {
        main->setLauncherVisible(true);
    }
}
