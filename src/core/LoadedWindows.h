#pragma once

#include <vector>

class QWidget;

// The program's loaded windows in load order: the main window, its child windows in the order
// they were opened, then the other visible top-level windows (pop-ups left out), in no set order.
std::vector<QWidget*> LoadedWindows();
