#pragma once

#include <QString>

namespace ui {

class DataGrid;

// Writes a grid's visible columns as an HTML table: the captions as headings and the displayed
// texts of all rows or of the selected ones. Rows are streamed to a temporary file that
// replaces the target only when complete.
class GridHtmlExport {
  public:
    explicit GridHtmlExport(const DataGrid& grid) : m_grid(grid) {}

    bool write(const QString& path, bool selectedOnly, QString* error = nullptr);

  private:
    const DataGrid& m_grid;
};

}  // namespace ui
