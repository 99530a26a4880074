#pragma once

class QAction;
class QMdiArea;
class QMenu;

namespace ui {

// Fills `menu`, after the separator `start`, with one checkable entry per child window of
// `area` ("&1 title", the active one checked) that activates it; the separator shows only
// when there is a window. Entries of an earlier fill are replaced.
void fillWindowList(QMenu& menu, QAction& start, QMdiArea& area);

}  // namespace ui
