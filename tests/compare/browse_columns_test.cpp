#include <gtest/gtest.h>

#include "compare/BrowseColumns.h"
#include "platform/ui/grid/DataGrid.h"
#include "support/QStringPrinter.h"

namespace {

// A browse grid's columns by caption, all shown as a load leaves them.
void addColumns(ui::DataGrid& grid, const QStringList& captions) {
    for (const QString& caption : captions) {
        ui::GridColumn& column = grid.addColumn(grid.columnCount());
        column.setCaption(caption);
        column.setVisible(true);
        column.setAllowSizing(true);
    }
}

// Captions of the columns the grid's own pane shows, in display order.
QStringList shownInOrder(ui::DataGrid& grid) {
    QStringList shown;
    for (int position = 0; position < grid.columnCount(); ++position) {
        for (int i = 0; i < grid.columnCount(); ++i) {
            if (grid.displayPosition(i) == position && grid.column(i).isVisible()) {
                shown << grid.column(i).caption();
            }
        }
    }
    return shown;
}

}  // namespace

// The choice on a grid: shown columns in the chooser's order (an entry names every column of
// its caption, a line break read as a blank, and names nothing it does not find), the locked
// ones in a frozen pane exactly as wide as they are up to three, sharing 2 : 5 beyond.
TEST(BrowseColumns, ChoiceAndFrozenPane) {
    const QStringList captions{"Row #",
                               "Area",
                               "Industry",
                               "Sales",
                               "Firms",
                               "Sales",
                               "Code:\nNo Stub Column Header Name 6"};
    struct Case {
        const char* name;
        QStringList chosen;
        QStringList locked;
        QStringList shown;
        QStringList frozen;  // empty: no frozen pane
        int frozenSize;
        ui::SplitSizeMode frozenMode;
    };
    const QString stub = QStringLiteral("Code: No Stub Column Header Name 6");
    const Case cases[] = {
        {"nothing", {}, {}, {}, {}, 0, ui::SplitSizeMode::Scalable},
        {"order, duplicates, line break, unknown",
         {"Firms", stub, "Sales", "Computed"},
         {},
         {"Firms", "Code:\nNo Stub Column Header Name 6", "Sales", "Sales"},
         {},
         0,
         ui::SplitSizeMode::Scalable},
        {"one locked and ticked, one locked only",
         {"Area (Locked)", "Firms"},
         {"Area (Locked)", "Industry (Locked)"},
         {"Firms"},
         {"Area", "Industry"},
         2,
         ui::SplitSizeMode::NumberOfColumns},
        {"four locked",
         {"Firms"},
         {"Area (Locked)", "Industry (Locked)", "Sales (Locked)", "Firms (Locked)"},
         {"Firms"},
         {"Area", "Industry", "Sales", "Firms", "Sales"},
         2,
         ui::SplitSizeMode::Scalable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::DataGrid grid;
        addColumns(grid, captions);
        ApplyColumnChoice(grid, c.chosen, c.locked);
        EXPECT_EQ(shownInOrder(grid), c.shown);
        if (c.frozen.isEmpty()) {
            EXPECT_EQ(grid.splitCount(), 1);
            continue;
        }
        ASSERT_EQ(grid.splitCount(), 2);
        const ui::GridSplit& frozen = grid.split(0);
        QStringList inFrozen;
        for (int i = 0; i < grid.columnCount(); ++i) {
            if (frozen.isColumnVisible(i)) {
                inFrozen << grid.column(i).caption();
            }
        }
        EXPECT_EQ(inFrozen, c.frozen);
        EXPECT_EQ(frozen.size(), c.frozenSize);
        EXPECT_EQ(frozen.sizeMode(), c.frozenMode);
        EXPECT_EQ(grid.split(1).size(), 5);
        EXPECT_FALSE(grid.split(1).recordSelectors());
    }
}
