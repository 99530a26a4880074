#pragma once

#include "platform/output/RowWalk.h"

namespace ui {

class DataGrid;

// A grid as displayed, for the output pipeline: its caption, its visible columns in display
// order (caption, alignment) and each row's displayed texts, of all rows (waiting for rows
// still arriving) or of the selected ones. Texts come from the grid's events, so the walk
// runs on the grid's thread.
class GridRowWalk : public output::RowWalk {
  public:
    GridRowWalk(const DataGrid& grid, bool selectedOnly)
        : m_grid(grid), m_selectedOnly(selectedOnly) {}

    output::OutputTable table() const override;
    qint64 rowCount() const override;
    bool walk(const Visitor& visit) override;
    bool hasTextRows() const override { return true; }
    // All rows through the grid's walkTexts event where it serves the columns.
    bool walkTexts(const TextVisitor& visit) override;

  private:
    const DataGrid& m_grid;
    bool m_selectedOnly;
};

}  // namespace ui
