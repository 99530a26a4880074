#include "platform/ui/PaintPace.h"

#include <QWidget>

namespace ui {

namespace {
// Often enough for progress to look continuous; each paint of a window is handed to the
// display at once, which costs the work it interrupts a millisecond or more.
constexpr qint64 IntervalMs = 100;
}  // namespace

void PaintPace::repaint(QWidget& widget) {
    if (!m_painted.isValid() || m_painted.hasExpired(IntervalMs)) {
        widget.repaint();
        m_painted.start();
    } else {
        widget.update();
    }
}

}  // namespace ui
