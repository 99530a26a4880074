/*
 * Presents each grid pane to accessibility clients as a table whose columns are the shown columns
 * in visual order and whose rows are one heading row followed by the model rows. gridFactory,
 * registered by installGridAccessibility, gives every GridView a GridTable. The table builds
 * GridCell interfaces on request and caches them in m_cells by model row and logical column,
 * dropping them when rows or columns change. Each question to a cell reads the view and model
 * afresh. Table-level selection answers are worked out from the view's selection ranges, and
 * selecting or clearing a line goes through the selection model. Three free functions report focus
 * moves, selection changes and row data changes, but only while accessibility is active.
 */
#include "platform/ui/grid/GridAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPointer>
#include <QWindow>
#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

#include "platform/ui/AccessibleCells.h"
#include "platform/ui/grid/GridView.h"

namespace ui {

namespace {

// Lists of selected cells or rows handed out at most this long: a selection of every row of a
// large table would otherwise make an interface per cell.
constexpr int kListLimit = 1000;

// Accessible names are single lines. CRLF is replaced first, so "a\r\nb" becomes "a b" rather than
// "a  b"; any lone LF or CR then becomes a space.
QString oneLine(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

// Logical columns shown, in the order shown.
std::vector<int> shownColumns(const GridView& view) {
    // Sections hidden in the header are skipped. The place of a column in the result is the column
    // number that accessibility clients see.
    const QHeaderView& header = *view.horizontalHeader();
    std::vector<int> shown;
    for (int visual = 0; visual < header.count(); ++visual) {
        const int logical = header.logicalIndex(visual);
        if (!header.isSectionHidden(logical)) {
            shown.push_back(logical);
        }
    }
    return shown;
}

// Gives the position of a logical column among the shown columns, or -1 if it is hidden or absent;
// clients see this position as the column index.
int columnPosition(const GridView& view, int logical) {
    const std::vector<int> shown = shownColumns(view);
    const auto it = std::find(shown.begin(), shown.end(), logical);
    return it == shown.end() ? -1 : static_cast<int>(it - shown.begin());
}

// A view with no model reports zero rows.
int modelRows(const GridView& view) {
    return view.model() ? view.model()->rowCount(view.rootIndex()) : 0;
}

// Focus may sit on the view or on its viewport, and either one counts.
bool viewHasFocus(const GridView& view) {
    return view.hasFocus() || view.viewport()->hasFocus();
}

// A cell of the grid by model row and logical column, or the heading of a column (row -1).
// It holds no text: each question reads the model, as the painter does. Its text is also read
// through the text interface, as readers do for the characters and words of a cell.
class GridCell : public QAccessibleInterface,
                 public QAccessibleTableCellInterface,
                 public QAccessibleTextInterface {
  public:
    // Holds only the view, a model row and a logical column; the view is kept through a QPointer.
    GridCell(GridView& view, int row, int column) : m_view(&view), m_row(row), m_column(column) {}

    GridView* view() const { return m_view; }
    int modelRow() const { return m_row; }
    int logicalColumn() const { return m_column; }

    // Valid while the view is alive, has a model, and the row and column lie inside the model's
    // current size. Row -1 passes the row test, which keeps headings valid.
    bool isValid() const override {
        return m_view && m_view->model() && m_row < modelRows(*m_view) &&
               m_column < m_view->model()->columnCount(m_view->rootIndex());
    }
    // Cells are not widgets, so there is no QObject behind them.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    // The parent is whatever accessible interface Qt has for the view; the cell holds no parent of
    // its own.
    QAccessibleInterface* parent() const override {
        return m_view ? QAccessible::queryAccessibleInterface(m_view.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    // Only the name is answered. A heading's text is joined onto one line, while a cell's text is
    // returned just as the model gives it.
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name || !isValid()) {
            return {};
        }
        const QAbstractItemModel& model = *m_view->model();
        if (m_row < 0) {
            return oneLine(model.headerData(m_column, Qt::Horizontal, Qt::DisplayRole).toString());
        }
        return model.data(index(), Qt::DisplayRole).toString();
    }
    void setText(QAccessible::Text, const QString&) override {}

    // Returns screen coordinates: a heading is its section of the header, and a cell is its visual
    // rectangle in the viewport.
    QRect rect() const override {
        if (!isValid()) {
            return {};
        }
        if (m_row < 0) {
            const QHeaderView& header = *m_view->horizontalHeader();
            const QRect local(header.sectionViewportPosition(m_column), 0,
                              header.sectionSize(m_column), header.height());
            return QRect(header.mapToGlobal(local.topLeft()), local.size());
        }
        const QRect local = m_view->visualRect(index());
        return QRect(m_view->viewport()->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override {
        return m_row < 0 ? QAccessible::ColumnHeader : QAccessible::Cell;
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        // For a heading, only its horizontal span is tested against the viewport, using a strip
        // one pixel high at the section's position and the column's width.
        const QRect local =
            m_row < 0 ? QRect(m_view->horizontalHeader()->sectionViewportPosition(m_column), 0,
                              m_view->columnWidth(m_column), 1)
                      : m_view->visualRect(index());
        // A hidden column and a cell scrolled out of the viewport are both marked invisible and
        // offscreen.
        if (m_view->isColumnHidden(m_column) || !local.intersects(m_view->viewport()->rect())) {
            state.invisible = true;
            state.offscreen = true;
        }
        // Only cells are selectable and focusable, never headings. A cell is focused when the view
        // holds focus and the cell is its current index.
        if (m_row >= 0) {
            state.selectable = true;
            state.focusable = true;
            state.selected = isSelected();
            state.focused = viewHasFocus(*m_view) && m_view->currentIndex() == index();
        }
        return state;
    }
    // Every cell, headings included, offers the text interface; only cells with a row offer the
    // table-cell interface.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return type == QAccessible::TableCellInterface && m_row >= 0
                   ? static_cast<QAccessibleTableCellInterface*>(this)
                   : nullptr;
    }

    // Text: the cell's text, read-only, with no selection of its own.
    QString text(int startOffset, int endOffset) const override {
        const QString all = text(QAccessible::Name);
        // Offsets are clamped to the text: for "abcd", text(1, 9) gives "bcd" and text(3, 1) gives
        // "".
        const int start = qBound(0, startOffset, int(all.size()));
        return all.mid(start, qBound(start, endOffset, int(all.size())) - start);
    }
    int characterCount() const override { return int(text(QAccessible::Name).size()); }
    // A cell has no text selection of its own: it always reports an empty one at offset 0.
    void selection(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int offset) const override {
        const QString all = text(QAccessible::Name);
        if (offset < 0 || offset >= all.size() || !m_view) {
            return {};
        }
        // A character's box starts at the cell's left edge plus the advance of the text before it,
        // measured in the view's font, and spans the full height of the cell.
        const QFontMetrics metrics(m_view->font());
        const QRect cell = rect();
        return QRect(cell.left() + metrics.horizontalAdvance(all.left(offset)), cell.top(),
                     metrics.horizontalAdvance(all.at(offset)), cell.height());
    }
    int offsetAtPoint(const QPoint& point) const override {
        const int count = characterCount();
        // A linear search over the character boxes; it returns -1 when the point lies in none of
        // them.
        for (int offset = 0; offset < count; ++offset) {
            if (characterRect(offset).contains(point)) {
                return offset;
            }
        }
        return -1;
    }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

    // Headings are never selected.
    bool isSelected() const override {
        return isValid() && m_row >= 0 && m_view->selectionModel() &&
               m_view->selectionModel()->isSelected(index());
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    // The position among shown columns, not the logical number, so it matches the numbering that
    // GridTable uses for child and cellAt.
    int columnIndex() const override { return m_view ? columnPosition(*m_view, m_column) : -1; }
    // The model row, which is -1 for a heading.
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

  private:
    // Callers check isValid first, because the view and its model are dereferenced here without a
    // check.
    QModelIndex index() const {
        return m_view->model()->index(m_row, m_column, m_view->rootIndex());
    }

    // Becomes null once the view is destroyed, which makes the cell invalid rather than dangling.
    QPointer<GridView> m_view;
    int m_row;
    int m_column;
};

// The table of a grid pane. Its children are the headings of the shown columns, then the
// cells row by row; each is made on request and kept by row and column until the rows change.
class GridTable : public QAccessibleWidget, public QAccessibleTableInterface {
  public:
    explicit GridTable(GridView& view) : QAccessibleWidget(&view, QAccessible::Table) {}

    GridView& view() const { return *static_cast<GridView*>(widget()); }

    // The heading (row -1) or cell at a model row and logical column.
    QAccessibleInterface* cellFor(int row, int logical) const {
        // The lambda makes a cell only when m_cells has none for this row and logical column, so
        // clients keep getting the same interface for the same cell.
        return m_cells.at(row, logical, [&] { return new GridCell(view(), row, logical); });
    }

    // A table whose view has no model is invalid.
    bool isValid() const override { return QAccessibleWidget::isValid() && view().model(); }

    int childCount() const override {
        const qint64 columns = static_cast<qint64>(shownColumns(view()).size());
        // One heading row plus every model row, times the shown columns, clamped to INT_MAX: 4
        // columns and 10 rows give 44 children.
        return static_cast<int>(qMin<qint64>(INT_MAX, columns * (modelRows(view()) + 1)));
    }
    QAccessibleInterface* child(int index) const override {
        const std::vector<int> shown = shownColumns(view());
        const int columns = static_cast<int>(shown.size());
        if (index < 0 || columns == 0) {
            return nullptr;
        }
        // Headings come first, then the rows: with 3 shown columns, indexes 0-2 are headings (row
        // -1), and index 7 is row 7/3-1 = 1 at shown column 7%3 = 1.
        const int row = index / columns - 1;
        if (row >= modelRows(view())) {
            return nullptr;
        }
        return cellFor(row, shown[static_cast<size_t>(index % columns)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // Only cells of this same view get an index, worked back from the row and the shown
        // position. Row 1 at position 1 with 3 shown columns gives (1+1)*3+1 = 7, matching
        // child(7); a hidden column gives -1.
        const auto* cell = dynamic_cast<const GridCell*>(child);
        if (!cell || cell->view() != &view()) {
            return -1;
        }
        const qint64 columns = static_cast<qint64>(shownColumns(view()).size());
        const int column = cell->columnIndex();
        const qint64 index = (qint64(cell->modelRow()) + 1) * columns + column;
        return column < 0 || index > INT_MAX ? -1 : static_cast<int>(index);
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint global(x, y);
        const QWidget& viewport = *view().viewport();
        const QPoint inViewport = viewport.mapFromGlobal(global);
        // The point is in screen coordinates. The viewport is tested first, then the header, but
        // only while the header is visible.
        if (viewport.rect().contains(inViewport)) {
            const QModelIndex index = view().indexAt(inViewport);
            return index.isValid() ? cellFor(index.row(), index.column()) : nullptr;
        }
        const QHeaderView& header = *view().horizontalHeader();
        const QPoint inHeader = header.mapFromGlobal(global);
        if (header.isVisible() && header.rect().contains(inHeader)) {
            const int logical = header.logicalIndexAt(inHeader.x());
            return logical >= 0 ? cellFor(-1, logical) : nullptr;
        }
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        const QModelIndex current = view().currentIndex();
        // Nothing is focused unless the view or its viewport has focus, the current index is valid
        // and its column is not hidden.
        if (!viewHasFocus(view()) || !current.isValid() ||
            view().isColumnHidden(current.column())) {
            return nullptr;
        }
        return cellFor(current.row(), current.column());
    }
    QString text(QAccessible::Text t) const override {
        // A name set on the view is used as it stands; otherwise the title of the nearest ancestor
        // that has one is used, or an empty name if none does.
        if (t != QAccessible::Name || !view().accessibleName().isEmpty()) {
            return QAccessibleWidget::text(t);
        }
        // Named as the window it stands in.
        for (const QWidget* widget = &view(); widget; widget = widget->parentWidget()) {
            if (!widget->windowTitle().isEmpty()) {
                return widget->windowTitle();
            }
        }
        return {};
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TableInterface ? static_cast<QAccessibleTableInterface*>(this)
                                                   : QAccessibleWidget::interface_cast(type);
    }

    // Table.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    // The column is a shown position and is mapped to its logical column before the cell is looked
    // up.
    QAccessibleInterface* cellAt(int row, int column) const override {
        const std::vector<int> shown = shownColumns(view());
        if (row < 0 || row >= modelRows(view()) || column < 0 ||
            column >= static_cast<int>(shown.size())) {
            return nullptr;
        }
        return cellFor(row, shown[static_cast<size_t>(column)]);
    }
    // A column's description is the name of its heading.
    QString columnDescription(int column) const override {
        const std::vector<int> shown = shownColumns(view());
        return column >= 0 && column < static_cast<int>(shown.size())
                   ? cellFor(-1, shown[static_cast<size_t>(column)])->text(QAccessible::Name)
                   : QString();
    }
    QString rowDescription(int) const override { return {}; }
    int columnCount() const override { return static_cast<int>(shownColumns(view()).size()); }
    int rowCount() const override { return modelRows(view()); }

    int selectedCellCount() const override {
        const std::vector<int> shown = shownColumns(view());
        qint64 count = 0;
        for (const QItemSelectionRange& range : selection()) {
            // Each range adds its height times the number of shown columns inside its left-right
            // span; hidden columns inside a range add nothing.
            const auto across = std::count_if(shown.begin(), shown.end(), [&](int logical) {
                return logical >= range.left() && logical <= range.right();
            });
            count += qint64(range.height()) * across;
        }
        return static_cast<int>(qMin<qint64>(INT_MAX, count));
    }
    QList<QAccessibleInterface*> selectedCells() const override {
        const std::vector<int> shown = shownColumns(view());
        QList<QAccessibleInterface*> cells;
        for (const QItemSelectionRange& range : selection()) {
            for (int row = range.top(); row <= range.bottom(); ++row) {
                for (const int logical : shown) {
                    // The limit is checked before each append, so at most kListLimit cells come
                    // back, in the order of the selection ranges.
                    if (cells.size() >= kListLimit) {
                        return cells;
                    }
                    if (logical >= range.left() && logical <= range.right()) {
                        cells.append(cellFor(row, logical));
                    }
                }
            }
        }
        return cells;
    }
    // Counts rows only where every shown column is selected, clamped to INT_MAX.
    int selectedRowCount() const override {
        qint64 count = 0;
        for (const auto& [first, last] : fullRows()) {
            count += qint64(last) - first + 1;
        }
        return static_cast<int>(qMin<qint64>(INT_MAX, count));
    }
    QList<int> selectedRows() const override {
        QList<int> rows;
        for (const auto& [first, last] : fullRows()) {
            // At most kListLimit rows are listed, in run order.
            for (int row = first; row <= last && rows.size() < kListLimit; ++row) {
                rows.append(row);
            }
        }
        return rows;
    }
    // A row counts only when every shown column of it is selected.
    bool isRowSelected(int row) const override {
        for (const auto& [first, last] : fullRows()) {
            if (row >= first && row <= last) {
                return true;
            }
        }
        return false;
    }
    int selectedColumnCount() const override { return static_cast<int>(selectedColumns().size()); }
    QList<int> selectedColumns() const override {
        const std::vector<int> shown = shownColumns(view());
        QList<int> columns;
        // Returns shown positions rather than logical numbers, listing each shown column whose
        // every row is selected.
        for (size_t column = 0; column < shown.size(); ++column) {
            if (fullColumn(shown[column])) {
                columns.append(static_cast<int>(column));
            }
        }
        return columns;
    }
    bool isColumnSelected(int column) const override {
        const std::vector<int> shown = shownColumns(view());
        return column >= 0 && column < static_cast<int>(shown.size()) &&
               fullColumn(shown[static_cast<size_t>(column)]);
    }
    // A row is given as a model row and a column as a shown position.
    bool selectRow(int row) override { return selectLine(row, -1, true); }
    bool unselectRow(int row) override { return selectLine(row, -1, false); }
    bool selectColumn(int column) override { return selectLine(-1, column, true); }
    bool unselectColumn(int column) override { return selectLine(-1, column, false); }

    // A data change keeps the cache, and so does a row insertion below every cached cell. Any
    // other change drops every cached interface, because the rows or columns they stand for may
    // have moved.
    void modelChange(QAccessibleTableModelChangeEvent* event) override {
        switch (event->modelChangeType()) {
            case QAccessibleTableModelChangeEvent::DataChanged:
                return;  // cells read their text when asked
            case QAccessibleTableModelChangeEvent::RowsInserted:
                // Rows added below every cell made keep those cells where they are.
                if (m_cells.holdsRowFrom(event->firstRow())) {
                    m_cells.drop();
                }
                return;
            default:
                m_cells.drop();
        }
    }

  private:
    // Empty when the view has no selection model, so every selection query then reports nothing
    // selected.
    QItemSelection selection() const {
        return view().selectionModel() ? view().selectionModel()->selection() : QItemSelection();
    }

    // Runs [first, last] of rows in which every shown column is selected. The selection's
    // range edges cut the rows into bands that each range covers whole or not at all, so each
    // band is tested once, however many rows it holds.
    std::vector<std::pair<int, int>> fullRows() const {
        const std::vector<int> shown = shownColumns(view());
        const QItemSelection ranges = selection();
        std::vector<int> edges;
        for (const QItemSelectionRange& range : ranges) {
            edges.push_back(range.top());
            edges.push_back(range.bottom() + 1);
        }
        std::sort(edges.begin(), edges.end());
        edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
        std::vector<std::pair<int, int>> runs;
        // Each band runs from edges[i] to edges[i+1]-1 and is whole when every shown column has
        // some range covering the entire band; touching whole bands join into one run. With rows
        // 0-4 over columns 0-2, rows 3-9 over column 3 and columns 0-3 shown, the edges 0, 3, 5,
        // 10 give bands 0-2, 3-4 and 5-9, and only 3-4 is whole.
        for (size_t i = 0; !shown.empty() && i + 1 < edges.size(); ++i) {
            const int top = edges[i];
            const int bottom = edges[i + 1] - 1;
            const bool whole = std::all_of(shown.begin(), shown.end(), [&](int logical) {
                return std::any_of(ranges.begin(), ranges.end(), [&](const QItemSelectionRange& r) {
                    return r.top() <= top && r.bottom() >= bottom && r.left() <= logical &&
                           r.right() >= logical;
                });
            });
            if (!whole) {
                continue;
            }
            if (!runs.empty() && runs.back().second + 1 == top) {
                runs.back().second = bottom;
            } else {
                runs.emplace_back(top, bottom);
            }
        }
        return runs;
    }

    // Every row of the logical column selected.
    bool fullColumn(int logical) const {
        const int rows = modelRows(view());
        std::vector<std::pair<int, int>> spans;
        for (const QItemSelectionRange& range : selection()) {
            if (logical >= range.left() && logical <= range.right()) {
                spans.emplace_back(range.top(), range.bottom());
            }
        }
        std::sort(spans.begin(), spans.end());
        qint64 next = 0;  // first row not yet covered
        // Spans are sorted by top, and next moves past each span that starts at or before it, so a
        // gap stops the walk. With 10 rows, spans [0,3] and [4,9] take next to 10 and the column
        // is whole; spans [0,3] and [5,9] stop next at 4.
        for (const auto& [top, bottom] : spans) {
            if (top > next) {
                break;
            }
            next = qMax<qint64>(next, qint64(bottom) + 1);
        }
        // A column of an empty model never counts as selected.
        return rows > 0 && next >= rows;
    }

    // Selects or clears a row (column -1) or a column (row -1).
    bool selectLine(int row, int column, bool on) {
        QItemSelectionModel* model = view().selectionModel();
        const std::vector<int> shown = shownColumns(view());
        const int rows = modelRows(view());
        // Fails on a missing selection model, no shown columns, an empty model, a row past the
        // end, a column past the shown ones, or when neither a row nor a column is given.
        if (!model || shown.empty() || rows == 0 || row >= rows ||
            column >= static_cast<int>(shown.size()) || (row < 0 && column < 0)) {
            return false;
        }
        const QItemSelectionModel::SelectionFlags command =
            on ? QItemSelectionModel::Select : QItemSelectionModel::Deselect;
        const QModelIndex root = view().rootIndex();
        if (row >= 0) {
            // The Rows flag widens the single index to its whole row, and Columns widens it down
            // its whole column, so one call selects or clears the line.
            model->select(view().model()->index(row, 0, root), command | QItemSelectionModel::Rows);
        } else {
            model->select(view().model()->index(0, shown[static_cast<size_t>(column)], root),
                          command | QItemSelectionModel::Columns);
        }
        return true;
    }

    mutable AccessibleCells m_cells;
};

// Headings themselves have no heading cells, and neither does a cell that is no longer valid.
QList<QAccessibleInterface*> GridCell::columnHeaderCells() const {
    if (!isValid() || m_row < 0) {
        return {};
    }
    // The heading comes from the owning table's cache, so a cell and the table hand out the same
    // heading interface; if the parent is not a GridTable the list is empty.
    const auto* table = dynamic_cast<const GridTable*>(parent());
    return table ? QList<QAccessibleInterface*>{table->cellFor(-1, m_column)}
                 : QList<QAccessibleInterface*>{};
}

// Answers only for the GridView class name and only when the object really is a GridView; for
// anything else it returns nullptr, which leaves the object to Qt's other factories.
QAccessibleInterface* gridFactory(const QString& key, QObject* object) {
    if (key == QLatin1String(GridView::staticMetaObject.className())) {
        if (auto* view = qobject_cast<GridView*>(object)) {
            return new GridTable(*view);
        }
    }
    return nullptr;
}

// Null when the view's interface is not a GridTable, for example when another factory supplied it.
GridTable* tableOf(GridView& view) {
    return dynamic_cast<GridTable*>(QAccessible::queryAccessibleInterface(&view));
}

}  // namespace

// Registers gridFactory with Qt, so each GridView is given a GridTable as its accessible
// interface.
void installGridAccessibility() {
    QAccessible::installFactory(gridFactory);
}

// Focus is announced only while accessibility is active, the current index is valid, the view or
// its viewport has focus and the current column is not hidden. The event names the same cached
// cell that focusChild would return.
void accessibleCurrentMoved(GridView& view, const QModelIndex& current) {
    if (!QAccessible::isActive() || !current.isValid() || !viewHasFocus(view) ||
        view.isColumnHidden(current.column())) {
        return;
    }
    if (GridTable* table = tableOf(view)) {
        QAccessibleEvent event(table->cellFor(current.row(), current.column()), QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

// Selection changes are sent only while accessibility is active, as one event naming the view;
// clients then read the new selection back through the table.
void accessibleSelectionChanged(GridView& view) {
    if (!QAccessible::isActive()) {
        return;
    }
    QAccessibleEvent event(&view, QAccessible::SelectionWithin);
    QAccessible::updateAccessibility(&event);
}

// Nothing is sent while accessibility is inactive.
void accessibleRowsChanged(GridView& view, int first, int last) {
    if (!QAccessible::isActive()) {
        return;
    }
    // Rows first through last are reported as DataChanged, which GridTable::modelChange passes
    // over, so the cached cells stay while clients re-read their text.
    QAccessibleTableModelChangeEvent event(&view, QAccessibleTableModelChangeEvent::DataChanged);
    event.setFirstRow(first);
    event.setLastRow(last);
    QAccessible::updateAccessibility(&event);
}

}  // namespace ui
