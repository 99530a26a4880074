#pragma once

class frmMain;

// The main window's placement and grid font in settings section "Settings".

// Places the main window, sets its grid font and loads the display preferences.
void LoadWindowSettings(frmMain& main);
// Writes the main window's placement and grid font.
void SaveWindowSettings(const frmMain& main);
