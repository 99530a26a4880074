/*
 * Routes a grid's displayed rows to an HTML table, or a recordset to an XML rowset, through
 * output::writeRows. writeOrThrow turns an error in the result into a throw and clears the
 * progress bar. tellReplaced reports how many characters the writer replaced with U+FFFD. The HTML
 * save catches every error and shows it, returning Failed. The XML save lets the error reach its
 * caller.
 */
#include "export/HtmlXmlSave.h"

#include "core/ErrorBox.h"
#include "core/Shell.h"
#include "platform/db/PersistXml.h"
#include "platform/db/RecordsetRowWalk.h"
#include "platform/fs/Paths.h"
#include "platform/output/HtmlTableWriter.h"
#include "platform/output/TextLoss.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/grid/DataGrid.h"
#include "platform/ui/grid/GridRowWalk.h"

namespace saveas {

namespace {

output::OutputResult writeOrThrow(const QString& path, output::RowWalk& walk,
                                  output::RowWriter& writer, output::OutputOptions options) {
    // Messages show the path as the user gave it, while writeRows gets the host path.
    options.displayPath = path;
    const output::OutputResult result =
        output::writeRows(fs::hostPath(path), walk, writer, options);
    // Progress is cleared before the error check, so a failure does not leave the bar standing.
    showProgress(0);
    if (result.error) {
        throw *result.error;
    }
    return result;
}

// The characters written as U+FFFD, told as the conversion formats tell theirs.
void tellReplaced(qint64 replaced) {
    if (replaced > 0) {
        ui::msgBox(output::lossNotice(0, replaced, QString(QChar::ReplacementCharacter)));
    }
}

}  // namespace

output::OutputResult SaveGridHtml(ui::DataGrid& grid, const QString& path,
                                  const output::OutputOptions& options) {
    ui::setBusyPointer();
    SetStatus(QStringLiteral("Saving grid to ") + path, 1);
    try {
        const bool selected = grid.selectedRows().count() > 0;
        ui::GridRowWalk walk(grid, selected);
        output::HtmlTableWriter writer;
        const output::OutputResult result = writeOrThrow(path, walk, writer, options);
        // The count is reported for a stopped or partial file too, before any success message.
        tellReplaced(writer.replacedChars());
        if (result.written()) {
            ui::msgBox(selected ? QStringLiteral("Selected rows saved to ") + path
                                : QStringLiteral("Finished Saving!"));
        }
        SetStatus(QString(), 0);
        return result;
    } catch (...) {
        // This also catches the error rethrown by writeOrThrow. The caller gets Failed with the
        // error already shown.
        ShowError();
        output::OutputResult failed;
        failed.outcome = output::OutputResult::Outcome::Failed;
        return failed;
    }
}

output::OutputResult SaveGridXml(db::Recordset& records, const QString& path,
                                 const output::OutputOptions& options) {
    SetStatus(QStringLiteral("Saving in XML format"), 1);
    db::RecordsetRowWalk walk(records);
    db::XmlRowsetWriter writer;
    const output::OutputResult result = writeOrThrow(path, walk, writer, options);
    // The status is cleared rather than saying "Done saving" when a stop left the file incomplete.
    SetStatus(result.written() ? QStringLiteral("Done saving") : QString(), 0);
    tellReplaced(writer.replacedChars());
    return result;
}

}  // namespace saveas
