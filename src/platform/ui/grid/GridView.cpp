/*
 * Implements the grid pane, drawing only the rows and columns that the exposed rectangle covers
 * and finding each row's place as (row - topRow) * rowHeight. The constructor builds the heading,
 * the record-selector margin and their corner, and ties the heading's signals to layout and
 * repaint. updateGeometries places those three around the viewport through viewport margins and
 * sets the scroll ranges: the vertical one in rows, the horizontal one in pixels mirrored into the
 * heading's offset. Inserted, removed or re-laid-out rows, a reset and a new row height all go
 * through rowsChanged, which lays out again and repaints cells and selectors. Selection and
 * current-cell changes are also passed to the accessibility helpers.
 */
#include "platform/ui/grid/GridView.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include "platform/ui/grid/GridAccessible.h"
#include "platform/ui/grid/GridHeader.h"
#include "platform/ui/grid/GridRecordSelectors.h"

namespace ui {

GridView::GridView(QWidget* parent)
    : QAbstractItemView(parent),
      m_header(new GridHeader(this)),
      m_selectors(new GridRecordSelectors(*this)),
      m_corner(new GridSelectorCorner(*this)) {
    installGridAccessibility();
    setSelectionBehavior(SelectItems);
    setSelectionMode(ExtendedSelection);
    setEditTriggers(NoEditTriggers);
    // Pixel steps sideways match the heading's pixel offset; item steps downward match the
    // vertical bar counting rows.
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerItem);
    // The selectors select their rows themselves; the view only passes the news on as
    // recordSelectorsUsed.
    connect(m_selectors, &GridRecordSelectors::rowsSelected, this, &GridView::recordSelectorsUsed);
    // A new width changes the heading's length, so the horizontal range is recomputed before the
    // repaint.
    connect(m_header, &QHeaderView::sectionResized, this, [this] {
        updateGeometries();
        viewport()->update();
    });
    connect(m_header, &QHeaderView::sectionMoved, this, [this] { viewport()->update(); });
    connect(m_header, &QHeaderView::sectionCountChanged, this, &GridView::updateGeometries);
    connect(m_header, &QHeaderView::geometriesChanged, this, &GridView::updateGeometries);
    // Pressing a heading selects its whole column.
    connect(m_header, &QHeaderView::sectionPressed, this, &GridView::selectColumn);
    connect(m_header, &QHeaderView::sectionHandleDoubleClicked, this, [this](int column) {
        // Fitted to the rows on screen only, like the rest of the grid's sizing.
        int width = m_header->sectionSizeHint(column);
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        // One row past the full screenful is measured too, clamped to the last row. Example: top
        // row 10, five fully visible rows and 100 rows give rows 10 to 15.
        const int last = qMin(rowCount() - 1, topRow() + fullyVisibleRows());
        for (int row = topRow(); row <= last; ++row) {
            const QModelIndex index = model()->index(row, column);
            width = qMax(width, itemDelegateForIndex(index)->sizeHint(option, index).width());
        }
        // The extra pixel is the grid line, which visualRect takes off each cell's width.
        m_header->resizeSection(column, width + (m_showGrid ? 1 : 0));
    });
}

GridView::~GridView() = default;

void GridView::setModel(QAbstractItemModel* newModel) {
    if (QAbstractItemModel* old = model()) {
        // Cuts every connection from the old model to this view before the base view rewires its
        // own.
        disconnect(old, nullptr, this, nullptr);
    }
    QAbstractItemView::setModel(newModel);
    m_header->setModel(newModel);
    if (newModel) {
        connect(newModel, &QAbstractItemModel::rowsRemoved, this, &GridView::rowsChanged);
        connect(newModel, &QAbstractItemModel::layoutChanged, this, &GridView::rowsChanged);
    }
    // Runs for a null model too, so the scroll ranges fall to no rows.
    rowsChanged();
}

QHeaderView* GridView::horizontalHeader() const {
    return m_header;
}

QWidget* GridView::recordSelectors() const {
    return m_selectors;
}

void GridView::setRecordSelectorsVisible(bool visible) {
    m_selectorsVisible = visible;
    // The margin's laid-out width goes to 0 while hidden, since recordSelectorWidth reports 0
    // then.
    updateGeometries();
}

void GridView::setRecordSelectorWidth(int pixels) {
    // A negative width is treated as 0.
    m_selectorWidth = qMax(0, pixels);
    updateGeometries();
}

