#pragma once

#include <QString>
#include <functional>
#include <optional>

class GridLongCommand;

namespace db {
class Recordset;
}
namespace ui {
class DataGrid;
}

// What a jump needs of its window: the recordset whose current row moves, the grid that shows
// it, and the row count (counting: whether it is still being taken; maxRow: the count as text,
// once in).
struct JumpRows {
    db::Recordset& rs;
    ui::DataGrid& grid;
    std::function<bool()> counting;
    std::function<QString()> maxRow;
};

// Moves the current row to the last row (0), the first (1) or row `RecNum`, no further than
// the counted rows, and scrolls the grid to it. Rows still arriving are waited for, and the count
// too, with window events running; a jump of more than 500 rows forward goes in steps of 100. Stop
// on `command` ends it with the current row unchanged. Runs inside `command` (call it through
// command.run).
void JumpToRow(const JumpRows& rows, GridLongCommand& command, qint32 RecNum);

// The row number typed into "Jump to Record": its absolute value rounded to the nearest whole
// number (halves to even; beyond the 32-bit range: the largest row number); none when the
// text is not a number.
std::optional<qint32> RowNumberAnswer(const QString& answer);
