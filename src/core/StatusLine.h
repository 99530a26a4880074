#pragma once

#include <QString>

// Panel 1 of the main window's status bar, as the core services write it. The main window
// registers itself while it exists; without one (tests of other windows, before start-up)
// status texts go nowhere.
class StatusLine {
  public:
    virtual ~StatusLine() = default;

    // Shows `text` and repaints at once, so it is visible during the work that follows.
    virtual void showStatusText(const QString& text) = 0;
    virtual QString statusText() const = 0;

    static StatusLine* current();
    // Registers `line` (null: none); returns the one registered before.
    static StatusLine* install(StatusLine* line);
};
