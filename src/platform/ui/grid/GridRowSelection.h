#pragma once

#include <QList>
#include <QObject>
#include <utility>
#include <vector>

#include "platform/ui/grid/GridTypes.h"

class QItemSelectionModel;

namespace ui {

class GridModel;

// The rows of a grid selected through its record selectors (or add()), in row order. Cells
// selected across a whole row do not make it a selected row; a selected row stays selected
// while some cell of it is. Kept as intervals, so selecting millions of rows costs nothing.
class GridRowSelection : public QObject {
    Q_OBJECT
  public:
    // Rows as sorted, disjoint [first, last] intervals.
    using Intervals = std::vector<std::pair<qint64, qint64>>;

    // `cells` is the selection model the grid's panes share.
    GridRowSelection(GridModel& model, QItemSelectionModel& cells, QObject* parent);

    qsizetype count() const;
    QList<Bookmark> bookmarks() const;
    const Intervals& intervals() const { return m_rows; }
    void add(Bookmark bookmark);
    void clear();

    // A record selector was pressed or dragged over: the cells' selection has its rows by now.
    void takeSelectorRows();

  private:
    Intervals cellRows(bool wholeRowsOnly) const;
    void keepSelectedRows();

    GridModel& m_model;
    QItemSelectionModel& m_cells;
    Intervals m_rows;
};

}  // namespace ui
