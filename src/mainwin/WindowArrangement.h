#pragma once

class QMdiArea;

// Child-window arrangement codes of the Window menu.
enum class ArrangeCode { Cascade = 0, TileHorizontal = 1, TileVertical = 2 };

// Cascades the child windows, or tiles the shown ones that are not minimised one above the
// other (TileHorizontal) or side by side (TileVertical) over the whole area.
void ArrangeChildWindows(QMdiArea& area, ArrangeCode how);
