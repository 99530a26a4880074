#pragma once

#include <QString>

class GridLongCommand;
class QWidget;

namespace db {
class Recordset;
}
namespace ui {
class DataGrid;
}

// What the commands shared by the table windows (the grid window, the browse and compare
// window) need of their window. The windows implement it, so no command names a window class.
class TableWindow {
  public:
    virtual ~TableWindow() = default;

    // The window: parent of the commands' dialogs.
    virtual QWidget& widget() = 0;
    virtual ui::DataGrid& grid() const = 0;
    // The rows of the window's query, and their clone that the sort dialog lists the fields
    // of; null before they are open.
    virtual db::Recordset* rsTable() const = 0;
    virtual db::Recordset* rsClone() const = 0;
    virtual QString CurrentTblName() const = 0;
    virtual GridLongCommand& longCommand() const = 0;
    // Whether the rows are still being counted, and their count as text (waiting for it).
    virtual bool Counting() const = 0;
    virtual QString MaxRow() const = 0;
    // The display preferences on `grid` (the window's grid); `HeadType` has no effect.
    virtual void SetPrefs(ui::DataGrid& grid, const QString& HeadType) = 0;
};
