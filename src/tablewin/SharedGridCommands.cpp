/*
 * Runs the grid commands shared by the table windows, each reaching the grid, recordset and long
 * command through its TableWindow. Sorting and jumping run inside the window's GridLongCommand,
 * and they catch AppError inside that work so that errors are shown from there.
 */
#include "tablewin/SharedGridCommands.h"

#include "core/ErrorBox.h"
#include "core/Shell.h"
#include "platform/base/AppError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/grid/DataGrid.h"
#include "tablewin/GridJump.h"
#include "tablewin/GridLongCommand.h"
#include "tablewin/TableWindow.h"
#include "tablewin/frmCCol.h"
#include "tablewin/frmSort.h"

void ChangeGridPreferences(TableWindow& window) {
    Shell* main = shell();
    if (main && main->runPreferences(false)) {
        window.SetPrefs(window.grid(), QStringLiteral("1"));
    }
    // The redraw happens whether or not the preferences were confirmed, and also when there is no
    // main window.
    window.grid().redraw();
}

void CustomizeGridTitle(TableWindow& window) {
    ui::DataGrid& grid = window.grid();
    const QString answer = ui::inputBox(QStringLiteral("Enter a title for the grid."),
                                        QStringLiteral("Customize Title"), grid.caption());
    if (!answer.isEmpty()) {
        grid.setCaption(answer.trimmed());
    }
}

void SortGridRows(TableWindow& window) {
    db::Recordset* rows = window.rsTable();
    if (!rows) {
        return;
    }
    frmSort dialog(&window.widget());
    // The dialog reads the clone, while the sort itself runs on rsTable.
    dialog.setRsGrid(window.rsClone());
    ui::runModal(dialog);
    const QString key = dialog.SortKey().trimmed();
    if (dialog.Cancelled() || key.isEmpty()) {
        return;
    }
    GridLongCommand& command = window.longCommand();
    command.run([&command, rows, key] {
        try {
            rows->beginSort(key);  // the filter stays: only the order of the rows changes
            while (rows->isSorting()) {
                // A false step means Stop, so the sort is cancelled and the old order stays.
                // Errors from beginSort or isSorting reach ShowError.
                if (!command.step(true)) {
                    rows->cancelSort();
                    break;
                }
            }
        } catch (const AppError& error) {
            ShowError(error);
        }
    });
}

void CreateGridColumn(TableWindow& window) {
    db::Recordset* rows = window.rsTable();
    if (!rows) {
        return;
    }
    frmCCol dialog(&window.widget());
    dialog.setGrid(&window.grid());
    dialog.setTableName(window.CurrentTblName());
    // The dialog is shown only when setRsGrid accepts the recordset.
    if (dialog.setRsGrid(*rows)) {
        ui::runModal(dialog);
    }
}

void GotoGridRow(TableWindow& window, qint32 RecNum) {
    db::Recordset* rs = window.rsTable();
    if (!rs || !rs->isOpen()) {
        return;
    }
    GridLongCommand& command = window.longCommand();
    // The window is reached through callbacks, so the jump reads Counting and MaxRow as they stand
    // while it runs.
    const JumpRows rows{*rs, window.grid(), [&window] { return window.Counting(); },
                        [&window] { return window.MaxRow(); }};
    command.run([&command, rows, RecNum] {
        try {
            JumpToRow(rows, command, RecNum);
        } catch (const AppError& error) {
            // The status text is reset to a blank before the error box appears.
            SetStatus(QStringLiteral(" "));
            ShowError(error);
        }
    });
}

void GotoAskedRow(TableWindow& window) {
    const QString answer = ui::inputBox(QStringLiteral("Enter row number to move to:"),
                                        QStringLiteral("Jump to Record"), QStringLiteral("1"));
    // An answer that RowNumberAnswer cannot read gives an empty optional, and then the message.
    if (const std::optional<qint32> row = RowNumberAnswer(answer)) {
        GotoGridRow(window, *row);
    } else {
        ui::msgBox(QStringLiteral("Type in the record number"));
    }
}
