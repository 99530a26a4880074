#pragma once

#include <QPointer>

#include "platform/base/ValuesByType.h"

// What windows keep between their openings, one value per type: the window of which one at
// most is open (a QPointer), a dialog's last results. The context owns them, so what one test
// leaves is not another's.
class WindowState : public ValuesByType {};

// The current context's.
WindowState& windowState();

// The window of type W of which one at most is open; null when none is.
template <class W>
QPointer<W>& theWindow() {
    return windowState().of<QPointer<W>>();
}
