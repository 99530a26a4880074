#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

namespace ui {

// `wanted` placed wholly inside `area`: a side longer than the area's becomes the area's, then
// the rectangle moves just as far as it must to lie inside.
QRect fitInto(const QRect& wanted, const QRect& area);

// The available area (without panels and docks) of the screen that shows the centre of
// `wanted`, else of the primary screen; empty when there is no screen.
QRect availableScreenArea(const QRect& wanted);

// The frame a window manager draws around the inner area of the top-level `window` (title bar,
// borders), as far as it is known: none before the window is first framed.
QMargins decoration(const QWidget& window);

// The least width at which a window manager's title bar shows the whole title of `window`: the
// title in the bold title font, beside room for the icon and the three buttons at its ends.
int titleWidth(const QWidget& window);

// Widens the top-level `window`, before it is shown, to titleWidth when it would be narrower;
// never narrows it.
void fitTitle(QWidget& window);

// Places the top-level `window` by its outer frame: `frame` (inner area and `decoration`
// together, never smaller than the window's smallest layout) fitted onto the screen that
// shows it, so that its title bar and borders are on the screen too.
void placeFrame(QWidget& window, const QRect& frame, const QMargins& decoration);

// Places the top-level `window`, before it is first framed, with its frame centred over the
// frame of `owner` (whose decoration stands for the one the window will get), on the screen;
// a cascade step further on for each window of its own already standing at that place.
void centreOver(QWidget& window, const QWidget& owner);

// Sizes a print preview, before it is shown, to show a page whole at a readable zoom: 900 x 1000
// pixels, within the screen of the window that opens it.
void sizeAsPrintPreview(QWidget& preview);

}  // namespace ui
