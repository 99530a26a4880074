#pragma once

#include <QRect>

namespace ui {

// `wanted` placed wholly inside `area`: a side longer than the area's becomes the area's, then
// the rectangle moves just as far as it must to lie inside.
QRect fitInto(const QRect& wanted, const QRect& area);

// The available area (without panels and docks) of the screen that shows the centre of
// `wanted`, else of the primary screen; empty when there is no screen.
QRect availableScreenArea(const QRect& wanted);

}  // namespace ui
