#pragma once

#include <functional>
#include <memory>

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
// The default printer; null, with the user told how to install one, when there is none.
std::unique_ptr<QPrinter> DefaultPrinter();
// Prints the selected rows, or all rows when none is selected, on `printer` with the stored
// settings. `keepGoing`, called every few milliseconds, hands out the window's events; its
// false stops the print after the page in hand. Reports its own errors.
void PrintGrid(ui::DataGrid& grid, QPrinter& printer, const std::function<bool()>& keepGoing = {});
// The same on a given printer (a PDF file, in tests); returns the pages printed.
int PrintGridOn(ui::DataGrid& grid, QPrinter& printer, const std::function<bool()>& keepGoing = {});
