/*
 * Paints the record-selector margin and its corner as empty header sections, and turns presses and
 * drags on them into whole-row selections in the view's selection model. A press fixes the anchor
 * row, unless Shift keeps the old one, and selectRowsTo selects every row between the anchor and
 * the row under the mouse. Moves with the left button held extend that run, and a release ends the
 * drag. m_lastRow skips moves that stay on the same row, and a press on the corner selects every
 * cell.
 */
#include "platform/ui/grid/GridRecordSelectors.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>

#include "platform/ui/grid/GridView.h"

namespace ui {

namespace {

// A rectangle drawn as an empty heading section.
void paintSection(QWidget& widget, QPainter& painter, const QRect& rect, bool sunken) {
    // The Middle position draws the section without first- or last-section styling; sunken marks a
    // selected row.
    QStyleOptionHeader option;
    option.initFrom(&widget);
    option.rect = rect;
    option.orientation = Qt::Vertical;
    option.position = QStyleOptionHeader::Middle;
    option.state |= sunken ? QStyle::State_Sunken : QStyle::State_Raised;
    widget.style()->drawControl(QStyle::CE_Header, &option, &painter, &widget);
}

}  // namespace

// Shift is tested first, so Shift+Ctrl extends from the anchor rather than toggling.
QItemSelectionModel::SelectionFlags selectionCommand(Qt::KeyboardModifiers modifiers) {
    if (modifiers & Qt::ShiftModifier) {
        return QItemSelectionModel::SelectCurrent;
    }
    if (modifiers & Qt::ControlModifier) {
        return QItemSelectionModel::Toggle;
    }
    return QItemSelectionModel::ClearAndSelect;
}

GridRecordSelectors::GridRecordSelectors(GridView& view) : QWidget(&view), m_view(view) {}

void GridRecordSelectors::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // With no model there are no rows, so nothing is painted.
    const int rows = m_view.model() ? m_view.model()->rowCount(m_view.rootIndex()) : 0;
    const int height = m_view.rowHeight();
    QItemSelectionModel* selection = m_view.selectionModel();
    // Selectors start at the view's top row with the view's row height, and stop at the last row
    // or the margin's bottom edge, whichever comes first.
    for (int row = m_view.topRow(), y = 0; row < rows && y < this->height(); ++row, y += height) {
        const bool selected = selection && selection->isRowSelected(row, {});
        paintSection(*this, painter, QRect(0, y, width(), height), selected);
    }
}

void GridRecordSelectors::mousePressEvent(QMouseEvent* event) {
    // A press off the rows, where rowAt gives a negative row, does nothing.
    const int row = m_view.rowAt(event->position().toPoint().y());
    if (event->button() != Qt::LeftButton || row < 0) {
        return;
    }
    // The drag is tracked from the press even when selectRowsTo found nothing to select.
    m_pressed = true;
    if (selectRowsTo(row, true, event->modifiers())) {
        m_lastRow = row;
    }
}

void GridRecordSelectors::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressed || !(event->buttons() & Qt::LeftButton)) {
        return;
    }
    const int row = m_view.rowAtClamped(event->position().toPoint().y());
    // Moving within one row does no work; only a new row reselects.
    if (row >= 0 && row != m_lastRow) {
        if (selectRowsTo(row, false, event->modifiers())) {
            m_lastRow = row;
        }
    }
}

void GridRecordSelectors::mouseReleaseEvent(QMouseEvent*) {
    // m_anchor is kept, so a later Shift press still extends from the row first pressed.
    m_pressed = false;
    m_lastRow = -1;
}

// A selector pressed (anchor) or dragged over: the rows from the anchor to `row`, as the
// modifiers say; false when there was nothing to select.
bool GridRecordSelectors::selectRowsTo(int row, bool anchor, Qt::KeyboardModifiers modifiers) {
    QItemSelectionModel* selection = m_view.selectionModel();
    const QAbstractItemModel* cells = m_view.model();
    const QModelIndex root = m_view.rootIndex();
    if (!selection || !cells) {
        return false;
    }
    const int rows = cells->rowCount(root);
    if (row < 0 || row >= rows || cells->columnCount(root) == 0) {
        return false;
    }
    // The current index goes in the leftmost column on screen, or column 0 when columnAt gives a
    // negative column.
    const QModelIndex index = cells->index(row, qMax(0, m_view.columnAt(0)), root);
    QItemSelectionModel::SelectionFlags command = selectionCommand(modifiers);
    // NoUpdate moves the current index without changing the selection.
    selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    // A press without Shift (only SelectCurrent carries Current) starts a new anchor, and so does
    // an anchor out of range, such as -1 after forgetAnchor. Example: a press on row 3 sets the
    // anchor to 3; a Shift press on row 7 keeps it and selects rows 3 to 7.
    if ((anchor && !(command & QItemSelectionModel::Current)) || m_anchor < 0 || m_anchor >= rows) {
        m_anchor = row;
    }
    if (command & QItemSelectionModel::Toggle) {
        // A Ctrl drag selects or clears as its first row did.
        if (anchor) {
            // The press decides once whether the whole drag selects or clears.
            m_ctrlDragFlag = selection->isRowSelected(row, root) ? QItemSelectionModel::Deselect
                                                                 : QItemSelectionModel::Select;
        }
        // Toggle is replaced by that fixed flag, so rows dragged over twice are not flipped back.
        command &= ~QItemSelectionModel::Toggle;
        command |= m_ctrlDragFlag;
        if (!anchor) {
            // During a drag, Current makes each move replace the drag's previous range instead of
            // adding to it.
            command |= QItemSelectionModel::Current;
        }
    }
    // The range spans every column, from the first to the last, so the whole row is selected.
    const int last = cells->columnCount(root) - 1;
    selection->select(QItemSelection(cells->index(qMin(m_anchor, row), 0, root),
                                     cells->index(qMax(m_anchor, row), last, root)),
                      command | QItemSelectionModel::Rows);
    // Emitted after select(), so listeners already find the rows in the selection.
    emit rowsSelected();
    return true;
}

GridSelectorCorner::GridSelectorCorner(GridView& view) : QWidget(&view), m_view(view) {}

void GridSelectorCorner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintSection(*this, painter, rect(), false);
}

void GridSelectorCorner::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Only the left button selects all.
        m_view.selectAll();
    }
}

}  // namespace ui
