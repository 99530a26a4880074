/*
 * Reads the display preferences and applies them to the grid and each of its columns, then
 * redraws. setLeftColumn(0) scrolls the grid back so a newly shown row-number column is in view. A
 * null recordset turns merging off for every column.
 */
#include "tablewin/GridPrefs.h"

#include "core/DisplayPrefs.h"
#include "platform/ui/grid/DataGrid.h"
#include "tablewin/GridColumnLoop.h"

void ApplyGridPrefs(ui::DataGrid& grid, db::Recordset* rows) {
    const DisplayPrefs& prefs = displayPrefs();
    grid.setAlternatingRows(prefs.GreenLineFlag != 0);
    grid.setGridLines(prefs.GridLineFlag != 0);
    grid.tips().setCellTips(prefs.ToolTipsFlag == 1 ? ui::CellTipMode::Floating
                                                    : ui::CellTipMode::None);
    if (ui::GridColumn* rowNumbers = grid.findColumn(QStringLiteral("ROW #"))) {
        rowNumbers->setVisible(prefs.ShowRowFlag == 1);
        if (prefs.ShowRowFlag == 1) {
            grid.setLeftColumn(0);
        }
    }
    for (int i = 0; i < grid.columnCount(); ++i) {
        ui::GridColumn& column = grid.column(i);
        column.setMerge(prefs.MergeColFlag != 0 && rows && MergesDuplicates(column, *rows));
        column.setVerticalCentre(true);
    }
    grid.redraw();
}
