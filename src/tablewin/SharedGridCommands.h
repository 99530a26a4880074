#pragma once

#include <QtGlobal>

class GridLongCommand;
class QString;
class QWidget;
struct JumpRows;

namespace db {
class Recordset;
}
namespace ui {
class DataGrid;
}

// The commands that the grid window and the browse and compare window run alike on their own
// grid and recordset. Each reports its own errors.

// "Customize Title": the grid's caption from an input box; an empty answer keeps it.
void CustomizeGridTitle(ui::DataGrid& grid);
// The sort dialog over `clone`'s fields; a confirmed key orders `rows` (and every clone) as
// the window's long command: the window works and shows the rows in their old order until the
// first rows of the new one are there, and Stop keeps the old order.
void SortGridRows(QWidget* parent, GridLongCommand& command, db::Recordset& rows,
                  db::Recordset* clone);
// The create-column dialog, which appends a computed column to `grid`.
void CreateGridColumn(QWidget* parent, ui::DataGrid& grid, const QString& table,
                      db::Recordset& rows);
// "Record n...": the row number asked for, or -1 after telling the user it was no number.
qint32 AskRowNumber();
// GotoRec as the window's long command: jumps of 0 (last), 1 (first) or n rows.
void RunGotoRec(GridLongCommand& command, const JumpRows& rows, qint32 RecNum);
