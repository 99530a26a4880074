#pragma once

class QPagedPaintDevice;

namespace ui {

class DataGrid;

// Prints a grid's visible columns, all rows or the selected ones, onto a paged device with the
// grid's print settings: caption bars and column headings (on every page or the first only, by
// the repeat options), columns too wide for one page continued on further pages, and the page
// footer. Rows are read one page at a time, so a long table prints in constant memory.
class GridPrinter {
  public:
    explicit GridPrinter(const DataGrid& grid) : m_grid(grid) {}

    // Sets the device's page layout from the grid's settings; returns the pages printed.
    int print(QPagedPaintDevice& device, bool selectedOnly);

  private:
    const DataGrid& m_grid;
};

}  // namespace ui
