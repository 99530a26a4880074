#pragma once

#include <functional>
#include <memory>

class QWidget;

// What showing a table window runs of the window: its load, whether the load was cancelled,
// its activation, and the widget that takes the keys when the window first shows.
struct TableWindowSteps {
    std::function<void()> load;
    std::function<bool()> cancelled;
    std::function<void()> activate;
    std::function<QWidget*()> keys;
};

// Loads a new table window and shows it as a maximised child of the main window (alone when
// there is none), activated each time it becomes the active child, and deleted when closed. A
// cancelled load removes it unseen and the window active before stays active. The arrow keys
// work at once: the file dialog or the window that opened it leaves no focus behind. Returns
// the window, or null when cancelled.
QWidget* ShowTableWindow(std::unique_ptr<QWidget> window, const TableWindowSteps& steps);

// As a table window closes: the launcher shows again when the main window and the closing
// window are all that is loaded.
void ShowLauncherIfLastWindow();
