#pragma once

#include <QString>

namespace ui {
class DataGrid;
class GridColumn;
}  // namespace ui

// Fills the value list of a grid's stub column (found by its caption `columnText`) with the
// codes and texts of the field's stub table, and switches translation on, so the column shows
// texts in place of codes. The geography and 2002 industry stub tables get no list (their
// titles come through the grid's format-text event); the 1997 industry table gives its long
// titles. An unknown stub table is reported in a message box;
// a failing query in the error box, keeping the items read so far with translation off.
void LoadStubValueItems(ui::DataGrid& grid, const QString& stubTable, const QString& fieldName,
                        const QString& columnText, const QString& sector);

// The same for a column the caller holds, so stub columns under one caption each get their own
// field's list.
void LoadStubValueItems(ui::GridColumn& column, const QString& stubTable, const QString& fieldName,
                        const QString& sector);
