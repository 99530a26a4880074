#pragma once

#include <QtGlobal>

class TableWindow;

// The commands that the grid window and the browse and compare window run alike on their own
// grid and recordset. Each reports its own errors; a command that needs the rows does nothing
// before they are open.

// "Preferences...": the preferences dialog (its format choice disabled, as the columns are
// built), then the window's preferences again when it was confirmed.
void ChangeGridPreferences(TableWindow& window);
// "Customize Title": the grid's caption from an input box; an empty answer keeps it.
void CustomizeGridTitle(TableWindow& window);
// The sort dialog over the clone's fields; a confirmed key orders the rows (and every clone) as
// the window's long command: the window works and shows the rows in their old order until the
// first rows of the new one are there, and Stop keeps the old order.
void SortGridRows(TableWindow& window);
// The create-column dialog, which appends a computed column to the grid.
void CreateGridColumn(TableWindow& window);
// GotoRec as the window's long command: jumps to the last row (0), the first (1) or row n.
void GotoGridRow(TableWindow& window, qint32 RecNum);
// "Record n...": the row number asked for, then the jump; telling the user when it was no
// number.
void GotoAskedRow(TableWindow& window);