void GridView::setHeadingHeight(int pixels) {
    // An unchanged height skips the relayout.
    if (pixels != m_headingHeight) {
        m_headingHeight = pixels;
        updateGeometries();
    }
}

int GridView::headingHeightHint() const {
    // No column shown, no heading band.
    if (m_header->isHidden() || m_header->hiddenSectionCount() == m_header->count()) {
        return 0;
    }
    // The heading's minimum height wins over a smaller size hint.
    return qMax(m_header->minimumHeight(), m_header->sizeHint().height());
}

void GridView::setRowHeight(int pixels) {
    // At least 1, because the row height divides positions in rowAt, fullyVisibleRows and
    // paintEvent.
    m_rowHeight = qMax(1, pixels);
    rowsChanged();
}

void GridView::setShowGrid(bool on) {
    m_showGrid = on;
    viewport()->update();
}

int GridView::rowCount() const {
    return model() ? model()->rowCount(rootIndex()) : 0;
}

int GridView::topRow() const {
    return verticalScrollBar()->value();
}

int GridView::fullyVisibleRows() const {
    // At least 1, so page steps and scrollTo still move a row in a viewport shorter than a row.
    // Example: a height of 45 with 20-pixel rows gives 2.
    return qMax(1, viewport()->height() / m_rowHeight);
}

int GridView::rowAt(int y) const {
    if (y < 0) {
        return -1;
    }
    // Summed as qint64 before the row-count test. Example: top row 100, y 45 and 20-pixel rows
    // give row 102.
    const qint64 row = qint64(topRow()) + y / m_rowHeight;
    return row < rowCount() ? int(row) : -1;
}

int GridView::rowAtClamped(int y) const {
    const int rows = rowCount();
    if (rows == 0) {
        return -1;
    }
    // The division rounds down for negative y, so a drag just above the viewport reaches the row
    // above. Example: y -1 with 20-pixel rows gives (-1 - 19) / 20 = -1 step, where plain division
    // would give 0.
    const int steps = y >= 0 ? y / m_rowHeight : (y - m_rowHeight + 1) / m_rowHeight;
    return int(qBound(qint64(0), qint64(topRow()) + steps, qint64(rows - 1)));
}

int GridView::visualColumnAtClamped(int x) const {
    const int length = m_header->length();
    if (length <= 0) {
        return -1;
    }
    const int offset = m_header->offset();
    // x + offset is a place in the heading's content, bounded to [0, length - 1] and then taken
    // back to viewport terms. Example: offset 50, length 300 and x 400 give 249, the last column's
    // place.
    return m_header->visualIndexAt(qBound(0, x + offset, length - 1) - offset);
}

int GridView::columnAt(int x) const {
    return m_header->logicalIndexAt(x);
}

int GridView::rowViewportPosition(int row) const {
    // Negative or past the viewport for rows that are scrolled out of view.
    return (row - topRow()) * m_rowHeight;
}

int GridView::columnViewportPosition(int column) const {
    return m_header->sectionViewportPosition(column);
}

int GridView::columnWidth(int column) const {
    return m_header->sectionSize(column);
}

void GridView::setColumnWidth(int column, int width) {
    m_header->resizeSection(column, width);
}

bool GridView::isColumnHidden(int column) const {
    return m_header->isSectionHidden(column);
}

void GridView::setColumnHidden(int column, bool hide) {
    if (hide == m_header->isSectionHidden(column)) {
        return;
    }
    m_header->setSectionHidden(column, hide);
    // The heading's height may follow: the header resizes the section before it hides it.
    updateGeometries();
    viewport()->update();
}

QRect GridView::visualRect(const QModelIndex& index) const {
    // Hidden columns and indexes of another model get an empty rect.
    if (!index.isValid() || index.model() != model() || isColumnHidden(index.column())) {
        return {};
    }
    const int grid = m_showGrid ? 1 : 0;
    // Width and height leave out the last pixel, where paintEvent draws the grid line.
    return QRect(columnViewportPosition(index.column()), rowViewportPosition(index.row()),
                 columnWidth(index.column()) - grid, m_rowHeight - grid);
}

