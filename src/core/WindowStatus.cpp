#include "core/WindowStatus.h"

#include "core/Shell.h"

void ShowWindowState(const QWidget& window) {
    if (Shell* main = shell()) {
        main->showWindowState(&window);
    }
}

void ShowActiveWindowState() {
    if (Shell* main = shell()) {
        main->showWindowState(nullptr);
    }
}
