#pragma once

namespace ui {
class DataGrid;
}

// Applies section "PrtInfo" to the grid's print settings and switches its three print
// options on.
void LoadPrintSettings(ui::DataGrid& grid);
// Whether the grid shows a column to print; when it shows none the user is told so.
bool HasColumnsToPrint(const ui::DataGrid& grid);
// Print preview of the selected rows, or of all rows when none is selected.
void PrintPreviewGrid(ui::DataGrid& grid);
