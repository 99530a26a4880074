#pragma once

class QPrinter;

namespace ui {
class DataGrid;
}

// Writes the grid's print settings to section "PrtInfo": the four margins, orientation and
// paper size.
void PutPrintInfo(const ui::DataGrid& grid);
// The page-setup dialog on the stored settings; they are stored back whether it was
// confirmed or cancelled.
void GridPageSetup(ui::DataGrid& grid);
// Prints the selected rows, or all rows when none is selected, on the default printer with
// the stored settings; without a printer the user is told and nothing prints. Reports its own
// errors.
void PrintGrid(ui::DataGrid& grid);
// The same on a given printer (a PDF file, in tests); returns the pages printed.
int PrintGridOn(ui::DataGrid& grid, QPrinter& printer);