void GridView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!index.isValid() || index.model() != model()) {
        return;
    }
    const int row = index.row();
    const int fully = fullyVisibleRows();
    int top = topRow();
    // Each hint only picks a new top row; the scroll bar's setValue clamps it to its range, so
    // negative tops land on row 0.
    switch (hint) {
        case PositionAtTop:
            top = row;
            break;
        case PositionAtBottom:
            top = row - fully + 1;
            break;
        case PositionAtCenter:
            top = row - fully / 2;
            break;
        case EnsureVisible:
            if (row < top) {
                top = row;
            } else if (row >= top + fully) {
                top = row - fully + 1;
            }
            break;
    }
    verticalScrollBar()->setValue(top);
    if (!isColumnHidden(index.column())) {
        const int left = m_header->sectionPosition(index.column());
        const int right = left + columnWidth(index.column());
        const int offset = horizontalScrollBar()->value();
        const int width = viewport()->width();
        // The column is brought into view only when it is shown.
        if (left < offset) {
            horizontalScrollBar()->setValue(left);
        } else if (right > offset + width) {
            // A column wider than the viewport shows its left edge. Example: a column from 400 to
            // 500, a 300-pixel viewport and offset 0 give 200.
            horizontalScrollBar()->setValue(qMin(left, right - width));
        }
    }
}

QModelIndex GridView::indexAt(const QPoint& point) const {
    const int row = rowAt(point.y());
    const int column = columnAt(point.x());
    // A -1 from either lookup yields an invalid index.
    return model() && row >= 0 && column >= 0 ? model()->index(row, column, rootIndex())
                                              : QModelIndex();
}

int GridView::horizontalOffset() const {
    return m_header->offset();
}

int GridView::verticalOffset() const {
    // The pixel offset is derived from the top row, since every row has the same height.
    return topRow() * m_rowHeight;
}

bool GridView::isIndexHidden(const QModelIndex& index) const {
    return isColumnHidden(index.column());
}

QRegion GridView::visualRegionForSelection(const QItemSelection& selection) const {
    // Any non-empty selection repaints the whole viewport instead of summing the selection's cell
    // rectangles.
    return selection.isEmpty() ? QRegion() : QRegion(viewport()->rect());
}

void GridView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    QAbstractItemView::selectionChanged(selected, deselected);
    // The selectors show which rows are selected, so they repaint too.
    m_selectors->update();
    accessibleSelectionChanged(*this);
}

void GridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QAbstractItemView::currentChanged(current, previous);
    accessibleCurrentMoved(*this, current);
}

void GridView::rowsInserted(const QModelIndex& parent, int start, int end) {
    QAbstractItemView::rowsInserted(parent, start, end);
    rowsChanged();
}

// The base view would measure every cell of the range, which may be millions of rows.
void GridView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                           const QList<int>&) {
    if (topLeft.isValid() && bottomRight.isValid()) {
        // Accessibility hears about the whole range, even rows off screen.
        accessibleRowsChanged(*this, topLeft.row(), bottomRight.row());
    }
    const int top = topRow();
    // The bottom row counts the partly shown row too. Example: top row 100, a 100-pixel viewport
    // and 20-pixel rows give rows 100 to 105, so a change to rows 200 to 300 repaints nothing.
    const int bottom = top + viewport()->height() / m_rowHeight;
    if (!topLeft.isValid() || !bottomRight.isValid() ||
        (bottomRight.row() >= top && topLeft.row() <= bottom)) {
        viewport()->update();
    }
}

void GridView::reset() {
    QAbstractItemView::reset();
    // The selectors' anchor names a row of the old contents.
    m_selectors->forgetAnchor();
    rowsChanged();
}

void GridView::rowsChanged() {
    updateGeometries();
    viewport()->update();
    m_selectors->update();
}

void GridView::updateGeometries() {
    // Calls made during the layout, such as through the heading's geometriesChanged connection,
    // return at once.
    if (m_inGeometry) {
        return;
    }
    m_inGeometry = true;
    const int left = recordSelectorWidth();
    // The larger of the pane's own need and the shared least height, so that panes side by side
    // keep level rows; 0 while the heading is hidden.
    const int top = m_header->isHidden() ? 0 : qMax(headingHeightHint(), m_headingHeight);
    setViewportMargins(left, top, 0, 0);
    const QRect area = viewport()->geometry();
    // The heading goes above the viewport, the selectors to its left and the corner where both
    // meet.
    m_header->setGeometry(area.left(), area.top() - top, area.width(), top);
    m_selectors->setGeometry(area.left() - left, area.top(), left, area.height());
    m_corner->setGeometry(area.left() - left, area.top() - top, left, top);
    m_selectors->setVisible(m_selectorsVisible);
    // The corner is shown only when there are both selectors and a heading band.
    m_corner->setVisible(m_selectorsVisible && top > 0);

    const int fully = fullyVisibleRows();
    verticalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setPageStep(fully);
    // The largest top row still fills the last page. Example: 1000 rows with 25 fully visible give
    // a range of 0 to 975.
    verticalScrollBar()->setRange(0, qMax(0, rowCount() - fully));
    const int width = area.width();
    horizontalScrollBar()->setPageStep(width);
    // A single step is an eighth of the viewport's width, but never less than 2 pixels.
    horizontalScrollBar()->setSingleStep(qMax(2, width / 8));
    horizontalScrollBar()->setRange(0, qMax(0, m_header->length() - width));
    // A shrunken range may have clamped the bar's value; the heading follows it.
    m_header->setOffset(horizontalScrollBar()->value());
    m_inGeometry = false;
    // Called after the flag is cleared, so calls made from the base view are not dropped.
    QAbstractItemView::updateGeometries();
}

