/*
 * Resets a data grid for a new table: it removes every column, adds the row-number column and
 * registers that column's heading record. It then styles the caption bar with the programme title
 * and the split caption with the finder's title. ValueColumnFormat turns a dictionary decimals
 * value into the number format of a value column.
 */
#include "core/InitGridColumns.h"

#include "core/DisplayPrefs.h"
#include "core/ErrorBox.h"
#include "core/FinderCriteria.h"
#include "core/HashMod.h"
#include "core/HeadCols.h"
#include "core/Settings.h"
#include "core/Shell.h"
#include "core/Tarvo2002.h"
#include "platform/base/AppError.h"
#include "platform/fs/Paths.h"
#include "platform/ui/grid/DataGrid.h"

namespace {

// The grid font size of the main window; the setting's default before one is loaded.
int mainFontSize() {
    const Shell* main = shell();
    bool ok = false;
    // FontSize is text. A missing shell, non-numeric text or a size of 0 or less all fall back to
    // the setting's default.
    const int size = main ? main->FontSize().toInt(&ok) : 0;
    return ok && size > 0
               ? size
               : settingDefault(QStringLiteral("Settings"), QStringLiteral("FontSize")).toInt();
}

}  // namespace

QString ValueColumnFormat(const QString& decimals) {
    if (decimals == QLatin1String("0")) {
        return QStringLiteral("#,##0");
    }
    bool whole = false;
    const int n = decimals.toInt(&whole);
    // toInt ignores surrounding blanks and accepts a leading '+', so " 3" gives "#,##0.000", while
    // "+3" is refused here and gets ten decimals. " 0" fails the exact "0" test and gives 0, which
    // is out of range, so it also gets ten decimals.
    if (whole && n >= 1 && n <= 10 && !decimals.trimmed().startsWith(QLatin1Char('+'))) {
        // For example, "2" gives "#,##0." followed by "00".
        return QStringLiteral("#,##0.") + QString(n, QLatin1Char('0'));
    }
    return QStringLiteral("#,##0.0000000000");
}

void InitGridColumns(ui::DataGrid& grid, long rowCount, const QString& programKey,
                     const QString& gridTitle) {
    try {
        // Removing column 0 until none remain clears the grid whatever its previous layout.
        while (grid.columnCount() > 0) {
            grid.removeColumn(0);
        }
        ui::GridColumn& rowNumbers = grid.addColumn(0);
        rowNumbers.setCaption(QStringLiteral("Row #"));
        rowNumbers.setWidth(700);
        // A hidden row-number column still exists, so later columns always start at index 1.
        rowNumbers.setVisible(displayPrefs().ShowRowFlag != 0);

        // AddHeadCol takes the name by non-const reference and may fill it, so a named local is
        // needed; a temporary cannot bind to QString&.
        QString rowsField = QStringLiteral("Rows");
        // This runs on every call; once "ROW #" is taken, later calls keep the earlier record and
        // register nothing.
        AddHeadCol(rowsField, QStringLiteral("R"), QStringLiteral("Rows_F"),
                   QStringLiteral("ROW #"), QStringLiteral("Row Number"), 11);

        // A table opened by path may have no catalogue row, hence no programme: no caption.
        grid.setCaption(lookups().gProgTitles.value(programKey));
        ui::CaptionStyle caption;
        // The caption is two points larger than the grid text, so font size 8 gives 10.
        caption.fontSize = mainFontSize() + 2;
        caption.bold = true;
        caption.foreground = Qt::white;
        caption.picture = fs::hostPath(folders().gAuxilDir + QStringLiteral("gradient_main.bmp"));
        grid.setCaptionStyle(caption);

        if (rowCount > kApproximateCountAbove) {
            grid.setApproximateCount(rowCount);
        }
        grid.setScrollBars(Qt::ScrollBarAsNeeded, Qt::ScrollBarAsNeeded);
        grid.tips().setCellTips(ui::CellTipMode::Floating);

        grid.setSplitCaption(gridTitle);
        ui::CaptionStyle split;
        split.fontSize = mainFontSize();
        split.picture = fs::hostPath(folders().gAuxilDir + QStringLiteral("gradient_sub.bmp"));
        grid.setSplitCaptionStyle(split);
    } catch (const AppError& error) {
        ShowError(error);
    }
}
