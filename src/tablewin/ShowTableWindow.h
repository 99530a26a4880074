#pragma once

#include <functional>
#include <memory>

class QWidget;

// What showing a table window runs of the window: its load, whether the load was cancelled,
// and its activation.
struct TableWindowSteps {
    std::function<void()> load;
    std::function<bool()> cancelled;
    std::function<void()> activate;
};

// Loads a new table window and shows it as a maximised child of the main window (alone when
// there is none), activated each time it becomes the active child, and deleted when closed. A
// cancelled load removes it unseen and the window active before stays active. Returns the
// window, or null when cancelled.
QWidget* ShowTableWindow(std::unique_ptr<QWidget> window, const TableWindowSteps& steps);
