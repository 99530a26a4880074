#pragma once

#include <QRect>

class frmMain;
class QWidget;

// The main window's placement and grid font in settings section "Settings".

// The stored placement of the main window `main`, fitted onto its screen.
QRect storedPlacement(const QWidget& main);
// Places the main window, sets its grid font and loads the display preferences.
void LoadWindowSettings(frmMain& main);
// Writes the main window's placement and grid font.
void SaveWindowSettings(const frmMain& main);
