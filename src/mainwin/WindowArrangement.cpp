/*
 * Cascading is left to the area; tiling splits its viewport evenly among the visible, unminimised
 * windows in creation order.
 */
#include "mainwin/WindowArrangement.h"

#include <QMdiArea>
#include <QMdiSubWindow>

void ArrangeChildWindows(QMdiArea& area, ArrangeCode how) {
    if (how == ArrangeCode::Cascade) {
        area.cascadeSubWindows();
        return;
    }
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* sub : area.subWindowList(QMdiArea::CreationOrder)) {
        if (sub->isVisible() && !sub->isMinimized()) {
            windows << sub;
        }
    }
    if (windows.isEmpty()) {
        return;
    }
    const QRect space = area.viewport()->rect();
    const int n = static_cast<int>(windows.size());
    for (int i = 0; i < n; ++i) {
        // Restored first, so a maximised window takes the geometry given.
        windows[i]->showNormal();
        if (how == ArrangeCode::TileHorizontal) {
            // Integer shares: a height of 100 over three windows gives tops 0, 33 and 66 and
            // heights 33, 33 and 34, leaving no gap.
            const int top = space.height() * i / n;
            windows[i]->setGeometry(0, top, space.width(), space.height() * (i + 1) / n - top);
        } else {
            const int left = space.width() * i / n;
            windows[i]->setGeometry(left, 0, space.width() * (i + 1) / n - left, space.height());
        }
    }
}
