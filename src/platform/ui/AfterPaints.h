#pragma once

#include <functional>

class QObject;
class QWidget;

namespace ui {

// Runs `work` from the event loop after the paints already asked for: it is posted at the low
// priority Qt posts its update requests with, so a window shown before the call paints first.
// Dropped when `context` is destroyed before it runs.
void runAfterPaints(QObject* context, std::function<void()> work);

// Runs `work` after the paints that the work under way asks for once this call has been made:
// it waits for a turn of the event loop, which sees every such request, before it is posted
// as above. Dropped when `context` is destroyed before it runs.
void runAfterComingPaints(QObject* context, std::function<void()> work);

// Every widget just shown asks Qt, through a posted event, to paint it again: delivered after
// its window's first paint, it has the window painted twice. Called after showing a window,
// this hands those requests in now, so they join the window's first paint.
void joinShownWidgetsToComingPaint();

// Runs `work` as above once `widget` has first painted. Dropped when `widget` is destroyed
// before that.
void runAfterFirstPaint(QWidget* widget, std::function<void()> work);

}  // namespace ui
