#include "platform/ui/KeysBack.h"

#include <QApplication>
#include <QMdiSubWindow>

namespace ui {

namespace {

bool takesKeys(const QWidget* widget) {
    return widget && widget->isVisible() && widget->isEnabled() &&
           (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy();
}

// What the user sees as one window: a child window of the frame, or a window of its own.
bool isScope(const QWidget* widget) {
    return widget->isWindow() || qobject_cast<const QMdiSubWindow*>(widget);
}

}  // namespace

KeysBack::KeysBack(const QWidget* within) : m_focus(QApplication::focusWidget()) {
    if (!m_focus && within) {
        QWidget* last = within->window()->focusWidget();
        if (last && (last == within || within->isAncestorOf(last))) {
            m_focus = last;
        }
    }
    if (m_focus && isScope(m_focus)) {
        m_parents << m_focus;
    }
    for (QWidget* w = m_focus; w && !isScope(w);) {
        w = w->parentWidget();
        m_parents << w;
    }
}

KeysBack::~KeysBack() {
    QWidget* scope = m_parents.isEmpty() ? nullptr : m_parents.last().data();
    if (!scope || !scope->isVisible()) {
        return;
    }
    // A window the command opened, or one the window manager chose, keeps the keys.
    QWidget* now = QApplication::focusWidget();
    QWidget* window = scope->window();
    const QWidget* active = QApplication::activeWindow();
    if (now ? now != scope && !scope->isAncestorOf(now) : active && active != window) {
        return;
    }
    QWidget* to = target();
    if (!to || to == now) {
        return;
    }
    if (!active) {
        window->activateWindow();
    }
    // In a window that is not active yet, the control gets the keys as it becomes active.
    to->setFocus(Qt::ActiveWindowFocusReason);
}

QWidget* KeysBack::target() const {
    if (takesKeys(m_focus)) {
        return m_focus;
    }
    for (const QPointer<QWidget>& parent : m_parents) {
        if (!parent || !parent->isVisible()) {
            continue;
        }
        QWidget* from = m_focus ? m_focus.data() : parent.data();
        for (QWidget* w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain()) {
            if (parent->isAncestorOf(w) && takesKeys(w)) {
                return w;
            }
        }
    }
    return nullptr;
}

}  // namespace ui
