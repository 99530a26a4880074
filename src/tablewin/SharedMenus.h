#pragma once

#include "tablewin/CommandTable.h"

class QMenuBar;

// The items of the Information, Window and Help menus that the grid and browse windows share:
// each runs the main window's item of the same name (the home-page item the main window's
// home page), so their behaviour lives in one place.
MenuCommands SharedMenuCommands();
// The Window menu of `bar` (built from SharedMenuCommands) lists the main window's open
// windows below its items, as the main window's own Window menu does.
void AddWindowList(QMenuBar& bar);
