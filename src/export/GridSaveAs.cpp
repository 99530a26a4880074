#include "export/GridSaveAs.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>

#include "core/DisplayPrefs.h"
#include "core/ErrorBox.h"
#include "core/Shell.h"
#include "core/Tarvo2002.h"
#include "export/HtmlXmlSave.h"
#include "export/SaveNames.h"
#include "export/nexasave.h"
#include "platform/base/Log.h"
#include "platform/db/Recordset.h"
#include "platform/fs/Paths.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/grid/DataGrid.h"
#include "platform/ui/grid/GridRowSource.h"

namespace saveas {

namespace {

const char* const SaveFilter =
    "Text Files TXT (*.txt)|*.txt|Jet Engine MDB (*.mdb)|*.mdb|DBase Files DBF (*.dbf)|*.dbf|"
    "Excel files XLS (*.xls)|*.xls|Lotus files WK1 (*.WK1)|*.WK1|Quattro Files WB1 "
    "(*.wb1)|*.wb1|HTML Files htm (*.htm)|*.htm|XML Files xml (*.xml)|*.xml";

// "Saving aborted" and what a stop left in the file.
QString stoppedMessage(const QString& file, qint64 rows) {
    const QString aborted = QStringLiteral("Saving aborted. ");
    if (rows == 0) {
        return aborted + file + QStringLiteral(" was written without rows.");
    }
    return aborted + file +
           (rows == 1 ? QStringLiteral(" holds the 1 row saved before the stop.")
                      : QStringLiteral(" holds the %1 rows saved before the stop.")
                            .arg(QLocale(QLocale::English).toString(rows)));
}

// A save stopped before its first row: the earlier file, if any, is as it was.
QString nothingWrittenMessage(const QString& file) {
    return QStringLiteral("Saving aborted. Nothing was written to ") + file + QLatin1Char('.');
}

// What the save left in the file, after "Saving aborted": a stop or failure never reads as
// a finished save, nor as one that wrote nothing.
QString outcomeMessage(const nexasave& save) {
    if (!save.Cancel) {
        return QStringLiteral("Finished Saving!");
    }
    if (!save.RowsSaved) {
        return nothingWrittenMessage(save.FileName);
    }
    const QString aborted = QStringLiteral("Saving aborted. ");
    if (!save.Stopped) {
        return aborted +
               QStringLiteral("All %1 rows were saved to %2, but not its record layout.")
                   .arg(QLocale(QLocale::English).toString(*save.RowsSaved), save.FileName);
    }
    return stoppedMessage(save.FileName, *save.RowsSaved);
}

// The closing message; one of a save that did not end whole goes to the log too, so a stop
// made by closing the program is on record.
void tellOutcome(const QString& message, bool aborted) {
    if (aborted) {
        logLine(message);
    }
    ui::msgBox(message);
}

// The target is the data file the window reads: writing it would replace the rows under the
// open grid.
bool isShownFile(const QString& target, const QString& shownFile) {
    if (shownFile.isEmpty()) {
        return false;
    }
    const QString a = QFileInfo(fs::hostPath(target)).canonicalFilePath();
    return !a.isEmpty() && a == QFileInfo(fs::hostPath(shownFile)).canonicalFilePath();
}

void finish() {
    showProgress(0);
    SetStatus(QString(), 0);
    ui::restorePointer();
}

void saveThroughClass(const GridSaveRequest& request, const QString& file,
                      const QString& extension) {
    nexasave save;
    save.DataStyles = displayPrefs().FormatFlag != 0 ? 1 : 2;
    save.DataFormat = formatOfExtension(extension);
    save.MainGrid = request.grid;
    save.rsGrid = request.records;
    save.Action = 2;
    save.FileName = file;
    save.RecordLayout = displayPrefs().LayoutFlag != 0;
    save.NumberOfRows = static_cast<int>(request.rowCount - 1);
    const auto stopped = [&] { return request.stopRequested && request.stopRequested(); };
    save.progress = [&](qint64 done, qint64 total) {
        showProgress(done, total);
        if (stopped()) {
            save.Cancel = true;
        }
    };
    save.Save();
    tellOutcome(outcomeMessage(save), save.Cancel);
    finish();
}

// HTML and XML: their own messages and "Done" when the file is whole; a stop keeps the rows
// written and says so.
void saveHtmlOrXml(const GridSaveRequest& request, const QString& file, const QString& extension) {
    output::OutputOptions options;
    options.onStop = output::OnStop::KeepRows;
    options.stopRequested = request.stopRequested;
    options.progress = [](qint64 done, qint64 total) {
        QCoreApplication::processEvents();
        showProgress(done, total);
    };
    output::OutputResult result;
    if (extension == QLatin1String("HTM")) {
        result = SaveGridHtml(*request.grid, file, options);
    } else {
        if (!request.records) {
            throw AppError(err::ObjectClosed);
        }
        result = SaveGridXml(*request.records, file, options);
    }
    if (result.written()) {
        ui::msgBox(QStringLiteral("Done"));
    } else if (result.outcome == output::OutputResult::Outcome::Stopped) {
        tellOutcome(stoppedMessage(file, result.rows), true);
    }
    finish();
}

// Waits, with the window's events running, until the rows still arriving are all in: the walks
// of the rows wait for them first, and would hold the window meanwhile. False when stopped.
bool waitForRows(const GridSaveRequest& request) {
    const auto fetching = [&request] {
        const ui::GridRowSource* shown = request.grid ? request.grid->dataSource() : nullptr;
        return (request.records && request.records->isFetching()) || (shown && shown->isFetching());
    };
    while (request.step && fetching()) {
        if (!request.step()) {
            return false;
        }
    }
    return true;
}

void failed(const AppError& error) {
    if (error.number() != err::DialogCancelled) {
        ShowError(error);
    }
    finish();
}

}  // namespace

void SaveGridAs(const GridSaveRequest& request) {
    ui::setBusyPointer();
    try {
        ui::FileDialogRequest dialog;
        dialog.filter = QString::fromLatin1(SaveFilter);
        dialog.filterIndex = 2;
        dialog.initialFolder = folders().gAppPath;
        dialog.fileName = QStringLiteral("savefile");
        dialog.overwritePrompt = true;
        dialog.cancelError = true;
        // Only the typed extension decides the type: the filter adds none, and a name without
        // one fails.
        dialog.nameAsTyped = true;
        const QString file = ui::showSave(dialog).fileName;
        checkFileName(file);
        const QString extension = extensionOf(file);
        QCoreApplication::processEvents();
        if (isShownFile(file, request.shownFile)) {
            ui::msgBox(QStringLiteral("Cannot save to ") + file +
                       QStringLiteral(": it is the data file this window shows. Choose another "
                                      "name."));
            finish();
            return;
        }
        if (file.isEmpty()) {
            finish();
            return;
        }
        // A copy of the request: a long command may run after this call has returned.
        auto command = [request, file, extension] {
            try {
                if (!waitForRows(request)) {
                    tellOutcome(nothingWrittenMessage(file), true);
                    finish();
                    return;
                }
                if (extension == QLatin1String("HTM") || extension == QLatin1String("XML")) {
                    saveHtmlOrXml(request, file, extension);
                } else {
                    saveThroughClass(request, file, extension);
                }
            } catch (const AppError& error) {
                failed(error);
            }
        };
        if (request.runLong) {
            request.runLong(command);
        } else {
            command();
        }
    } catch (const AppError& error) {
        failed(error);
    }
}

}  // namespace saveas
