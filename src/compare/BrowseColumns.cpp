#include "compare/BrowseColumns.h"

#include "platform/ui/grid/DataGrid.h"
#include "tablewin/frmSelCol.h"

namespace {

// Up to this many locked columns the frozen pane is exactly as wide as they are.
constexpr int kExactLockedColumns = 3;
// Otherwise the frozen and the scrolling pane share the width in this proportion.
constexpr int kFrozenShare = 2;
constexpr int kScrollingShare = 5;

}  // namespace

void ApplyColumnChoice(ui::DataGrid& grid, const QStringList& chosen, const QStringList& locked) {
    qsizetype lockedCount = 0;
    for (const QString& entry : locked) {
        lockedCount += entry.contains(QLatin1String("(Locked)")) ? 1 : 0;
    }
    for (int i = 0; i < grid.columnCount(); ++i) {
        grid.column(i).setVisible(false);
        grid.column(i).setAllowSizing(false);
    }
    // A locked entry carries its suffix, so it names no column of the scrolling pane.
    for (qsizetype j = 0; j < chosen.size(); ++j) {
        for (int i = 0; i < grid.columnCount(); ++i) {
            ui::GridColumn& column = grid.column(i);
            if (frmSelCol::EntryText(column.caption()) == chosen[j]) {
                column.setVisible(true);
                column.setAllowSizing(true);
                grid.setDisplayPosition(i, static_cast<int>(j));
            }
        }
    }
    if (locked.isEmpty()) {
        return;
    }
    if (grid.splitCount() == 1) {
        grid.insertSplit(0);
    }
    ui::GridSplit& frozen = grid.split(0);
    if (lockedCount <= kExactLockedColumns) {
        frozen.setSize(static_cast<int>(lockedCount));
        frozen.setSizeMode(ui::SplitSizeMode::NumberOfColumns);
    } else {
        frozen.setSize(kFrozenShare);
        frozen.setSizeMode(ui::SplitSizeMode::Scalable);
    }
    ui::GridSplit& scrolling = grid.split(1);
    scrolling.setSize(kScrollingShare);
    scrolling.setRecordSelectors(false);
    scrolling.setSizeMode(ui::SplitSizeMode::Scalable);
    for (int i = 0; i < grid.columnCount(); ++i) {
        const bool named = locked.contains(frmSelCol::EntryText(grid.column(i).caption()) +
                                           frmSelCol::LockedSuffix);
        frozen.setColumnVisible(i, named);
        frozen.setColumnAllowSizing(i, named);
    }
}
