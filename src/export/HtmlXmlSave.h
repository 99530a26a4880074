#pragma once

#include <QString>

#include "platform/output/OutputPipeline.h"

namespace db {
class Recordset;
}
namespace ui {
class DataGrid;
}

// The two saves of Save As that bypass the save class: no hidden filter pane, and their own
// status texts and messages. Both write to a temporary file renamed over the target, so a
// failure keeps the earlier file; `options` give the window's Stop and progress, and what a
// stop keeps.
namespace saveas {

// The grid's rows as displayed, as an HTML table: the selected rows when any are selected,
// else all rows. Tells the user "Finished Saving!" or "Selected rows saved to <path>" when
// the file is written whole; a failure goes to the error box here, not to the caller.
output::OutputResult SaveGridHtml(ui::DataGrid& grid, const QString& path,
                                  const output::OutputOptions& options = {});

// Every row and field of the recordset (hidden columns too) with its schema, in the persisted
// rowset form of XML. Status "Saving in XML format", then "Done saving"; a failure is thrown
// to the caller.
// Either save tells how many characters were written as U+FFFD.
output::OutputResult SaveGridXml(db::Recordset& records, const QString& path,
                                 const output::OutputOptions& options = {});

}  // namespace saveas
