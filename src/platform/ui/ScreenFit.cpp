#include "platform/ui/ScreenFit.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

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

int titleWidth(const QWidget& window) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const QFontMetrics metrics(font);
    // Icon, three buttons and the spacing between them, each about as wide as the text is tall.
    constexpr int kDecorationLines = 8;
    return metrics.horizontalAdvance(window.windowTitle()) + kDecorationLines * metrics.height();
}

void fitTitle(QWidget& window) {
    // Not yet sized by anyone, a window takes its size hint when it is first shown.
    const QSize size = window.testAttribute(Qt::WA_Resized) ? window.size() : window.sizeHint();
    const int wanted = titleWidth(window);
    if (size.width() < wanted) {
        window.resize(wanted, size.height());
    }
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

namespace {

// Whether another window of its own on the screen has its frame's corner less than `step` from
// `corner` both ways: the new window would all but cover it.
bool cornerTaken(const QPoint& corner, int step, const QWidget& window, const QWidget& owner) {
    const QList<QWidget*> shown = QApplication::topLevelWidgets();
    return std::any_of(shown.begin(), shown.end(), [&](const QWidget* other) {
        const Qt::WindowType type = other->windowType();
        const QPoint apart = other->frameGeometry().topLeft() - corner;
        return (type == Qt::Window || type == Qt::Dialog) && other != &window && other != &owner &&
               other->isVisible() && !other->isMinimized() && std::abs(apart.x()) < step &&
               std::abs(apart.y()) < step;
    });
}

}  // namespace

void centreOver(QWidget& window, const QWidget& owner) {
    const QMargins frame = decoration(owner);
    const QSize size = window.testAttribute(Qt::WA_Resized) ? window.size() : window.sizeHint();
    QRect outer(QPoint(), size.grownBy(frame));
    outer.moveCenter(owner.frameGeometry().center());
    // A window opened where another already stands would hide it and seem not to arrive: it
    // steps down and right by a title bar's height, as a cascade does, while it stays on the
    // screen.
    const QRect area = availableScreenArea(outer);
    outer = fitInto(outer, area);
    const int step = frame.top() > 0
                         ? frame.top()
                         : QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    while (cornerTaken(outer.topLeft(), step, window, owner)) {
        const QRect next = fitInto(outer.translated(step, step), area);
        if (next.topLeft() == outer.topLeft()) {
            break;
        }
        outer = next;
    }
    placeFrame(window, outer, frame);
}

void sizeAsPrintPreview(QWidget& preview) {
    const QSize page(900, 1000);
    const QWidget* owner = preview.parentWidget() ? preview.parentWidget()->window() : nullptr;
    const QMargins frame = owner ? decoration(*owner) : QMargins();
    const QRect area = availableScreenArea(owner ? owner->frameGeometry() : QRect());
    preview.resize(area.isEmpty() ? page : page.boundedTo(area.size().shrunkBy(frame)));
}

}  // namespace ui
