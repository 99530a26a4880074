/*
 * Both calls pass to the main window when one is registered; otherwise they do nothing.
 */
#include "core/WindowStatus.h"

#include "core/Shell.h"

void ShowWindowState(const QWidget& window, StatusPanels panels) {
    if (Shell* main = shell()) {
        main->showWindowState(&window, panels);
    }
}

void ShowActiveWindowState() {
    if (Shell* main = shell()) {
        main->showWindowState(nullptr, StatusPanels::Both);
    }
}
