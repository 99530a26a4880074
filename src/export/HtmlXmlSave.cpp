#include "export/HtmlXmlSave.h"

#include <QCoreApplication>

#include "core/ErrorBox.h"
#include "core/Shell.h"
#include "platform/db/PersistXml.h"
#include "platform/db/RecordsetRowWalk.h"
#include "platform/fs/Paths.h"
#include "platform/output/HtmlTableWriter.h"
#include "platform/output/OutputPipeline.h"
#include "platform/output/TextLoss.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/grid/DataGrid.h"
#include "platform/ui/grid/GridRowWalk.h"

namespace saveas {

namespace {

// The window repaints and shows how far the save is, but takes no clicks or keys: with no
// Stop, nothing the user does may reach the grid or its recordset until the save returns.
void progressOf(qint64 done, qint64 total) {
    showProgress(done, total);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void writeOrThrow(const QString& path, output::RowWalk& walk, output::RowWriter& writer) {
    output::OutputOptions options;
    options.displayPath = path;
    options.progress = progressOf;
    const output::OutputResult result =
        output::writeRows(fs::hostPath(path), walk, writer, options);
    showProgress(0);
    if (result.error) {
        throw *result.error;
    }
}

// The characters written as U+FFFD, told as the conversion formats tell theirs.
void tellReplaced(qint64 replaced) {
    if (replaced > 0) {
        ui::msgBox(output::lossNotice(0, replaced, QString(QChar::ReplacementCharacter)));
    }
}

}  // namespace

bool SaveGridHtml(ui::DataGrid& grid, const QString& path) {
    ui::setBusyPointer();
    SetStatus(QStringLiteral("Saving grid to ") + path, 1);
    try {
        const bool selected = grid.selectedRowCount() > 0;
        ui::GridRowWalk walk(grid, selected);
        output::HtmlTableWriter writer;
        writeOrThrow(path, walk, writer);
        tellReplaced(writer.replacedChars());
        ui::msgBox(selected ? QStringLiteral("Selected rows saved to ") + path
                            : QStringLiteral("Finished Saving!"));
        SetStatus(QString(), 0);
        return true;
    } catch (...) {
        ShowError();
        return false;
    }
}

void SaveGridXml(db::Recordset& records, const QString& path) {
    SetStatus(QStringLiteral("Saving in XML format"), 1);
    db::RecordsetRowWalk walk(records);
    db::XmlRowsetWriter writer;
    writeOrThrow(path, walk, writer);
    SetStatus(QStringLiteral("Done saving"), 0);
    tellReplaced(writer.replacedChars());
}

}  // namespace saveas