// The base view is not called, so no pixels are scrolled: the whole viewport is repainted, and the
// selectors only on vertical moves.
void GridView::scrollContentsBy(int dx, int dy) {
    if (dx != 0) {
        m_header->setOffset(horizontalScrollBar()->value());
    }
    if (dy != 0) {
        m_selectors->update();
    }
    viewport()->update();
}

void GridView::paintEvent(QPaintEvent* event) {
    QAbstractItemModel* cells = model();
    if (!cells) {
        return;
    }
    QPainter painter(viewport());
    const QRect area = event->rect();
    const int rows = rowCount();
    const int top = topRow();
    // Rows are taken from the exposed rectangle. Example: top row 50, 20-pixel rows and y 30 to 89
    // give rows 51 to 54.
    const int firstRow = top + qMax(0, area.top()) / m_rowHeight;
    const int lastRow = int(qMin<qint64>(rows - 1, qint64(top) + area.bottom() / m_rowHeight));
    const int firstVisual = visualColumnAtClamped(area.left());
    const int lastVisual = visualColumnAtClamped(area.right());
    // Nothing is painted when the exposed area lies below the last row or no column is shown.
    if (firstRow > lastRow || firstVisual < 0 || lastVisual < 0) {
        return;
    }
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const int grid = m_showGrid ? 1 : 0;
    const QModelIndex current = currentIndex();
    // The focus frame is drawn only while the view or its viewport has the focus.
    const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
    QItemSelectionModel* selection = selectionModel();
    for (int row = firstRow; row <= lastRow; ++row) {
        const int y = (row - top) * m_rowHeight;
        for (int visual = firstVisual; visual <= lastVisual; ++visual) {
            const int column = m_header->logicalIndex(visual);
            if (m_header->isSectionHidden(column)) {
                continue;
            }
            const QModelIndex index = cells->index(row, column, rootIndex());
            QStyleOptionViewItem cell = option;
            cell.rect = QRect(columnViewportPosition(column), y, columnWidth(column) - grid,
                              m_rowHeight - grid);
            // Alternation follows the absolute row number, so it does not shift while scrolling.
            if (alternatingRowColors() && (row & 1)) {
                cell.features |= QStyleOptionViewItem::Alternate;
            }
            if (selection && selection->isSelected(index)) {
                cell.state |= QStyle::State_Selected;
            }
            if (focus && index == current) {
                cell.state |= QStyle::State_HasFocus;
            }
            // The row panel draws the background and selection first; the delegate paints over it.
            style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &cell, &painter, this);
            itemDelegateForIndex(index)->paint(&painter, cell, index);
        }
    }
    if (!m_showGrid) {
        return;
    }
    // Grid lines are drawn after every cell, so they lie on top, in the style's grid-line colour.
    const QColor colour = QColor::fromRgba(
        static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    painter.setPen(QPen(colour, 0));
    // Vertical lines stop at the last painted row. Example: rows 50 to 52 with top row 50 and
    // 20-pixel rows end at y 59 even in a taller exposed area.
    const int bottom = qMin(area.bottom(), (lastRow - top + 1) * m_rowHeight - 1);
    for (int row = firstRow; row <= lastRow; ++row) {
        // Each row's line lies on its last pixel row, the one visualRect leaves out.
        const int y = (row - top + 1) * m_rowHeight - 1;
        painter.drawLine(area.left(), y, area.right(), y);
    }
    for (int visual = firstVisual; visual <= lastVisual; ++visual) {
        const int column = m_header->logicalIndex(visual);
        if (!m_header->isSectionHidden(column)) {
            const int x = columnViewportPosition(column) + columnWidth(column) - 1;
            painter.drawLine(x, area.top(), x, bottom);
        }
    }
}

}  // namespace ui
