/*
 * Drives the busy pointer through Qt's override-cursor stack. Setting pushes a wait cursor only
 * when the stack is empty and otherwise changes its top. Restoring pops every level, whoever
 * pushed it.
 */
#include "platform/ui/Hourglass.h"

#include <QCursor>
#include <QGuiApplication>

namespace ui {

void setBusyPointer() {
    const QCursor* current = QGuiApplication::overrideCursor();
    if (!current) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (current->shape() != Qt::WaitCursor) {
        QGuiApplication::changeOverrideCursor(Qt::WaitCursor);
    }
}

void restorePointer() {
    while (QGuiApplication::overrideCursor()) {
        QGuiApplication::restoreOverrideCursor();
    }
}

bool isBusyPointer() {
    const QCursor* current = QGuiApplication::overrideCursor();
    return current && current->shape() == Qt::WaitCursor;
}

}  // namespace ui
