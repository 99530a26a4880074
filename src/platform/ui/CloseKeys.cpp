/*
 * Puts the close keys on a window in one of two ways. A QMdiSubWindow gets them in place of the
 * shortcuts on the close item of its system menu. Any other window gets a new window-wide action
 * wired to close().
 */
#include "platform/ui/CloseKeys.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>
#include <QWidget>
#include <algorithm>

namespace ui {

void setCloseKeys(QWidget& window, EscCloses esc) {
    QList<QKeySequence> keys{QKeySequence(Qt::CTRL | Qt::Key_F4),
                             QKeySequence(Qt::CTRL | Qt::Key_W)};
    if (esc == EscCloses::Yes) {
        keys << QKeySequence(Qt::Key_Escape);
    }
    if (auto* sub = qobject_cast<QMdiSubWindow*>(&window)) {
        // The Close of its menu: the item whose keys are all close keys of some kind.
        const QList<QKeySequence> platform = QKeySequence::keyBindings(QKeySequence::Close);
        for (QAction* item : sub->systemMenu()->actions()) {
            const QList<QKeySequence> now = item->shortcuts();
            // Items without shortcuts are skipped. A later call with the same `esc` still finds
            // the item, since the keys it set are in `keys`.
            if (!now.isEmpty() && std::ranges::all_of(now, [&](const QKeySequence& key) {
                    return keys.contains(key) || platform.contains(key);
                })) {
                item->setShortcuts(keys);
            }
        }
        return;
    }
    // Parented to the window, so the action goes with it. WindowShortcut lets the keys work from
    // any control inside the window.
    auto* close = new QAction(&window);
    close->setObjectName(QStringLiteral("actCloseWindow"));
    close->setShortcuts(keys);
    close->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(close, &QAction::triggered, &window, &QWidget::close);
    window.addAction(close);
}

}  // namespace ui
