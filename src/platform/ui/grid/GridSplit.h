#pragma once

#include <QSet>

namespace ui {

class GridColumn;
class GridPanes;
class GridView;

// How a split takes its width: a share of the room left by the others (Scalable, by its
// size), a width in twips (Exact), or as wide as its first `size` shown columns.
enum class SplitSizeMode { Scalable = 0, Exact = 1, NumberOfColumns = 2 };

// A pane of a DataGrid: its own choice of the grid's columns beside the other panes, the rows
// scrolling together. The grid's own pane (the one it starts with) shows the columns as they
// are themselves visible and sizable; another pane keeps its own choice.
class GridSplit {
  public:
    int size() const { return m_size; }
    void setSize(int size);
    SplitSizeMode sizeMode() const { return m_sizeMode; }
    void setSizeMode(SplitSizeMode mode);
    bool recordSelectors() const { return m_recordSelectors; }
    void setRecordSelectors(bool on);

    bool isColumnVisible(int column) const;
    void setColumnVisible(int column, bool visible);
    bool columnAllowSizing(int column) const;
    void setColumnAllowSizing(int column, bool allow);

    GridView& view() const { return *m_view; }

  private:
    friend class GridPanes;
    GridSplit(GridPanes& panes, GridView* view, bool main)
        : m_panes(panes), m_view(view), m_main(main) {}

    // Shows a column as this pane has it: the grid's own pane as the column is, another as
    // its own choice says.
    void applyColumn(int column) const;
    void forget(const GridColumn* column);
    void choose(QSet<const GridColumn*>& chosen, int column, bool on,
                void (GridColumn::*own)(bool));

    GridPanes& m_panes;
    GridView* m_view;
    bool m_main;
    QSet<const GridColumn*> m_shown;  // another pane's choice
    QSet<const GridColumn*> m_sizable;
    int m_size = 1;
    SplitSizeMode m_sizeMode = SplitSizeMode::Scalable;
    bool m_recordSelectors = true;
};

}  // namespace ui
