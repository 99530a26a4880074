#include "tablewin/SharedGridCommands.h"

#include "core/ErrorBox.h"
#include "platform/base/AppError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/grid/DataGrid.h"
#include "tablewin/GridJump.h"
#include "tablewin/GridLongCommand.h"
#include "tablewin/frmCCol.h"
#include "tablewin/frmSort.h"

void CustomizeGridTitle(ui::DataGrid& grid) {
    const QString answer = ui::inputBox(QStringLiteral("Enter a title for the grid."),
                                        QStringLiteral("Customize Title"), grid.caption());
    if (!answer.isEmpty()) {
        grid.setCaption(answer.trimmed());
    }
}

void SortGridRows(QWidget* parent, GridLongCommand& command, db::Recordset& rows,
                  db::Recordset* clone) {
    frmSort dialog(parent);
    dialog.setRsGrid(clone);
    ui::runModal(dialog);
    const QString key = dialog.SortKey().trimmed();
    if (dialog.Cancelled() || key.isEmpty()) {
        return;
    }
    command.run([&command, &rows, key] {
        try {
            rows.beginSort(key);  // the filter stays: only the order of the rows changes
            while (rows.isSorting()) {
                if (!command.step(true)) {
                    rows.cancelSort();
                    break;
                }
            }
        } catch (const AppError& error) {
            ShowError(error);
        }
    });
}

void CreateGridColumn(QWidget* parent, ui::DataGrid& grid, const QString& table,
                      db::Recordset& rows) {
    frmCCol dialog(parent);
    dialog.setGrid(&grid);
    dialog.setTableName(table);
    if (dialog.setRsGrid(rows)) {
        ui::runModal(dialog);
    }
}

qint32 AskRowNumber() {
    const QString answer = ui::inputBox(QStringLiteral("Enter row number to move to:"),
                                        QStringLiteral("Jump to Record"), QStringLiteral("1"));
    if (const std::optional<qint32> row = RowNumberAnswer(answer)) {
        return *row;
    }
    ui::msgBox(QStringLiteral("Type in the record number"));
    return -1;
}

void RunGotoRec(GridLongCommand& command, const JumpRows& rows, qint32 RecNum) {
    if (!rows.rs.isOpen()) {
        return;
    }
    command.run([&command, rows, RecNum] {
        try {
            JumpToRow(rows, command, RecNum);
        } catch (const AppError& error) {
            SetStatus(QStringLiteral(" "));
            ShowError(error);
        }
    });
}
