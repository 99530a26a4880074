#pragma once

class QMdiArea;

namespace ui {

// The program's windows as a screen reader should meet them (Qt keeps a factory once, however
// often it is installed, until the application ends):
// - a top-level window made from a plain widget is a window (Qt calls it a filler);
// - a child window under a maximised one says it is not showing and has no extents;
// - the parts Qt adds without a name (a toolbar's overflow button, scroll bars) are named;
// - an item of any drop-down list chosen over the bus is chosen as a click does
//   (chooseOnBusSelection).
void installWindowAccessibility();

// Tells a reader when the child windows of `area` come to the front or go behind another,
// so that what it holds of their states stays true.
void announceStacking(QMdiArea& area);

}  // namespace ui
