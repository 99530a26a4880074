#pragma once

#include <QString>

namespace db {
class Recordset;
}
namespace ui {
class DataGrid;
}

// The two saves of Save As that bypass the save class: no Stop, no hidden filter pane, and
// their own status texts and messages. Both write to a temporary file renamed over the
// target, so a failure keeps the earlier file.
namespace saveas {

// The grid's rows as displayed, as an HTML table: the selected rows when any are selected,
// else all rows. Tells the user "Finished Saving!" or "Selected rows saved to <path>"; a
// failure goes to the error box here, not to the caller, and gives false.
bool SaveGridHtml(ui::DataGrid& grid, const QString& path);

// Every row and field of the recordset (hidden columns too) with its schema, in our XML form.
// Status "Saving in XML format", then "Done saving"; a failure is thrown to the caller.
// Either save tells how many characters were written as U+FFFD.
void SaveGridXml(db::Recordset& records, const QString& path);

}  // namespace saveas
