/*
 * Presents FtpListView to assistive technology as a table. ftpListFactory builds one FtpTable per
 * view, and FtpTable hands out FtpCell objects for headings and cells, cached in m_cells by row
 * and column and dropped on any model change except a data change. Children are numbered headings
 * first, so a child's index is (row + 1) × columns + column. A cell keeps only a guarded view
 * pointer plus its row and column, and reads text, geometry, selection and tick state from the
 * view on every query. Cell actions go through the view's selection model or check state, so the
 * view's own signals follow.
 */
#include "update/FtpListAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPointer>
#include <QWindow>
#include <utility>

#include "platform/ui/AccessibleCells.h"
#include "update/FtpListView.h"

namespace {

// Either the view or its viewport may hold keyboard focus, and both count as the list being
// focused.
bool viewHasFocus(const FtpListView& view) {
    return view.hasFocus() || view.viewport()->hasFocus();
}

// A cell of the listing by row and column, or a column heading (row -1). It reads the row
// each time it is asked, as the painter does.
class FtpCell : public QAccessibleInterface,
                public QAccessibleTableCellInterface,
                public QAccessibleActionInterface {
  public:
    FtpCell(FtpListView& view, int row, int column) : m_view(&view), m_row(row), m_column(column) {}

    bool isValid() const override {
        // Row -1 (a heading) passes the row test. A cell whose view is gone, or whose row or
        // column is at or past the view's current counts, is invalid.
        return m_view && m_row < m_view->topLevelItemCount() && m_column < m_view->columnCount();
    }
    // A cell has no QObject of its own; it exists only as a child of the table interface.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return m_view ? QAccessible::queryAccessibleInterface(m_view.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name || !isValid()) {
            return {};
        }
        // Headings read the header item; cells read their row's text for this column at the moment
        // of asking.
        return m_row < 0 ? m_view->headerItem()->text(m_column) : item()->text(m_column);
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) {
            return {};
        }
        // A heading's rectangle is its header section, taken in the header's coordinates and
        // mapped to the screen.
        if (m_row < 0) {
            const QHeaderView& header = *m_view->header();
            const QRect local(header.sectionViewportPosition(m_column), 0,
                              header.sectionSize(m_column), header.height());
            return QRect(header.mapToGlobal(local.topLeft()), local.size());
        }
        // visualRect is relative to the viewport, so it is mapped to the screen through the
        // viewport, not the view.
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
        // Headings report no selection, focus or tick state, only validity.
        if (m_row < 0) {
            return state;
        }
        // A cell scrolled out of the viewport is marked invisible and offscreen but still stays
        // selectable and focusable.
        if (!m_view->visualRect(index()).intersects(m_view->viewport()->rect())) {
            state.invisible = true;
            state.offscreen = true;
        }
        state.selectable = true;
        state.focusable = true;
        state.selected = isSelected();
        // Focused only while the list has focus and this exact row and column is the current
        // index.
        state.focused = viewHasFocus(*m_view) && m_view->currentIndex() == index();
        // Only column 0 of a user-checkable row reports a tick.
        if (hasTick()) {
            state.checkable = true;
            state.checked = item()->checkState(0) == Qt::Checked;
        }
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        // Headings offer neither the action nor the table-cell interface.
        if (m_row < 0) {
            return nullptr;
        }
        if (type == QAccessible::ActionInterface) {
            return static_cast<QAccessibleActionInterface*>(this);
        }
        return type == QAccessible::TableCellInterface
                   ? static_cast<QAccessibleTableCellInterface*>(this)
                   : nullptr;
    }

    // Table cell.
    bool isSelected() const override {
        // Headings are never reported as selected.
        return isValid() && m_row >= 0 && m_view->selectionModel()->isSelected(index());
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

    // Action: Toggle, on the tick where the cell has one, else on the row's selection.
    QStringList actionNames() const override {
        return isValid() ? QStringList{toggleAction()} : QStringList{};
    }
    void doAction(const QString& name) override {
        if (name != toggleAction() || !isValid()) {
            return;
        }
        QTreeWidgetItem* row = item();
        if (hasTick()) {
            // As a click on the box: the list's own handling follows the change.
            row->setCheckState(0, row->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
            return;
        }
        // The Rows flag applies the change to the whole row, and without a Clear flag other rows
        // keep their selection.
        m_view->selectionModel()->select(
            index(), (isSelected() ? QItemSelectionModel::Deselect : QItemSelectionModel::Select) |
                         QItemSelectionModel::Rows);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    QTreeWidgetItem* item() const { return m_view->topLevelItem(m_row); }
    QModelIndex index() const { return m_view->model()->index(m_row, m_column); }
    bool hasTick() const { return m_column == 0 && (item()->flags() & Qt::ItemIsUserCheckable); }

    // The QPointer turns null when the view is destroyed, so a cell still held by a reader reports
    // itself invalid instead of touching the widget.
    QPointer<FtpListView> m_view;
    // -1 for a column heading; otherwise the top-level row index.
    int m_row;
    int m_column;
};

// The listing. Cells are made on request and kept by row and column until the rows change.
class FtpTable : public QAccessibleWidget, public QAccessibleTableInterface {
  public:
    // The view is wrapped as a widget interface with the Table role; view() later recovers it from
    // widget().
    explicit FtpTable(FtpListView& view) : QAccessibleWidget(&view, QAccessible::Table) {}

    FtpListView& view() const { return *static_cast<FtpListView*>(widget()); }

    // The heading (row -1) or cell at a row and column.
    QAccessibleInterface* cellFor(int row, int column) const {
        // The lambda builds a cell only when m_cells has none for this row and column, so repeated
        // requests return the same interface.
        return m_cells.at(row, column, [&] { return new FtpCell(view(), row, column); });
    }

    int childCount() const override {
        // One heading row plus every item row, each with one child per column. For example, 3
        // columns and 10 rows give 3 × 11 = 33 children.
        return view().columnCount() * (view().topLevelItemCount() + 1);
    }
    QAccessibleInterface* child(int index) const override {
        const int columns = view().columnCount();
        if (index < 0 || columns == 0 || index >= childCount()) {
            return nullptr;
        }
        // Converts an index to a row and column. With 3 columns, index 4 gives row 4/3 - 1 = 0 and
        // column 1, and indices 0 to 2 give row -1, the headings.
        return cellFor(index / columns - 1, index % columns);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto* cell = dynamic_cast<const FtpCell*>(child);
        // Only cells whose parent is this table count; anything else returns -1.
        if (!cell || cell->parent() != this) {
            return -1;
        }
        // The inverse of child(): row 0, column 1 with 3 columns gives (0 + 1) × 3 + 1 = 4.
        return (cell->rowIndex() + 1) * view().columnCount() + cell->columnIndex();
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // The screen point is mapped into the viewport. Only item cells are ever returned here,
        // since a valid index has a row of 0 or more.
        const QPoint inViewport = view().viewport()->mapFromGlobal(QPoint(x, y));
        const QModelIndex index = view().indexAt(inViewport);
        return index.isValid() ? cellFor(index.row(), index.column()) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        // Nothing has focus unless the list is focused and a current index exists.
        const QModelIndex current = view().currentIndex();
        return viewHasFocus(view()) && current.isValid() ? cellFor(current.row(), current.column())
                                                         : nullptr;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TableInterface ? static_cast<QAccessibleTableInterface*>(this)
                                                   : QAccessibleWidget::interface_cast(type);
    }

    // Table.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        // The range check keeps cellAt from ever returning a heading; row -1 is reached only
        // through child() or columnHeaderCells().
        return row >= 0 && row < rowCount() && column >= 0 && column < columnCount()
                   ? cellFor(row, column)
                   : nullptr;
    }
    QString columnDescription(int column) const override {
        return view().headerItem()->text(column);
    }
    QString rowDescription(int) const override { return {}; }
    int columnCount() const override { return view().columnCount(); }
    int rowCount() const override { return view().topLevelItemCount(); }
    int selectedCellCount() const override {
        // Counts selected indexes, one per cell, so one selected row of 3 columns counts as 3.
        return int(view().selectionModel()->selectedIndexes().size());
    }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> cells;
        for (const QModelIndex& index : view().selectionModel()->selectedIndexes()) {
            cells.append(cellFor(index.row(), index.column()));
        }
        return cells;
    }
    // Columns are never selectable: they always report unselected, and selectColumn and
    // unselectColumn fail.
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return int(selectedRows().size()); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override {
        QList<int> rows;
        for (const QModelIndex& index : view().selectionModel()->selectedRows()) {
            rows.append(index.row());
        }
        return rows;
    }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override {
        // The empty parent index stands for the top level, where all rows live.
        return view().selectionModel()->isRowSelected(row, {});
    }
    bool selectRow(int row) override { return selectLine(row, QItemSelectionModel::Select); }
    bool unselectRow(int row) override { return selectLine(row, QItemSelectionModel::Deselect); }
    bool selectColumn(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // Only DataChanged keeps the cache; inserts, removals and other layout changes empty it so
    // later requests build fresh cells.
    void modelChange(QAccessibleTableModelChangeEvent* event) override {
        if (event->modelChangeType() != QAccessibleTableModelChangeEvent::DataChanged) {
            m_cells.drop();  // cells read their texts when asked; rows moved under them
        }
    }

  private:
    bool selectLine(int row, QItemSelectionModel::SelectionFlag command) {
        // A row out of range fails without touching the selection.
        if (row < 0 || row >= rowCount()) {
            return false;
        }
        // Uses the column 0 index with the Rows flag, so the whole row changes and the other rows
        // keep their state.
        view().selectionModel()->select(view().model()->index(row, 0),
                                        command | QItemSelectionModel::Rows);
        return true;
    }

    // Mutable because cells are created lazily from const accessors.
    mutable ui::AccessibleCells m_cells;
};

QList<QAccessibleInterface*> FtpCell::columnHeaderCells() const {
    // Only an item cell whose parent is an FtpTable has a heading; it is that table's cached row
    // -1 cell for the same column.
    const auto* table = m_view && m_row >= 0 ? dynamic_cast<const FtpTable*>(parent()) : nullptr;
    return table ? QList<QAccessibleInterface*>{table->cellFor(-1, m_column)}
                 : QList<QAccessibleInterface*>{};
}

QAccessibleInterface* ftpListFactory(const QString& key, QObject* object) {
    // The key is a class name. Only FtpListView's name, together with an object that casts to it,
    // yields a table; every other request returns null.
    if (key == QLatin1String(FtpListView::staticMetaObject.className())) {
        if (auto* view = qobject_cast<FtpListView*>(object)) {
            return new FtpTable(*view);
        }
    }
    return nullptr;
}

}  // namespace

void installFtpListAccessibility() {
    QAccessible::installFactory(ftpListFactory);
}
