#include <gtest/gtest.h>

#include <QAccessible>
#include <memory>

#include "platform/ui/grid/DataGrid.h"
#include "platform/ui/grid/GridFakeSource.h"
#include "platform/ui/grid/GridView.h"
#include "support/AccessibleEvents.h"

namespace {

// A grid of one column per field (CODE "C<id>", AMOUNT id * 2), the second captioned on two
// lines as a dictionary heading may be.
struct AccessRig {
    explicit AccessRig(qint64 rows, bool fetching = false)
        : source(std::make_unique<GridFakeSource>(
              QStringList{QStringLiteral("CODE"), QStringLiteral("AMOUNT")}, rows,
              [](qint64 id, int field) -> QVariant {
                  return field == 0 ? QVariant(QStringLiteral("C%1").arg(id)) : QVariant(id * 2);
              },
              fetching)) {
        grid.resize(700, 400);
        grid.setDataSource(source.get());
        grid.column(1).setCaption(QStringLiteral("Amount\r\nin dollars"));
        grid.column(1).setNumberFormat(QStringLiteral("#,##0"));
        grid.show();
    }
    std::unique_ptr<GridFakeSource> source;  // outlives the grid
    ui::DataGrid grid;
};

QAccessibleTableInterface* tableOf(ui::GridView& view) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&view);
    return iface ? iface->tableInterface() : nullptr;
}

QString heading(QAccessibleTableInterface& table, int column) {
    QAccessibleInterface* cell = table.cellAt(0, column);
    if (!cell || !cell->tableCellInterface()) {
        return QStringLiteral("<no cell>");
    }
    const QList<QAccessibleInterface*> headers = cell->tableCellInterface()->columnHeaderCells();
    return headers.size() == 1 ? headers[0]->text(QAccessible::Name) : QStringLiteral("<none>");
}

}  // namespace

// Two million rows: the table answers for any row on request, reading only what it is asked
// for, and its children count and index as a reader walks them.
TEST(AccessibleGrid, AHugeTableGivesItsCellsOnRequestWithoutWalkingItsRows) {
    AccessRig rig(2'000'000);
    ui::GridView& view = rig.grid.view();
    rig.source->valueReads = 0;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Table);
    QAccessibleTableInterface* table = iface->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 2'000'000);
    EXPECT_EQ(table->columnCount(), 2);
    EXPECT_EQ(heading(*table, 0), QStringLiteral("CODE"));
    EXPECT_EQ(heading(*table, 1), QStringLiteral("Amount in dollars"));
    EXPECT_EQ(table->columnDescription(1), QStringLiteral("Amount in dollars"));

    QAccessibleInterface* last = table->cellAt(1'999'999, 1);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->role(), QAccessible::Cell);
    EXPECT_EQ(last->text(QAccessible::Name), QStringLiteral("3,999,998"));
    EXPECT_EQ(table->cellAt(1'999'999, 0)->text(QAccessible::Name), QStringLiteral("C1999999"));
    EXPECT_EQ(table->cellAt(1'999'999, 1), last);  // the same interface while the rows stand
    EXPECT_EQ(last->tableCellInterface()->rowIndex(), 1'999'999);
    EXPECT_EQ(last->tableCellInterface()->columnIndex(), 1);
    EXPECT_EQ(last->parent(), iface);
    EXPECT_TRUE(last->state().offscreen);  // far below the rows on screen
    EXPECT_FALSE(table->cellAt(0, 0)->state().offscreen);

    // Children: the headings, then the cells row by row.
    EXPECT_EQ(iface->childCount(), 2 * (2'000'000 + 1));
    EXPECT_EQ(iface->child(1)->role(), QAccessible::ColumnHeader);
    EXPECT_EQ(iface->indexOfChild(last), 2 * 2'000'000 + 1);
    EXPECT_EQ(iface->child(2 * 2'000'000 + 1), last);
    EXPECT_EQ(iface->child(2 * 2'000'000 + 2), nullptr);
    EXPECT_EQ(table->cellAt(2'000'000, 0), nullptr);
    EXPECT_EQ(table->cellAt(0, 2), nullptr);

    EXPECT_LT(rig.source->valueReads, 50);
}

