/*
 * Reaches the main window through the shell pointer held in the app context. Every helper here
 * does nothing while no shell is registered.
 */
#include "core/Shell.h"

#include <algorithm>

#include "core/AppContext.h"
#include "platform/ui/ScreenFit.h"

Shell* shell() {
    return appContext().shell;
}

Shell* installShell(Shell* main) {
    Shell* previous = appContext().shell;
    appContext().shell = main;
    return previous;
}

void placeOverMainWindow(QWidget& window) {
    if (Shell* main = shell(); main != nullptr && main->frame() != nullptr) {
        ui::centreOver(window, *main->frame());
    }
}

void showProgress(int percent) {
    if (Shell* main = shell()) {
        main->setProgress(percent);
    }
}

void showProgress(qint64 done, qint64 total) {
    if (total > 0) {
        // 1 done of 1000 gives 0, which is raised to 1. A done count beyond the total is capped at
        // 100.
        showProgress(int(std::clamp<qint64>(done * 100 / total, 1, 100)));
    }
}
