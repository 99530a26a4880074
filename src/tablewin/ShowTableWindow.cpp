#include "tablewin/ShowTableWindow.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

#include "core/Shell.h"

QWidget* ShowTableWindow(std::unique_ptr<QWidget> window, const TableWindowSteps& steps) {
    Shell* main = shell();
    QMdiSubWindow* sub = nullptr;
    QPointer<QMdiSubWindow> before;
    if (main) {
        before = main->mdiArea()->activeSubWindow();
        sub = main->mdiArea()->addSubWindow(window.get());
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
                main->mdiArea()->setActiveSubWindow(before);
            }
        } else {
            delete shown;
        }
        return nullptr;
    }
    if (sub) {
        QObject::connect(main->mdiArea(), &QMdiArea::subWindowActivated, shown,
                         [activate = steps.activate, sub](QMdiSubWindow* active) {
                             if (active == sub) {
                                 activate();
                             }
                         });
        // At the area's size before it shows: with no maximised window beside it, the area
        // would paint it once at its normal size first.
        sub->resize(main->mdiArea()->viewport()->size());
        sub->showMaximized();
    } else {
        shown->show();
        steps.activate();
    }
    if (QWidget* keys = steps.keys ? steps.keys() : nullptr) {
        keys->setFocus(Qt::OtherFocusReason);
    }
    return shown;
}
