/*
 * Keeps the rows chosen through the record selectors as sorted, disjoint intervals beside the
 * cells' selection model. takeSelectorRows adds the rows whose every column is selected. Whenever
 * the cells' selection changes or rows are removed, keepSelectedRows trims the intervals to the
 * rows any selected cell still touches, so a row only leaves that way and never joins. add selects
 * one row in both; clear empties both.
 */
#include "platform/ui/grid/GridRowSelection.h"

#include <QItemSelectionModel>
#include <algorithm>

#include "platform/ui/grid/GridModel.h"

namespace ui {

namespace {

using Intervals = GridRowSelection::Intervals;

// Sorts by first row, then joins intervals that overlap or touch: [1,3], [4,6], [9,9] gives [1,6],
// [9,9]. Empty input gives empty output.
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

// Both inputs must be sorted and disjoint; each step keeps the overlap and advances whichever
// interval ends first. Example: a = [1,5] and b = [3,4], [5,8] give [3,4], [5,5].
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

GridRowSelection::GridRowSelection(GridModel& model, QItemSelectionModel& cells, QObject* parent)
    : QObject(parent), m_model(model), m_cells(cells) {
    connect(&m_cells, &QItemSelectionModel::selectionChanged, this,
            &GridRowSelection::keepSelectedRows);
    // A reset drops the selection without a word; fewer rows drop the rows gone.
    connect(&m_model, &QAbstractItemModel::modelReset, this, [this] { m_rows.clear(); });
    // After a removal the intervals are cut back to the rows still in the cells' selection.
    connect(&m_model, &QAbstractItemModel::rowsRemoved, this, &GridRowSelection::keepSelectedRows);
}

// Rows the cells' selection touches, or only those it covers from the first column to the last.
Intervals GridRowSelection::cellRows(bool wholeRowsOnly) const {
    Intervals rows;
    const int lastColumn = m_model.gridColumnCount() - 1;
    for (const QItemSelectionRange& range : m_cells.selection()) {
        // A range counts as a whole row only when it runs from column 0 to the last grid column.
        if (!wholeRowsOnly || (range.left() == 0 && range.right() == lastColumn)) {
            rows.emplace_back(range.top(), range.bottom());
        }
    }
    // Ranges of the selection may overlap or touch, so they are merged.
    return merged(std::move(rows));
}

void GridRowSelection::takeSelectorRows() {
    Intervals rows = m_rows;
    const Intervals whole = cellRows(true);
    rows.insert(rows.end(), whole.begin(), whole.end());
    m_rows = merged(std::move(rows));
}

void GridRowSelection::keepSelectedRows() {
    // With no selected rows there is nothing to trim, and the cells' selection is not scanned.
    if (!m_rows.empty()) {
        m_rows = intersected(m_rows, cellRows(false));
    }
}

qsizetype GridRowSelection::count() const {
    qsizetype count = 0;
    for (const auto& [first, last] : m_rows) {
        // Intervals are inclusive, hence the + 1: [4,6] counts 3 rows.
        count += static_cast<qsizetype>(last - first + 1);
    }
    return count;
}

QList<Bookmark> GridRowSelection::bookmarks() const {
    QList<Bookmark> bookmarks;
    for (const auto& [first, last] : m_rows) {
        // One bookmark per selected row, in row order; the cost grows with the number of rows.
        for (qint64 row = first; row <= last; ++row) {
            bookmarks.append(m_model.bookmark(row));
        }
    }
    return bookmarks;
}

void GridRowSelection::add(Bookmark bookmark) {
    const qint64 row = m_model.rowOfBookmark(bookmark);
    const int columns = m_model.gridColumnCount();
    // An unknown bookmark (-1), a row past the end, or a grid with no columns adds nothing.
    if (row < 0 || row >= m_model.rowCount() || columns == 0) {
        return;
    }
    const QItemSelection selection(m_model.index(static_cast<int>(row), 0),
                                   m_model.index(static_cast<int>(row), columns - 1));
    // Select adds to the cells' selection without clearing it.
    m_cells.select(selection, QItemSelectionModel::Select);
    Intervals rows = m_rows;
    rows.emplace_back(row, row);
    m_rows = merged(std::move(rows));
}

void GridRowSelection::clear() {
    // The cells are cleared first; m_rows is then emptied outright.
    m_cells.clearSelection();
    m_rows.clear();
}

}  // namespace ui
