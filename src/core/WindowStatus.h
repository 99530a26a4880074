#pragma once

#include <QString>

class QWidget;

// What a child window shows in the main window's status bar while it is the active one: its
// status line (empty: the idle text) and its records panel. The main window asks the active
// child window whenever the active window changes; a window without this shows the idle text
// and an empty records panel.
class WindowStatus {
  public:
    virtual QString statusLineText() const { return {}; }
    virtual QString recordsText() const { return {}; }

  protected:
    ~WindowStatus() = default;
};

// The status bar's panels that show a window's state: panel "pnlStatus", panel "pnlRecs".
enum class StatusPanels { StatusLine = 1, Records = 2, Both = 3 };

// `window`'s state in `panels` changed: the main window shows it again when `window` is the
// active child window. A window behind another changes nothing; the other panel keeps what it
// shows (a status text of the command running).
void ShowWindowState(const QWidget& window, StatusPanels panels);
// The active child window's state (or none's) again, after a window went away without another
// becoming active.
void ShowActiveWindowState();
