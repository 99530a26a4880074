#pragma once

#include <QtGlobal>
#include <functional>

class QWidget;

namespace db {
class Recordset;
}
namespace ui {
class DataGrid;
}

namespace saveas {

// What the grid window's Save As needs of the window.
struct GridSaveRequest {
    QWidget* window = nullptr;  // its filter pane is hidden while the save class runs
    ui::DataGrid* grid = nullptr;
    db::Recordset* records = nullptr;  // the grid's recordset
    qint64 rowCount = -1;              // the window's row count, -1 while unknown
    int categoryWidth = 0;             // the filter pane's category list, in twips
    std::function<void(bool shown)> showStop;
    // The window's Stop flag: read while the rows are written, cleared after an aborted save.
    std::function<bool()> stopRequested;
    std::function<void()> clearStop;
};

// Save As: asks for a name and type, writes the grid through the save class (or as HTML or
// XML), and tells the user "Finished Saving!", "Saving aborted" or "Done". Cancel in the
// dialog ends it quietly; every other error shows the error box.
void SaveGridAs(const GridSaveRequest& request);

}  // namespace saveas
