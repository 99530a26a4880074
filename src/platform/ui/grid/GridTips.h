#pragma once

#include <QString>

#include "platform/ui/grid/GridTypes.h"

class QHelpEvent;
class QWidget;

namespace ui {

class GridModel;
class GridView;

// The tips of a grid's panes: a cell's or a heading's while the mouse rests on it, and the
// one beside a scroll box while it is dragged. The owner's events give their texts; the
// grid's own pane tells the current cell a scroll tip is for.
class GridTips {
  public:
    GridTips(GridModel& model, const GridView& ownPane) : m_model(model), m_ownPane(ownPane) {}

    void setCellTips(CellTipMode mode) { m_cellTips = mode; }
    CellTipMode cellTips() const { return m_cellTips; }
    void setCellTipsWidth(int twips) { m_cellTipsWidth = twips; }  // 0 automatic
    int cellTipsWidth() const { return m_cellTipsWidth; }
    void setScrollTips(bool on) { m_scrollTips = on; }
    bool scrollTips() const { return m_scrollTips; }

    // The tip for a cell (row -1: the heading) after the cell-tip event; empty for none.
    QString cellTip(int column, qint64 row) const;
    // The tip while a scroll box is dragged to position (a row or a column).
    QString scrollTip(ScrollTipBar bar, qint64 position, CellStyle* style = nullptr) const;

    // Shows the tip for the place a help event over a pane's cells (or its headings) names, or
    // hides the one shown.
    void showCellTip(const GridView& pane, bool onCells, const QHelpEvent& help,
                     QWidget* over) const;
    // Shows the tip for a pane's scroll box dragged to `value`, when scroll tips are on.
    void showScrollTip(const GridView& pane, ScrollTipBar bar, int value) const;

  private:
    GridModel& m_model;
    const GridView& m_ownPane;
    CellTipMode m_cellTips = CellTipMode::None;
    int m_cellTipsWidth = 0;
    bool m_scrollTips = false;
};

}  // namespace ui
