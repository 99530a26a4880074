#include "mainwin/ChildFocus.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWindowStateChangeEvent>

ChildFocus::ChildFocus(QMdiArea& area) : QObject(&area), m_area(area) {
    connect(qApp, &QApplication::focusChanged, this, &ChildFocus::focusChanged);
    connect(&area, &QMdiArea::subWindowActivated, this, &ChildFocus::activated);
    // Ahead of the area's own filter, installed before this one.
    qApp->installEventFilter(this);
}

bool ChildFocus::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::WindowStateChange) {
        return !m_folding && keepKeysAcrossFold(watched, event);
    }
    if (m_turning || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)) {
        return false;
    }
    const auto* key = static_cast<const QKeyEvent*>(event);
    const bool tab = key->key() == Qt::Key_Tab;
    if ((!tab && key->key() != Qt::Key_Backtab) || !(key->modifiers() & Qt::ControlModifier) ||
        !childOf(qobject_cast<QWidget*>(watched))) {
        return false;
    }
    // The area walks its history list forwards with Tab, from the oldest window: each way is
    // turned round.
    const Qt::KeyboardModifiers modifiers =
        tab ? key->modifiers() | Qt::ShiftModifier : key->modifiers() & ~Qt::ShiftModifier;
    QKeyEvent turned(key->type(), tab ? Qt::Key_Backtab : Qt::Key_Tab, modifiers);
    m_turning = true;
    QCoreApplication::sendEvent(watched, &turned);
    m_turning = false;
    return true;
}

// A maximised window that another one replaces (opened over it, or reached by Ctrl+Tab) is
// restored to its normal size, hidden and shown again on the way: the control holding the keys
// would push them to its neighbour, which the window would then hand back when it is next
// active, before anything can put them right. The keys wait on the area instead while the
// window folds, and go back to the control if no other window took them meanwhile (the window
// shown again may hand them to the control it had before the last one).
bool ChildFocus::keepKeysAcrossFold(QObject* watched, QEvent* event) {
    auto* sub = qobject_cast<QMdiSubWindow*>(watched);
    const QPointer<QWidget> keys = QApplication::focusWidget();
    const auto old = static_cast<QWindowStateChangeEvent*>(event)->oldState();
    if (!sub || sub->mdiArea() != &m_area || !(old & Qt::WindowMaximized) || sub->isMaximized() ||
        !sub->isAncestorOf(keys)) {
        return false;
    }
    m_area.setFocus(Qt::OtherFocusReason);
    m_folding = true;
    QCoreApplication::sendEvent(sub, event);
    m_folding = false;
    QWidget* now = QApplication::focusWidget();
    if (keys && (now == &m_area || sub->isAncestorOf(now)) && keys->isVisible() &&
        keys->isEnabled()) {
        keys->setFocus(Qt::OtherFocusReason);
    }
    return true;
}

QMdiSubWindow* ChildFocus::childOf(QWidget* widget) const {
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w); sub && sub->mdiArea() == &m_area) {
            return sub;
        }
    }
    return nullptr;
}

// A control the user moved to is noted. One that lost the keys by being hidden or disabled
// (a pane collapsing as another window opens over it) pushed them to its neighbour without
// the user's doing: that neighbour is no choice of his, and the note stays as it was.
void ChildFocus::focusChanged(QWidget* old, QWidget* now) {
    QMdiSubWindow* from = childOf(old);
    QMdiSubWindow* to = childOf(now);
    if (from && (!old->isVisible() || !old->isEnabled())) {
        if (to == from) {
            m_pushed.insert(from, now);
        }
        return;
    }
    if (from && old != m_pushed.value(from)) {
        note(from, old);
    }
    if (to && to == from) {
        note(to, now);
        m_pushed.remove(to);
    }
}

void ChildFocus::note(QMdiSubWindow* window, QWidget* widget) {
    if (!m_left.contains(window)) {
        connect(window, &QObject::destroyed, this, [this, window] {
            m_left.remove(window);
            m_pushed.remove(window);
        });
    }
    m_left.insert(window, widget);
}

void ChildFocus::activated(QMdiSubWindow* window) {
    if (!window || QGuiApplication::mouseButtons() != Qt::NoButton) {
        return;
    }
    // After the area and the window's own activation have placed the focus.
    QMetaObject::invokeMethod(
        this,
        [this, sub = QPointer<QMdiSubWindow>(window)] {
            const QPointer<QWidget> had = m_left.value(sub);
            if (sub && sub == m_area.activeSubWindow() && had && had->isVisible() &&
                had->isEnabled() && sub->isAncestorOf(had) && QApplication::focusWidget() != had) {
                had->setFocus(Qt::OtherFocusReason);
            }
        },
        Qt::QueuedConnection);
}
