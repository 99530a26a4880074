/*
 * Loads the stored print settings into a grid and opens its print preview, optionally with
 * commands that write changes back. PrintPreviewGrid checks for columns first, then loads the
 * settings, then builds the commands. PutPrintInfo and GridPageSetup write to the same section
 * that kPrtInfo names here.
 */
#include "tablewin/PrintPreviewGrid.h"

#include "core/Settings.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/grid/DataGrid.h"
#include "platform/ui/grid/GridPreview.h"
#include "tablewin/GridPrintCommands.h"

namespace {
const QString kPrtInfo = QStringLiteral("PrtInfo");
}

void LoadPrintSettings(ui::DataGrid& grid) {
    ui::GridPrintSettings& settings = grid.output().printSettings();
    settings.marginTop = getAppSettingNumber(kPrtInfo, QStringLiteral("MarginTop"));
    settings.marginBottom = getAppSettingNumber(kPrtInfo, QStringLiteral("MarginBottom"));
    settings.marginLeft = getAppSettingNumber(kPrtInfo, QStringLiteral("MarginLeft"));
    settings.marginRight = getAppSettingNumber(kPrtInfo, QStringLiteral("MarginRight"));
    settings.orientation = getAppSettingNumber(kPrtInfo, QStringLiteral("PageOrientation"));
    settings.paperSize = getAppSettingNumber(kPrtInfo, QStringLiteral("PageSize"));
    // The three repeat options are switched on at every load; they are not read from the section.
    settings.repeatColumnHeaders = true;
    settings.repeatGridHeader = true;
    settings.repeatSplitHeaders = true;
}

bool HasColumnsToPrint(const ui::DataGrid& grid) {
    if (!grid.output().visibleColumns().isEmpty() || !grid.output().frozenColumns().isEmpty()) {
        return true;
    }
    ui::msgBox(QStringLiteral("There is nothing to print: the grid shows no columns."),
               ui::MsgStyle::Information);
    return false;
}

void PrintPreviewGrid(ui::DataGrid& grid, const std::function<void()>& print) {
    if (!HasColumnsToPrint(grid)) {
        return;
    }
    LoadPrintSettings(grid);
    ui::GridPreviewCommands commands;
    if (print) {
        commands.turn = [&grid](bool landscape) {
            // Landscape is stored as 2 and portrait as 1, then written to the section at once so
            // the next load keeps it.
            grid.output().printSettings().orientation = landscape ? 2 : 1;
            PutPrintInfo(grid);
        };
        commands.pageSetup = [&grid] {
            GridPageSetup(grid);
            // Always true, since GridPageSetup stores the settings whether the dialog was
            // confirmed or cancelled.
            return true;
        };
        commands.print = print;
    }
    grid.output().printPreview(true, commands);
}
