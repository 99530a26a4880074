// Rows selected through the record selectors, kept as intervals of rows.
#include "platform/ui/grid/DataGrid.h"

#include <QItemSelectionModel>
#include <algorithm>

#include "platform/ui/grid/GridView.h"

namespace ui {

namespace {

using Intervals = std::vector<std::pair<qint64, qint64>>;

// Sorts inclusive [first, last] intervals and joins any that overlap or touch: [4,6], [1,3], [8,9]
// becomes [1,6], [8,9].
Intervals merged(Intervals rows) {
    std::sort(rows.begin(), rows.end());
    Intervals out;
    for (const auto& interval : rows) {
        if (!out.empty() && interval.first <= out.back().second + 1) {
            out.back().second = qMax(out.back().second, interval.second);
        } else {
            out.push_back(interval);
        }
    }
    return out;
}

// Both inputs must be sorted and disjoint, as merged returns them. Each step drops whichever
// interval ends first, so [0,5],[8,10] intersected with [3,9] gives [3,5],[8,9].
Intervals intersected(const Intervals& a, const Intervals& b) {
    Intervals out;
    for (size_t i = 0, k = 0; i < a.size() && k < b.size();) {
        const qint64 first = qMax(a[i].first, b[k].first);
        const qint64 last = qMin(a[i].second, b[k].second);
        if (first <= last) {
            out.emplace_back(first, last);
        }
        a[i].second < b[k].second ? ++i : ++k;
    }
    return out;
}

}  // namespace

// Rows the selection touches, or only those it covers from the first column to the last.
DataGrid::RowIntervals DataGrid::selectionRows(bool wholeRowsOnly) const {
    RowIntervals rows;
    const int lastColumn = columnCount() - 1;
    for (const QItemSelectionRange& range : m_view->selectionModel()->selection()) {
        // A range counts as whole rows only when it runs from column 0 to the last column.
        if (!wholeRowsOnly || (range.left() == 0 && range.right() == lastColumn)) {
            rows.emplace_back(range.top(), range.bottom());
        }
    }
    return merged(std::move(rows));
}

// A record selector was pressed or dragged over: Qt has selected its rows by now.
void DataGrid::takeSelectorRows() {
    // Rows that are wholly selected now are added to those already held; they never replace them.
    RowIntervals rows = m_selectorRows;
    const RowIntervals whole = selectionRows(true);
    rows.insert(rows.end(), whole.begin(), whole.end());
    m_selectorRows = merged(std::move(rows));
}

// A row stays selected while some cell of it is.
void DataGrid::keepSelectorRows() {
    // Rows whose cells are all deselected drop out. Nothing is computed while no selector rows are
    // held.
    if (!m_selectorRows.empty()) {
        m_selectorRows = intersected(m_selectorRows, selectionRows(false));
    }
}

qsizetype DataGrid::selectedRowCount() const {
    qsizetype count = 0;
    for (const auto& [first, last] : selectedIntervals()) {
        // The intervals are inclusive, hence the +1.
        count += static_cast<qsizetype>(last - first + 1);
    }
    return count;
}

QList<Bookmark> DataGrid::selectedBookmarks() const {
    QList<Bookmark> bookmarks;
    // Gives one bookmark per selected row, in interval order.
    for (const auto& [first, last] : selectedIntervals()) {
        for (qint64 row = first; row <= last; ++row) {
            bookmarks.append(bookmark(row));
        }
    }
    return bookmarks;
}

void DataGrid::selectRow(Bookmark bookmark) {
    const qint64 row = rowOfBookmark(bookmark);
    // A bookmark that maps to no row in range, or a grid with no columns, selects nothing.
    if (row < 0 || row >= rowCount() || columnCount() == 0) {
        return;
    }
    const QItemSelection selection(m_model->index(static_cast<int>(row), 0),
                                   m_model->index(static_cast<int>(row), columnCount() - 1));
    m_view->selectionModel()->select(selection, QItemSelectionModel::Select);
    // The row is also recorded as a selector row, so it counts like a row picked through its
    // selector.
    RowIntervals rows = m_selectorRows;
    rows.emplace_back(row, row);
    m_selectorRows = merged(std::move(rows));
}

void DataGrid::clearSelectedRows() {
    // The view's selection and the held selector rows are cleared together, so neither one
    // outlives the other.
    m_view->selectionModel()->clearSelection();
    m_selectorRows.clear();
}

}  // namespace ui
