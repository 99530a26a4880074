#pragma once

#include <QList>
#include <memory>

#include "platform/output/RowWalk.h"

namespace ui {

class DataGrid;
class GridTextWalk;

// A grid as displayed, for the output pipeline: its caption, its visible columns in display
// order (caption, alignment) and each row's displayed texts, of all rows (waiting for rows
// still arriving) or of the selected ones. Made on the grid's thread, it takes the grid as it
// is then (columns, formats, the rows of all rows); the walks may then run on another thread
// while the grid's thread runs its events, asking it for the texts only its events make.
class GridRowWalk : public output::RowWalk {
  public:
    GridRowWalk(const DataGrid& grid, bool selectedOnly);
    ~GridRowWalk() override;

    output::OutputTable table() const override { return m_table; }
    qint64 rowCount() const override { return m_rowCount; }
    bool runsOffThread() const override;
    bool walk(const Visitor& visit) override;
    bool hasTextRows() const override { return true; }
    // All rows through the grid's text walk where it serves the columns.
    bool walkTexts(const TextVisitor& visit) override;

  private:
    // The grid's text walk of the columns, on the grid's thread.
    void takeTextWalk();

    const DataGrid& m_grid;
    bool m_selectedOnly;
    QList<int> m_columns;
    output::OutputTable m_table;
    qint64 m_rowCount = 0;
    std::unique_ptr<GridTextWalk> m_texts;
    bool m_textsTaken = false;  // m_texts is the one taken for the next walk
};

}  // namespace ui
