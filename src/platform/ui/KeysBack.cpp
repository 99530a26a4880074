#include "platform/ui/KeysBack.h"

#include <QApplication>

namespace ui {

KeysBack::KeysBack() : m_focus(QApplication::focusWidget()) {}

KeysBack::~KeysBack() {
    if (!m_focus || !m_focus->isVisible() || !m_focus->isEnabled()) {
        return;
    }
    // A window the dialog opened, or one the window manager chose, keeps the keys.
    QWidget* window = m_focus->window();
    const QWidget* active = QApplication::activeWindow();
    if ((active && active != window) || QApplication::focusWidget()) {
        return;
    }
    if (!active) {
        window->activateWindow();
    }
    m_focus->setFocus(Qt::ActiveWindowFocusReason);
}

}  // namespace ui
