#pragma once

namespace ui {
class DataGrid;
}

// Applies section "PrtInfo" to the grid's print settings and switches its three print
// options on.
void LoadPrintSettings(ui::DataGrid& grid);
// Print preview of the selected rows, or of all rows when none is selected.
void PrintPreviewGrid(ui::DataGrid& grid);
