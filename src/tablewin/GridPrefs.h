#pragma once

namespace db {
class Recordset;
}
namespace ui {
class DataGrid;
}

// The display preferences that both table windows show the same way on their grid: row
// shading, grid lines, cell tips, the row-number column (brought into view when shown) and
// merging of code and title columns, whose cells are centred vertically. `rows` is the grid's
// recordset (null: nothing merges). Raises AppError to the caller.
void ApplyGridPrefs(ui::DataGrid& grid, db::Recordset* rows);
