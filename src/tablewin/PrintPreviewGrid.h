#pragma once

#include <functional>

namespace ui {
class DataGrid;
}

// Applies section "PrtInfo" to the grid's print settings and switches its three print
// options on.
void LoadPrintSettings(ui::DataGrid& grid);
// Whether the grid shows a column to print; when it shows none the user is told so.
bool HasColumnsToPrint(const ui::DataGrid& grid);
// Print preview of the selected rows, or of all rows when none is selected. With the window's
// `print` command, the preview offers it, the page setup and the orientation, which store the
// settings as the window's page setup does; without, it only shows the pages.
void PrintPreviewGrid(ui::DataGrid& grid, const std::function<void()>& print = {});
