#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

namespace db {
class Recordset;
}
namespace ui {
class DataGrid;
}

namespace saveas {

// What the grid window's Save As needs of the window.
struct GridSaveRequest {
    ui::DataGrid* grid = nullptr;
    db::Recordset* records = nullptr;  // the grid's recordset
    qint64 rowCount = -1;              // the window's row count, -1 while unknown
    QString shownFile;                 // the data file the window reads; never saved over
    // Runs the save as the window's long command (Stop its only command, window events
    // running); the command is run at once when not given.
    std::function<void(std::function<void()> command)> runLong;
    // The window's Stop, read while the rows are written.
    std::function<bool()> stopRequested;
    // Runs the window's pending events, waiting a few milliseconds for one; false once Stop
    // was pressed. Given, the save waits for rows still arriving this way before it reads them.
    std::function<bool()> step;
};

// Save As: asks for a name and type, writes the grid through the save class (or as HTML or
// XML), and tells the user "Finished Saving!", "Done", or "Saving aborted" with what the file
// holds. Cancel in the dialog ends it quietly; every other error shows the error box, and
// no success message follows it. The window's own data file is refused.
void SaveGridAs(const GridSaveRequest& request);

}  // namespace saveas