// Selection as the table reports it, from the view's selection model; a whole-table selection
// is counted without visiting its rows.
TEST(AccessibleGrid, SelectionIsReportedByRowsColumnsAndCells) {
    AccessRig rig(2'000'000);
    ui::GridView& view = rig.grid.view();
    QAccessibleTableInterface* table = tableOf(view);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->selectedCellCount(), 0);

    ASSERT_TRUE(table->selectRow(5));
    EXPECT_TRUE(view.selectionModel()->isRowSelected(5, {}));
    EXPECT_TRUE(table->isRowSelected(5));
    EXPECT_FALSE(table->isRowSelected(6));
    EXPECT_EQ(table->selectedRowCount(), 1);
    EXPECT_EQ(table->selectedRows(), (QList<int>{5}));
    EXPECT_EQ(table->selectedCellCount(), 2);
    EXPECT_TRUE(table->cellAt(5, 1)->tableCellInterface()->isSelected());
    EXPECT_TRUE(table->cellAt(5, 1)->state().selected);
    EXPECT_EQ(table->selectedColumnCount(), 0);
    ASSERT_TRUE(table->unselectRow(5));
    EXPECT_EQ(table->selectedRowCount(), 0);

    rig.source->valueReads = 0;
    view.selectAll();
    EXPECT_EQ(table->selectedRowCount(), 2'000'000);
    EXPECT_EQ(table->selectedColumns(), (QList<int>{0, 1}));
    EXPECT_TRUE(table->isColumnSelected(1));
    EXPECT_EQ(table->selectedCellCount(), 4'000'000);
    EXPECT_EQ(table->selectedCells().size(), 1000);  // handed out in a bounded list
    EXPECT_LT(rig.source->valueReads, 50);
}

// Each pane of a split grid is a table of its own columns; a hidden column is no column.
TEST(AccessibleGrid, EachPaneOfASplitGridIsATableOfItsOwnColumns) {
    AccessRig rig(300);
    ui::DataGrid& grid = rig.grid;
    ui::GridSplit& frozen = grid.insertSplit(0);
    frozen.setColumnVisible(0, true);
    frozen.setColumnVisible(1, false);
    grid.column(0).setVisible(false);  // the own pane, now the right one
    QAccessibleTableInterface* left = tableOf(frozen.view());
    QAccessibleTableInterface* right = tableOf(grid.view());
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    ASSERT_EQ(left->columnCount(), 1);
    ASSERT_EQ(right->columnCount(), 1);
    EXPECT_EQ(heading(*left, 0), QStringLiteral("CODE"));
    EXPECT_EQ(heading(*right, 0), QStringLiteral("Amount in dollars"));
    EXPECT_EQ(left->cellAt(7, 0)->text(QAccessible::Name), QStringLiteral("C7"));
    EXPECT_EQ(right->cellAt(7, 0)->text(QAccessible::Name), QStringLiteral("14"));
    EXPECT_EQ(left->rowCount(), 300);

    // A column moved in the heading moves in the table.
    grid.column(0).setVisible(true);
    grid.setDisplayPosition(1, 0);
    ASSERT_EQ(right->columnCount(), 2);
    EXPECT_EQ(heading(*right, 0), QStringLiteral("Amount in dollars"));
    EXPECT_EQ(right->cellAt(3, 1)->text(QAccessible::Name), QStringLiteral("C3"));
}

// Rows arriving tell the reader (rows inserted, placeholders filled); a re-bind drops the
// cells made so far, so none is left naming a row that moved.
TEST(AccessibleGrid, ArrivingRowsAreAnnouncedAndAReBindDropsTheCellsMade) {
    AccessRig rig(1000, true);
    AccessibleEvents events;
    if (!events.live()) {
        GTEST_SKIP() << "no accessibility bridge on this platform";
    }
    ui::DataGrid& grid = rig.grid;
    grid.setApproximateCount(1000);
    QAccessibleTableInterface* table = tableOf(grid.view());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 1000);  // the rows the grid knows of
    EXPECT_EQ(table->cellAt(10, 0)->text(QAccessible::Name), QString());  // not yet arrived

    events.clear();
    rig.source->deliver(400);
    const auto changes = events.ofType(QAccessible::TableModelChanged);
    EXPECT_FALSE(changes.empty());
    EXPECT_EQ(table->cellAt(10, 0)->text(QAccessible::Name), QStringLiteral("C10"));

    QAccessibleInterface* before = table->cellAt(10, 0);
    const QAccessible::Id id = QAccessible::uniqueId(before);
    rig.source->reverse();  // the source's rows reset
    EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr);
    QAccessibleInterface* after = table->cellAt(10, 0);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->text(QAccessible::Name), QStringLiteral("C989"));
}
