#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

#include "platform/db/Database.h"

namespace db {
class Recordset;
}
namespace output {
class RowWalk;
}
namespace ui {
class DataGrid;
}

namespace saveas {

// The save class: writes a grid window's table to a file, as displayed (the visible columns'
// texts) or as raw records (the grid recordset's fields), with an optional record-layout file
// beside it. The caller fills the members, calls Save once and reads Cancel. Every target is
// written to a temporary name and renamed into place, so a failed save leaves the previous
// file as it was.
class nexasave {
  public:
    int NumberOfRows = 0;  // the last row's index; for progress only, every row is written
    int DataFormat = 0;    // saveas::DataFormat; 0 for an extension the caller did not know
    int DataStyles = 0;    // 1 as displayed, 2 raw records
    QString FileName;      // the target, as the user chose it
    int Action = 0;
    const ui::DataGrid* MainGrid = nullptr;
    db::Recordset* rsGrid = nullptr;  // the grid's recordset, for raw records
    // Set by the caller's Stop while the rows are written, and by a failure; after Save, true
    // when the file was not written whole (a Stop after the last row leaves it false).
    bool Cancel = false;
    // Read after Save: the rows the file holds when one was written, whole or up to a Stop;
    // none when nothing was written (a failure, or a Stop while the engine copies, which gives
    // the copy up).
    std::optional<qint64> RowsSaved;
    // Read after Save: Stop ended the save before its last row.
    bool Stopped = false;
    // Size of the text columns made for unbound and value-translated grid columns.
    int VirtualTextFieldWidth = 255;
    bool RecordLayout = false;
    // Called now and then while rows are written, after pending window events have run.
    std::function<void(qint64 done, qint64 total)> progress;

    // Throws AppError 5, before anything is written, when the file name holds no ".", and 52
    // when it names its own record-layout file while RecordLayout is on; any other failure is
    // shown in the error box and sets Cancel.
    void Save();

  private:
    using Progress = std::function<void(qint64 done, qint64 total)>;
    // Each writes the target from the walk and gives the rows written; none when no file was
    // written and any failure has been reported.
    std::optional<qint64> writeDatabase(output::RowWalk& walk, const QString& table,
                                        const QList<db::FieldDef>& fields, const Progress& pump);
    std::optional<qint64> writeRawDatabase(output::RowWalk& walk, const QList<db::FieldDef>& fields,
                                           const Progress& pump);
    std::optional<qint64> writeConverted(output::RowWalk& walk, const Progress& pump);
};

}  // namespace saveas
