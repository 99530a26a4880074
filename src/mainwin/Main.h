#pragma once

#include <functional>

struct AppContext;
class frmMain;

// The program's title, maker, version and icon, as the windows show them.
void SetApplicationInfo();

// The start: ends at once when another copy runs (that copy comes to the front), otherwise
// shows the splash, loads and shows the main window and runs the event loop, with `context`
// as the program's state throughout. Returns the exit code. `shown` runs once the main window
// is on the screen.
int Main(AppContext& context, const std::function<void(frmMain&)>& shown = {});
