#include "platform/ui/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace ui {

QRect fitInto(const QRect& wanted, const QRect& area) {
    if (area.isEmpty()) {
        return wanted;
    }
    const int width = std::clamp(wanted.width(), 1, area.width());
    const int height = std::clamp(wanted.height(), 1, area.height());
    const int left = std::clamp(wanted.left(), area.left(), area.right() - width + 1);
    const int top = std::clamp(wanted.top(), area.top(), area.bottom() - height + 1);
    return QRect(left, top, width, height);
}

QRect availableScreenArea(const QRect& wanted) {
    const QScreen* screen = QGuiApplication::screenAt(wanted.center());
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    return screen == nullptr ? QRect() : screen->availableGeometry();
}

QMargins decoration(const QWidget& window) {
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                    outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

void placeFrame(QWidget& window, const QRect& frame, const QMargins& decoration) {
    const QSize smallest =
        window.minimumSizeHint().expandedTo(window.minimumSize()) +
        QSize(decoration.left() + decoration.right(), decoration.top() + decoration.bottom());
    QRect wanted = frame;
    wanted.setSize(frame.size().expandedTo(smallest));
    const QRect outer = fitInto(wanted, availableScreenArea(wanted));
    // A move places the frame, a resize the inner area.
    window.move(outer.topLeft());
    window.resize(outer.size().shrunkBy(decoration));
}

}  // namespace ui
