#pragma once

#include <functional>

class QObject;

namespace ui {

// Runs `work` from the event loop after the paints already asked for: it is posted at the low
// priority Qt posts its update requests with, so a window shown before the call paints first.
// Dropped when `context` is destroyed before it runs.
void runAfterPaints(QObject* context, std::function<void()> work);

}  // namespace ui
