#pragma once

#include <functional>

class frmMain;

// The start: ends at once when another copy runs (that copy comes to the front), otherwise
// shows the splash, loads and shows the main window and runs the event loop. Returns the
// exit code. `shown` runs once the main window is on the screen.
int Main(const std::function<void(frmMain&)>& shown = {});
