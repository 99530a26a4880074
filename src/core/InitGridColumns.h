#pragma once

#include <QString>

namespace ui {
class DataGrid;
}

// Empties a grid window's grid and gives it the row-number column and its title bars: the
// programme's title over the grid, `gridTitle` (the finder's) over the first split. Reports its
// own errors in the error box and stops there (a programme without a title keeps the bars as
// they were).
void InitGridColumns(ui::DataGrid& grid, long rowCount, const QString& programKey,
                     const QString& gridTitle);

// Grids above this many rows get their row count as the approximate count up front.
constexpr long kApproximateCountAbove = 250000;

// The number format of a value column from the dictionary's decimals: "#,##0" for "0",
// "#,##0." and n zeros for n from 1 to 10, ten decimals for anything else.
QString ValueColumnFormat(const QString& decimals);
