// Moves of the current cell by keyboard, and the selections of cells and columns.
#include "platform/ui/grid/GridView.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>

#include "platform/ui/grid/GridHeader.h"
#include "platform/ui/grid/GridRecordSelectors.h"

namespace ui {

// Walks from `from` by `step` and stops at either end of the heading. Example: five columns with
// visual 1 and 2 hidden; from 1 with step 1 gives 3, and with step -1 gives 0.
int GridView::firstShownVisual(int from, int step) const {
    for (int visual = from; visual >= 0 && visual < m_header->count(); visual += step) {
        if (!m_header->isSectionHidden(m_header->logicalIndex(visual))) {
            return visual;
        }
    }
    return -1;
}

void GridView::keyPressEvent(QKeyEvent* event) {
    // The row is read before the base view handles the key, so a move to another row can be told
    // apart.
    const int before = currentIndex().row();
    const int key = event->key();
    // Keypad keys count as unmodified; Space, Return or Enter picks the row even when it stays the
    // same.
    const bool onRow = (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) &&
                       (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    QAbstractItemView::keyPressEvent(event);
    // Nothing is emitted when no cell is current after the key.
    if (currentIndex().isValid() && (onRow || currentIndex().row() != before)) {
        emit rowPickedByKey();
    }
}

// The keys arrive on the current row, which the view marks as current from then on: the row
// the keys act on is the row the user has picked.
void GridView::focusInEvent(QFocusEvent* event) {
    QAbstractItemView::focusInEvent(event);
    const Qt::FocusReason reason = event->reason();
    // Only focus that comes from the keyboard counts as a pick; a mouse click's focus reason is
    // left out.
    if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
         reason == Qt::ShortcutFocusReason) &&
        currentIndex().isValid()) {
        emit rowPickedByKey();
    }
}

QModelIndex GridView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    const int rows = rowCount();
    const int lastVisual = firstShownVisual(m_header->count() - 1, -1);
    const int firstVisual = firstShownVisual(0, 1);
    // An empty model or a heading whose columns are all hidden gives an invalid index.
    if (!model() || rows == 0 || firstVisual < 0) {
        return {};
    }
    const QModelIndex current = currentIndex();
    if (!current.isValid()) {
        // Without a current cell, any move lands on the top row's first shown column.
        return model()->index(topRow(), m_header->logicalIndex(firstVisual), rootIndex());
    }
    int row = current.row();
    int visual = m_header->visualIndex(current.column());
    const int page = fullyVisibleRows();
    switch (cursorAction) {
        case MoveUp:
            row = qMax(0, row - 1);
            break;
        case MoveDown:
            row = qMin(rows - 1, row + 1);
            break;
        case MovePageUp:
            row = qMax(0, row - page);
            break;
        case MovePageDown:
            row = qMin(rows - 1, row + page);
            break;
        // Home and End go to the first or last shown column; with Ctrl they also go to the first
        // or last row.
        case MoveHome:
            visual = firstVisual;
            if (modifiers & Qt::ControlModifier) {
                row = 0;
            }
            break;
        case MoveEnd:
            visual = lastVisual;
            if (modifiers & Qt::ControlModifier) {
                row = rows - 1;
            }
            break;
        case MoveLeft:
        // Left stops at the first shown column, while MovePrevious wraps to the last shown column
        // of the row above. Right and MoveNext work the same way toward the end.
        case MovePrevious: {
            const int previous = firstShownVisual(visual - 1, -1);
            if (previous >= 0) {
                visual = previous;
            } else if (cursorAction == MovePrevious && row > 0) {
                --row;
                visual = lastVisual;
            }
            break;
        }
        case MoveRight:
        case MoveNext: {
            const int next = firstShownVisual(visual + 1, 1);
            if (next >= 0) {
                visual = next;
            } else if (cursorAction == MoveNext && row + 1 < rows) {
                ++row;
                visual = firstVisual;
            }
            break;
        }
    }
    return model()->index(row, m_header->logicalIndex(visual), rootIndex());
}

void GridView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
    if (!selectionModel() || !model()) {
        return;
    }
    const QRect area = rect.normalized();
    // Clamped lookups let a drag past the viewport still reach the edge rows and columns.
    const int top = rowAtClamped(area.top());
    const int bottom = rowAtClamped(area.bottom());
    const int left = visualColumnAtClamped(area.left());
    const int right = visualColumnAtClamped(area.right());
    if (top < 0 || left < 0 || right < 0) {
        return;
    }
    // Columns moved out of their order make one range per run of adjacent columns.
    QItemSelection selection;
    int runFirst = -1;
    int runLast = -1;
    const auto closeRun = [&] {
        if (runFirst >= 0) {
            selection.append(QItemSelectionRange(model()->index(top, runFirst, rootIndex()),
                                                 model()->index(bottom, runLast, rootIndex())));
        }
    };
    // Example: visual order holding logical columns 3, 4, 1 and 2 makes two ranges, 3 to 4 and 1
    // to 2, each over rows top to bottom.
    for (int visual = qMin(left, right); visual <= qMax(left, right); ++visual) {
        const int logical = m_header->logicalIndex(visual);
        if (runFirst >= 0 && logical == runLast + 1) {
            runLast = logical;
            continue;
        }
        closeRun();
        runFirst = runLast = logical;
    }
    closeRun();
    selectionModel()->select(selection, command);
}

void GridView::selectColumn(int logical) {
    QItemSelectionModel* selection = selectionModel();
    const int rows = rowCount();
    if (!selection || rows == 0 || logical < 0) {
        return;
    }
    const QModelIndex index = model()->index(topRow(), logical, rootIndex());
    // The current cell moves to the column's cell on the top row without touching the selection.
    selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    // The keyboard modifiers choose the command through ui::selectionCommand; the Current flag is
    // removed, and Columns widens the range to the whole column.
    const QItemSelectionModel::SelectionFlags command =
        ui::selectionCommand(QGuiApplication::keyboardModifiers()) & ~QItemSelectionModel::Current;
    selection->select(QItemSelection(model()->index(0, logical, rootIndex()),
                                     model()->index(rows - 1, logical, rootIndex())),
                      command | QItemSelectionModel::Columns);
}

}  // namespace ui
