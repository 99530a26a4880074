#include "platform/ui/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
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

}  // namespace ui
