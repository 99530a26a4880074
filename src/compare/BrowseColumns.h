#pragma once

#include <QStringList>

namespace ui {
class DataGrid;
}

// Shows the column chooser's choice on a browse grid: only the columns named by `chosen` show,
// in its order; the columns named by `locked` (entries ending in " (Locked)") stand in a
// frozen pane of their own at the left, exactly as wide as they are when there are up to three
// of them, sharing the width 2 : 5 with the scrolling pane otherwise. An entry names every
// column whose caption, with line breaks written as blanks, it equals; other entries are
// passed over.
void ApplyColumnChoice(ui::DataGrid& grid, const QStringList& chosen, const QStringList& locked);
