#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <memory>

#include "platform/base/AppError.h"
#include "platform/ui/grid/DataGrid.h"
#include "platform/ui/grid/GridFakeSource.h"
#include "platform/ui/grid/GridHeader.h"
#include "platform/ui/grid/GridView.h"
#include "support/ErrorOf.h"

namespace {

// Fields: CODE (text "C<id>"), SALES (id * 1000.5), FLAG ("p" on every fifth row).
std::unique_ptr<GridFakeSource> salesSource(qint64 rows, bool fetching = false) {
    return std::make_unique<GridFakeSource>(
        QStringList{QStringLiteral("CODE"), QStringLiteral("SALES"), QStringLiteral("FLAG")}, rows,
        [](qint64 id, int field) -> QVariant {
            switch (field) {
                case 0:
                    return QStringLiteral("C%1").arg(id);
                case 1:
                    return id * 1000.5;
                default:
                    return id % 5 == 0 ? QVariant(QStringLiteral("p")) : QVariant();
            }
        },
        fetching);
}

// Columns as a table window builds them: row number, code, raw value (hidden), value.
void buildColumns(ui::DataGrid& grid) {
    ui::GridColumn& rowNo = grid.addColumn(0);
    rowNo.setCaption(QStringLiteral("Row #"));
    ui::GridColumn& code = grid.addColumn(1);
    code.setCaption(QStringLiteral("Code"));
    code.setDataField(QStringLiteral("code"));
    code.setVisible(true);
    ui::GridColumn& raw = grid.addColumn(2);
    raw.setCaption(QStringLiteral("Salesish"));
    raw.setDataField(QStringLiteral("SALES"));
    ui::GridColumn& value = grid.addColumn(3);
    value.setCaption(QStringLiteral("Sales"));
    value.setNumberFormat(QStringLiteral("#,##0"));
    value.setAlignment(ui::GridAlignment::Right);
    value.setVisible(true);
    grid.events().unboundColumnFetch = [&grid](ui::Bookmark bookmark, int column, QVariant& out) {
        if (grid.column(column).caption() == QStringLiteral("Row #")) {
            out = grid.rowOfBookmark(bookmark) + 1;
        } else if (grid.column(column).caption() == QStringLiteral("Sales")) {
            out = grid.column(QStringLiteral("SALESISH")).cellValue(bookmark);
        }
    };
}

// A grid with those columns bound to a sales source; shown at a size when one is given.
struct Rig {
    explicit Rig(qint64 rows, QSize shown = {}) : source(salesSource(rows)) {
        buildColumns(grid);
        if (shown.isValid()) {
            grid.resize(shown);
        }
        grid.setDataSource(source.get());
        if (shown.isValid()) {
            grid.show();
        }
    }
    std::unique_ptr<GridFakeSource> source;  // outlives the grid
    ui::DataGrid grid;
};

TEST(DataGrid, ModelPassesTheModelTesterThroughArrivalsResetsAndColumnChanges) {
    ui::DataGrid grid;
    QAbstractItemModelTester tester(&grid.model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    auto source = salesSource(1000, true);
    buildColumns(grid);
    grid.setApproximateCount(600);
    grid.setDataSource(source.get());
    EXPECT_EQ(grid.rowCount(), 600);  // the approximate count sizes the grid while rows arrive
    source->deliver(250);
    EXPECT_EQ(grid.rowCount(), 600);
    EXPECT_EQ(grid.model().cellText(249, 1), "C249");
    EXPECT_EQ(grid.model().cellText(300, 1), "");  // not arrived yet
    source->deliver(500);
    EXPECT_EQ(grid.rowCount(), 750);
    source->deliver(1000);
    EXPECT_EQ(grid.rowCount(), 1000);
    source->reverse();
    EXPECT_EQ(grid.model().cellText(0, 1), "C999");
    grid.addColumn(2).setCaption(QStringLiteral("extra"));
    grid.removeColumn(2);
    grid.rebind();

    // A short fetch under a large approximate count gives back the rows it never filled.
    auto shortSource = salesSource(10, true);
    grid.setDataSource(shortSource.get());
    shortSource->deliver(10);
    EXPECT_EQ(grid.rowCount(), 10);
}

TEST(DataGrid, ColumnCollectionFindsByPositionAndByCaptionWithoutCase) {
    ui::DataGrid grid;
    buildColumns(grid);
    ui::GridColumn& added = grid.addColumn(1);
    added.setCaption(QStringLiteral("SALES"));  // same caption as a later column
    EXPECT_FALSE(added.isVisible());            // a new column starts hidden
    EXPECT_EQ(grid.columnCount(), 5);
    EXPECT_EQ(&grid.column(QStringLiteral("sales")), &added);  // first match
    EXPECT_EQ(grid.column(4).caption(), "Sales");
    EXPECT_EQ(grid.column(4).index(), 4);
    grid.removeColumn(1);
    EXPECT_EQ(grid.column(QStringLiteral("SaLeS")).index(), 3);
    EXPECT_EQ(errorOf([&] { grid.column(9); }), err::SubscriptOutOfRange);
    EXPECT_EQ(errorOf([&] { grid.column(QStringLiteral("nothing")); }), err::InvalidArgument);
    EXPECT_EQ(grid.findColumn(QStringLiteral("nothing")), nullptr);
    EXPECT_EQ(errorOf([&] { grid.removeColumn(-1); }), err::SubscriptOutOfRange);
}

TEST(DataGrid, BindingWithoutColumnsMakesOnePerFieldAndReBindKeepsColumnsBuiltInCode) {
    ui::DataGrid grid;
    auto first = salesSource(3);
    grid.setDataSource(first.get());
    ASSERT_EQ(grid.columnCount(), 3);
    EXPECT_EQ(grid.column(1).dataField(), "SALES");
    EXPECT_EQ(grid.model().cellText(2, 0), "C2");

    while (grid.columnCount() > 0) {
        grid.removeColumn(0);
    }
    buildColumns(grid);
    auto reopened = salesSource(5);  // the table opened anew, e.g. with a new condition
    grid.setDataSource(reopened.get());
    EXPECT_EQ(grid.columnCount(), 4);
    EXPECT_EQ(grid.rowCount(), 5);
    EXPECT_EQ(grid.model().cellText(4, 3), "4,002");
    EXPECT_EQ(grid.model().cellText(4, 0), "5");
}

TEST(DataGrid, CellTextsRunThroughValueItemsFormatsAndTheFormatTextEvent) {
    Rig rig(20);
    ui::DataGrid& grid = rig.grid;
    ui::GridColumn& stub = grid.addColumn(4);
    stub.setCaption(QStringLiteral("Code title"));
    stub.setDataField(QStringLiteral("CODE"));
    stub.addValueItem(QStringLiteral("C1"), QStringLiteral("First"));
    stub.addValueItem(QStringLiteral("C1"), QStringLiteral("Shadowed"));
    EXPECT_EQ(grid.model().cellText(1, 4), "C1");  // translation off
    stub.setTranslate(true);
    EXPECT_EQ(grid.model().cellText(1, 4), "First");
    EXPECT_EQ(grid.model().cellText(2, 4), "C2");  // no item: the code itself

    ui::GridColumn& titled = grid.addColumn(5);
    titled.setDataField(QStringLiteral("CODE"));
    titled.setNumberFormat(ui::GridColumn::FormatTextEvent);
    grid.events().formatText = [](int, QString& value, ui::Bookmark) {
        if (value == QStringLiteral("C3")) {
            value = QStringLiteral("Third");
        }
    };
    EXPECT_EQ(grid.model().cellText(3, 5), "Third");
    EXPECT_EQ(grid.model().cellText(4, 5), "C4");

    // Value and text by bookmark: the stored code under the shown title.
    const ui::Bookmark third = grid.bookmark(3);
    EXPECT_EQ(titled.cellText(third), "Third");
    EXPECT_EQ(titled.cellValue(third).toString(), "C3");
    EXPECT_EQ(grid.column(3).cellText(third), "3,002");  // 3001.5 rounds up
    EXPECT_EQ(grid.column(3).cellText(ui::NoBookmark), "");

    // An event that throws leaves its cell empty instead of ending the paint.
    grid.events().unboundColumnFetch = [](ui::Bookmark, int, QVariant&) {
        throw AppError(err::ItemNotFound);
    };
    grid.redraw();
    EXPECT_EQ(grid.model().cellText(3, 3), "");
}

TEST(DataGrid, BookmarksFollowTheirRowsAcrossReBindsAndReorders) {
    Rig rig(100);
    ui::DataGrid& grid = rig.grid;
    auto& source = rig.source;
    const ui::Bookmark mark = grid.bookmark(10);
    grid.rebind();
    EXPECT_EQ(grid.rowOfBookmark(mark), 10);
    source->reverse();  // a sort: every position changes
    EXPECT_EQ(grid.rowOfBookmark(mark), 89);
    EXPECT_EQ(grid.column(1).cellText(mark), "C10");
    EXPECT_EQ(grid.model().cellText(89, 0), "90");  // row numbers follow the new order
}

TEST(DataGrid, CurrentRowStaysInStepWithTheSourceBothWays) {
    Rig rig(50);
    ui::DataGrid& grid = rig.grid;
    auto& source = rig.source;
    int changes = 0;
    QObject::connect(&grid, &ui::DataGrid::rowColChanged, [&] { ++changes; });
    grid.setCurrentRow(7);
    EXPECT_EQ(source->currentRow(), 7);
    source->setCurrentRow(42);
    EXPECT_EQ(grid.currentRow(), 42);
    EXPECT_GE(changes, 2);
}

// Ctrl+End under an approximate count lands on a row still to come: the source's current row
// follows once that row arrives, and the grid says so again.
TEST(DataGrid, ACurrentRowAheadOfTheFetchReachesTheSourceWhenItArrives) {
    auto source = salesSource(1000, true);
    ui::DataGrid grid;
    buildColumns(grid);
    grid.setApproximateCount(1000);
    grid.setDataSource(source.get());
    source->deliver(16);
    source->setCurrentRow(15);
    int changes = 0;
    QObject::connect(&grid, &ui::DataGrid::rowColChanged, [&] { ++changes; });
    grid.setCurrentRow(999);
    EXPECT_EQ(grid.currentRow(), 999);
    source->deliver(500);
    EXPECT_EQ(source->currentRow(), 15);
    changes = 0;
    source->deliver(500);
    EXPECT_EQ(source->currentRow(), 999);
    EXPECT_EQ(grid.currentRow(), 999);
    EXPECT_EQ(changes, 1);
}

TEST(DataGrid, BindingAnotherSourceCancelsTheFetchStillRunning) {
    ui::DataGrid grid;
    auto first = salesSource(1000, true);
    grid.setDataSource(first.get());
    first->deliver(100);
    EXPECT_EQ(grid.rowCount(), 100);
    auto second = salesSource(5, true);
    grid.setDataSource(second.get());
    EXPECT_TRUE(first->wasCancelled());
    first->deliver(100);  // late rows of the old query change nothing
    EXPECT_EQ(grid.rowCount(), 0);
    second->deliver(5);
    EXPECT_EQ(grid.rowCount(), 5);
}

TEST(DataGrid, ASourceReleasedBeforeTheGridLeavesAnEmptyGrid) {
    ui::DataGrid grid;
    buildColumns(grid);
    grid.resize(400, 300);
    grid.show();
    {
        auto source = salesSource(10);
        grid.setDataSource(source.get());
        grid.grab();
    }
    EXPECT_EQ(grid.rowCount(), 0);
    EXPECT_EQ(grid.dataSource(), nullptr);
    grid.grab();
}

TEST(DataGrid, PaintsAScreenOfAHugeTableWithoutReadingItsRows) {
    Rig rig(2'000'000, QSize(800, 600));
    ui::DataGrid& grid = rig.grid;
    auto& source = rig.source;
    grid.view().scrollToBottom();
    grid.grab();
    EXPECT_GT(source->valueReads, 0);
    EXPECT_LT(source->valueReads, 5000);
    EXPECT_EQ(grid.model().cellText(1'999'999, 1), "C1999999");
}

TEST(DataGrid, HitTestsGiveRowsBookmarksAndColumnsOrMinusOneOutside) {
    Rig rig(5, QSize(600, 400));
    ui::DataGrid& grid = rig.grid;
    auto& source = rig.source;
    ui::GridView& view = grid.view();
    const QPoint origin = view.viewport()->mapTo(&grid, QPoint(0, 0));
    const int secondRowY = origin.y() + view.rowViewportPosition(1) + 2;
    const int codeX = origin.x() + view.columnViewportPosition(1) + 2;
    EXPECT_EQ(grid.rowContaining(secondRowY), 1);
    EXPECT_EQ(grid.bookmark(grid.rowContaining(secondRowY)), source->bookmark(1));
    EXPECT_EQ(grid.columnContaining(codeX), 1);
    EXPECT_EQ(grid.rowContaining(origin.y() - 2), -1);  // the heading
    EXPECT_EQ(grid.rowContaining(origin.y() + view.rowViewportPosition(4) + 40), -1);
    EXPECT_EQ(grid.columnContaining(origin.x() + 590), -1);  // right of the last column
}

TEST(DataGrid, RecordSelectorsSelectRowsAndACellClickSelectsNone) {
    Rig rig(10, QSize(600, 400));
    ui::DataGrid& grid = rig.grid;
    auto& source = rig.source;
    ui::GridView& view = grid.view();
    QPoint pressedAt(-1, -1);
    QObject::connect(&grid, &ui::DataGrid::mouseButtonPressed,
                     [&](Qt::MouseButton, Qt::KeyboardModifiers, QPoint at) { pressedAt = at; });
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                      QPoint(view.columnViewportPosition(1) + 2, view.rowViewportPosition(4) + 2));
    // The event's position is the grid's own, as the hit tests take it.
    EXPECT_EQ(grid.rowContaining(pressedAt.y()), 4);
    EXPECT_EQ(grid.columnContaining(pressedAt.x()), 1);
    EXPECT_EQ(grid.selectedRows().count(), 0);
    EXPECT_EQ(grid.currentRow(), 4);
    EXPECT_EQ(source->currentRow(), 4);
    QWidget* selectors = view.recordSelectors();
    QTest::mouseClick(selectors, Qt::LeftButton, {}, QPoint(2, view.rowViewportPosition(2) + 8));
    QTest::mouseClick(selectors, Qt::LeftButton, Qt::ControlModifier,
                      QPoint(2, view.rowViewportPosition(6) + 8));
    EXPECT_EQ(grid.selectedRows().count(), 2);
    EXPECT_EQ(grid.selectedRows().bookmarks(),
              (QList<ui::Bookmark>{grid.bookmark(2), grid.bookmark(6)}));
    grid.selectedRows().clear();
    EXPECT_EQ(grid.selectedRows().count(), 0);

    // Cells dragged over from the first column to the last are a block of cells, not a row.
    const int last = grid.columnCount() - 1;
    view.selectionModel()->select(
        QItemSelection(grid.model().index(3, 0), grid.model().index(3, last)),
        QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(grid.selectedRows().count(), 0);
    QTest::mouseClick(selectors, Qt::LeftButton, {}, QPoint(2, view.rowViewportPosition(5) + 8));
    QTest::mouseClick(selectors, Qt::LeftButton, Qt::ControlModifier,
                      QPoint(2, view.rowViewportPosition(8) + 8));
    EXPECT_EQ(grid.selectedRows().bookmarks(),
              (QList<ui::Bookmark>{grid.bookmark(5), grid.bookmark(8)}));
    QTest::mouseClick(selectors, Qt::LeftButton, Qt::ControlModifier,
                      QPoint(2, view.rowViewportPosition(5) + 8));
    EXPECT_EQ(grid.selectedRows().bookmarks(), (QList<ui::Bookmark>{grid.bookmark(8)}));
    // A click on a cell ends the row selection.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                      QPoint(view.columnViewportPosition(1) + 2, view.rowViewportPosition(7) + 2));
    EXPECT_EQ(grid.selectedRows().count(), 0);
}

// The view keeps nothing per row, so rows far apart are reached by arithmetic alone: a
// selector range over the whole of a huge table, a drag over the selectors, and the keys.
TEST(DataGrid, SelectorsAndKeysReachEveryRowOfAHugeTable) {
    Rig rig(2'000'000, QSize(600, 400));
    ui::DataGrid& grid = rig.grid;
    ui::GridView& view = grid.view();
    QWidget* selectors = view.recordSelectors();
    QTest::mouseClick(selectors, Qt::LeftButton, {}, QPoint(2, view.rowViewportPosition(1) + 4));
    view.scrollToBottom();
    const int lastRow = 1'999'999;
    const auto onScreen = [&view](int row) {
        return view.rowAt(view.rowViewportPosition(row) + view.rowHeight() - 1) == row;
    };
    ASSERT_TRUE(onScreen(lastRow));
    QTest::mouseClick(selectors, Qt::LeftButton, Qt::ShiftModifier,
                      QPoint(2, view.rowViewportPosition(lastRow) + 4));
    EXPECT_EQ(grid.selectedRows().count(), 1'999'999);
    EXPECT_EQ(grid.currentRow(), lastRow);

    view.scrollToTop();
    QTest::mousePress(selectors, Qt::LeftButton, {}, QPoint(2, view.rowViewportPosition(2) + 4));
    QMouseEvent move(QEvent::MouseMove, QPointF(2, view.rowViewportPosition(4) + 4),
                     selectors->mapToGlobal(QPointF(2, view.rowViewportPosition(4) + 4)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(selectors, &move);
    QTest::mouseRelease(selectors, Qt::LeftButton, {}, QPoint(2, view.rowViewportPosition(4) + 4));
    EXPECT_EQ(grid.selectedRows().bookmarks(),
              (QList<ui::Bookmark>{grid.bookmark(2), grid.bookmark(3), grid.bookmark(4)}));

    view.setFocus();
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid.currentRow(), lastRow);
    EXPECT_TRUE(onScreen(lastRow));
    QTest::keyClick(&view, Qt::Key_PageUp);
    const int page = view.viewport()->height() / view.rowHeight();
    EXPECT_EQ(grid.currentRow(), lastRow - page);
    QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(grid.currentRow(), 0);
    EXPECT_EQ(view.topRow(), 0);
}

TEST(DataGrid, CellStylesAndTipsComeFromTheirEvents) {
    Rig rig(10);
    ui::DataGrid& grid = rig.grid;
    grid.column(1).setFetchStyle(true);
    grid.events().fetchCellStyle = [&grid](ui::Bookmark bookmark, int column,
                                           ui::CellStyle& style) {
        // Reads its own and the next column's texts, as the table windows do.
        if (grid.column(column + 2).cellText(bookmark).startsWith(u'2')) {
            style.foreground = Qt::blue;
            style.bold = true;
        }
    };
    const QModelIndex styled = grid.model().index(2, 1);
    EXPECT_EQ(styled.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
    EXPECT_TRUE(styled.data(Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(grid.model().index(1, 1).data(Qt::ForegroundRole).isValid());
    EXPECT_FALSE(grid.model().index(2, 3).data(Qt::ForegroundRole).isValid());  // not switched on

    grid.events().fetchCellTips = [&grid](int column, qint64 row, QString& tip) {
        if (row < 0) {
            tip = QStringLiteral("Long heading of ") + tip;
        } else if (grid.column(column).numberFormat().startsWith(QStringLiteral("#,##0"))) {
            tip.clear();
        }
    };
    EXPECT_EQ(grid.tips().cellTip(1, -1), "Long heading of Code");
    EXPECT_EQ(grid.tips().cellTip(1, 4), "C4");
    EXPECT_EQ(grid.tips().cellTip(3, 4), "");

    grid.events().fetchScrollTips = [&grid](int, ui::Bookmark bookmark, ui::ScrollTipBar bar,
                                            QString& tip, ui::CellStyle& style) {
        if (bar == ui::ScrollTipBar::Vertical) {
            tip = QStringLiteral("Record: %1 of 10").arg(grid.rowOfBookmark(bookmark) + 1);
            style.foreground = Qt::blue;
        }
    };
    ui::CellStyle tipStyle;
    EXPECT_EQ(grid.tips().scrollTip(ui::ScrollTipBar::Vertical, 9, &tipStyle), "Record: 10 of 10");
    EXPECT_EQ(tipStyle.foreground, QColor(Qt::blue));
}

TEST(DataGrid, ScrollTipsWhileDraggingNameWhereTheBoxGoes) {
    Rig rig(100, QSize(200, 200));
    ui::DataGrid& grid = rig.grid;
    for (int c = 0; c < grid.columnCount(); ++c) {
        grid.column(c).setVisible(true);
        grid.column(c).setWidth(3000);
    }
    QCoreApplication::processEvents();  // the scroll bars take up the new widths
    grid.tips().setScrollTips(true);
    int column = -1;
    qint64 row = -1;
    grid.events().fetchScrollTips = [&](int c, ui::Bookmark bookmark, ui::ScrollTipBar bar,
                                        QString& tip, ui::CellStyle&) {
        if (bar == ui::ScrollTipBar::Horizontal) {
            column = c;
        } else {
            row = grid.rowOfBookmark(bookmark);
        }
        tip = QStringLiteral("tip");
    };
    const auto drag = [](QScrollBar* bar, int to) {
        bar->setSliderDown(true);
        bar->setSliderPosition(to);
        bar->setSliderDown(false);
    };
    QScrollBar* across = grid.view().horizontalScrollBar();
    ASSERT_GT(across->maximum(), grid.view().horizontalHeader()->sectionPosition(2));
    drag(across, grid.view().horizontalHeader()->sectionPosition(2) + 1);
    EXPECT_EQ(column, 2);
    // The vertical box names the row at its place along the bar: the last row at the bottom.
    QScrollBar* down = grid.view().verticalScrollBar();
    drag(down, down->maximum());
    EXPECT_EQ(row, 99);
    drag(down, down->maximum() / 2);
    EXPECT_NEAR(row, 50, 1);
    drag(down, 0);
    EXPECT_EQ(row, 0);

    // A tip such as "Record: 378 of 420" stays on one line.
    grid.events().fetchScrollTips = [](int, ui::Bookmark, ui::ScrollTipBar, QString& tip,
                                       ui::CellStyle& style) {
        tip = QStringLiteral("Record: 378 of 420");
        style.foreground = Qt::blue;
    };
    drag(down, down->maximum());
    QWidget* label = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->inherits("QTipLabel") && w->isVisible()) {
            label = w;
        }
    }
    ASSERT_NE(label, nullptr);
    EXPECT_LT(label->height(), 2 * label->fontMetrics().lineSpacing());
}

TEST(DataGrid, AFrozenSplitKeepsItsOwnColumnsAndScrollsWithTheRows) {
    Rig rig(500, QSize(900, 400));
    ui::DataGrid& grid = rig.grid;
    grid.column(0).setVisible(true);
    // The browse view's way: hide all, show the chosen, then freeze two in a pane at the left.
    for (int c = 0; c < grid.columnCount(); ++c) {
        grid.column(c).setVisible(false);
    }
    grid.column(3).setVisible(true);
    ui::GridSplit& frozen = grid.insertSplit(0);
    ASSERT_EQ(grid.splitCount(), 2);
    frozen.setSize(2);
    frozen.setSizeMode(ui::SplitSizeMode::NumberOfColumns);
    grid.split(1).setSize(5);
    grid.split(1).setRecordSelectors(false);
    for (int c = 0; c < grid.columnCount(); ++c) {
        frozen.setColumnVisible(c, c == 0 || c == 1);
    }
    ui::GridView& left = frozen.view();
    ui::GridView& right = grid.split(1).view();
    EXPECT_EQ(&right, &grid.view());  // the grid's own pane, now the second
    EXPECT_FALSE(left.isColumnHidden(0));
    EXPECT_FALSE(left.isColumnHidden(1));
    EXPECT_TRUE(left.isColumnHidden(3));
    EXPECT_TRUE(right.isColumnHidden(0));
    EXPECT_FALSE(right.isColumnHidden(3));
    EXPECT_FALSE(grid.split(1).isColumnVisible(1));
    EXPECT_EQ(left.width(), left.columnWidth(0) + left.columnWidth(1) + left.recordSelectorWidth() +
                                2 * left.frameWidth());
    EXPECT_FALSE(right.recordSelectors()->isVisible());
    EXPECT_EQ(grid.output().visibleColumns(), (QList<int>{3}));  // prints and exports: the own pane

    right.verticalScrollBar()->setValue(200);
    EXPECT_EQ(left.verticalScrollBar()->value(), 200);
    grid.selectedRows().add(grid.bookmark(7));
    EXPECT_TRUE(left.selectionModel()->isRowSelected(7, {}));

    grid.setDisplayPosition(3, 0);
    grid.column(1).setVisible(true);
    EXPECT_EQ(grid.output().visibleColumns(),
              (QList<int>{3, 1}));  // printing follows the order shown

    grid.rebind();  // the choice and the order survive a re-bind
    EXPECT_EQ(grid.displayPosition(3), 0);
    EXPECT_EQ(grid.output().visibleColumns(), (QList<int>{3, 1}));
    EXPECT_FALSE(left.isColumnHidden(1));
    EXPECT_TRUE(left.isColumnHidden(3));
    grid.removeColumn(1);
    EXPECT_FALSE(frozen.isColumnVisible(1));  // the former column 2, never chosen here
    EXPECT_EQ(grid.output().visibleColumns(), (QList<int>{2}));
    EXPECT_EQ(errorOf([&] { grid.split(2); }), err::SubscriptOutOfRange);
}

TEST(DataGrid, WidthsSetInTwipsSurviveAPaneLayingOutTheirColumns) {
    Rig rig(20, QSize(900, 300));
    ui::DataGrid& grid = rig.grid;
    // Widths the table windows use, none a whole number of pixels at 96 dots to the inch.
    grid.column(0).setWidth(700);
    grid.column(0).setVisible(true);
    grid.column(3).setWidth(1250);
    ui::GridSplit& frozen = grid.insertSplit(0);
    frozen.setColumnVisible(3, false);
    frozen.setColumnVisible(3, true);
    EXPECT_EQ(grid.column(0).width(), 700);
    EXPECT_EQ(grid.column(3).width(), 1250);

    // A width the user drags stays the user's.
    grid.view().horizontalHeader()->resizeSection(3, 2 * grid.logicalDpiX());
    EXPECT_EQ(grid.column(3).width(), 2880);
}

// Headings wrap onto the lines they need and the heading row grows to the longest; a column of
// numbers is at least as wide as its widest text in the rows on screen, its twips width kept as
// the least, and a width the user drags is left alone.
TEST(DataGrid, HeadingsWrapAndNumberColumnsFitTheRowsShown) {
    Rig rig(2'000'000, QSize(900, 400));
    ui::DataGrid& grid = rig.grid;
    QHeaderView& header = *grid.view().horizontalHeader();
    const int oneLine = header.height();
    grid.column(1).setWidth(1000);
    grid.column(1).setCaption(QStringLiteral("Meaning of geographic type"));
    QCoreApplication::processEvents();
    EXPECT_GE(header.height(), oneLine + header.fontMetrics().lineSpacing());

    ui::GridColumn& sales = grid.column(3);
    sales.setWidth(700);
    grid.view().scrollToBottom();  // the widest values: 2,001,998,999 and so on
    grid.grab();
    QCoreApplication::processEvents();
    const qint64 last = grid.rowCount() - 1;
    const QString widest = grid.model().cellText(last, 3);
    EXPECT_GE(grid.view().columnWidth(3), grid.view().fontMetrics().horizontalAdvance(widest));
    // As the cells draw them: within the delegate's text margins, nothing elided.
    const int textMargin =
        grid.view().style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid.view()) + 1;
    for (int y = 0; grid.view().rowAt(y) >= 0 && y < grid.view().viewport()->height();
         y += grid.view().rowHeight()) {
        const QModelIndex cell = grid.model().index(grid.view().rowAt(y), 3);
        const QString text = grid.model().cellText(cell.row(), 3);
        EXPECT_EQ(grid.view().fontMetrics().elidedText(
                      text, Qt::ElideRight, grid.view().visualRect(cell).width() - 2 * textMargin),
                  text);
    }
    EXPECT_EQ(sales.width(), 700);
    EXPECT_LT(rig.source->valueReads, 5000);

    grid.view().horizontalHeader()->resizeSection(3, 20);  // the user narrows it
    const int narrowed = grid.view().columnWidth(3);
    grid.grab();
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.view().columnWidth(3), narrowed);
    EXPECT_LT(narrowed, grid.view().fontMetrics().horizontalAdvance(widest));
}

// A heading breaks between its words only: each column is at least as wide as its heading's
// widest word, in the heading font, also after a drag of its edge narrower; and the heading row
// is as tall as the longest heading wrapped at its column's width, a third line included.
TEST(DataGrid, HeadingsBreakBetweenWordsAndTheRowHoldsTheLongest) {
    Rig rig(20, QSize(900, 400));
    ui::DataGrid& grid = rig.grid;
    grid.column(1).setWidth(300);
    grid.column(1).setCaption(QStringLiteral("Sales per establishment Field"));
    grid.column(3).setWidth(1250);
    grid.column(3).setCaption(QStringLiteral("Sales, value of shipments, or revenue ($)"));
    QFont heading = grid.headingFont();
    heading.setPointSize(heading.pointSize() + 3);
    grid.setHeadingFont(heading);
    QCoreApplication::processEvents();

    QHeaderView& header = *grid.view().horizontalHeader();
    const int margin = header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    const QFontMetrics metrics(header.font());
    const auto check = [&](int column) {
        const QString caption = grid.column(column).caption();
        const int room = header.sectionSize(column) - 2 * margin;
        for (const QString& word : caption.split(QLatin1Char(' '))) {
            EXPECT_LE(metrics.horizontalAdvance(word), room) << word.toStdString();
        }
        const int flags = ui::GridHeader::captionFlags(metrics, caption, room);
        EXPECT_FALSE(flags & Qt::TextWrapAnywhere) << caption.toStdString();
        const int lines = metrics.boundingRect(QRect(0, 0, room, 1 << 20), flags, caption).height();
        EXPECT_GE(header.height(), lines + 2 * margin) << caption.toStdString();
    };
    check(1);
    check(3);
    EXPECT_EQ(grid.column(1).width(), 300);  // the twips set stay

    // The user drags the right edge of "Sales per establishment Field" far to the left.
    const int edge = header.sectionViewportPosition(1) + header.sectionSize(1) - 1;
    const int y = header.height() / 2;
    QTest::mousePress(header.viewport(), Qt::LeftButton, {}, QPoint(edge, y));
    QTest::mouseMove(header.viewport(), QPoint(edge - 60, y));
    QTest::mouseRelease(header.viewport(), Qt::LeftButton, {}, QPoint(edge - 60, y));
    check(1);
    const int least = header.sectionSize(1);
    const int right = header.sectionViewportPosition(1) + least - 1;
    QTest::mousePress(header.viewport(), Qt::LeftButton, {}, QPoint(right, y));
    QTest::mouseMove(header.viewport(), QPoint(right + 40, y));
    QTest::mouseRelease(header.viewport(), Qt::LeftButton, {}, QPoint(right + 40, y));
    EXPECT_EQ(header.sectionSize(1), least + 40);  // the drag reaches the heading
}

// Captions measured in one heading font are measured again in another: the heading row grows
// with the font, also where the column is wide enough for both and keeps its width.
TEST(DataGrid, HeadingRowFollowsItsFont) {
    Rig rig(20, QSize(900, 400));
    ui::DataGrid& grid = rig.grid;
    for (int c = 0; c < grid.columnCount(); ++c) {
        grid.column(c).setCaption(QStringLiteral("Sales"));
        grid.column(c).setWidth(5000);
    }
    grid.grab();
    QCoreApplication::processEvents();
    const int before = grid.view().headingHeightHint();
    const int width = grid.view().horizontalHeader()->sectionSize(1);
    ASSERT_GT(before, 0);
    QFont heading = grid.headingFont();
    heading.setPointSize(heading.pointSize() * 3);
    grid.setHeadingFont(heading);
    grid.grab();
    QCoreApplication::processEvents();
    const QHeaderView& header = *grid.view().horizontalHeader();
    ASSERT_EQ(header.sectionSize(1), width);
    const int margin = header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    EXPECT_GE(grid.view().headingHeightHint(), QFontMetrics(heading).height() + 2 * margin);
    EXPECT_GT(grid.view().headingHeightHint(), before);
}

// Hiding columns leaves the heading as tall as the captions still shown need, and no heading
// band at all when none is shown.
TEST(DataGrid, HeadingFollowsTheColumnsStillShown) {
    Rig rig(100, QSize(900, 400));
    ui::DataGrid& grid = rig.grid;
    grid.grab();
    QCoreApplication::processEvents();
    const int oneLine = grid.view().horizontalHeader()->height();
    ASSERT_GT(oneLine, 0);
    grid.column(1).setVisible(false);
    grid.grab();
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.view().horizontalHeader()->height(), oneLine);
    grid.column(3).setVisible(false);
    grid.grab();
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.view().headingHeightHint(), 0);
    EXPECT_EQ(grid.view().viewport()->geometry().top(), grid.view().frameWidth());
}

// A frozen pane whose headings take one line beside a pane whose headings take three, and
// whose narrow width needs a horizontal bar the other does not: both panes' headings are
// equally tall and every row stands level with itself, at the top and after Ctrl+End.
TEST(DataGrid, PanesSideBySideShareOneHeadingHeightAndRowPosition) {
    Rig rig(500, QSize(900, 400));
    ui::DataGrid& grid = rig.grid;
    for (int c = 0; c < grid.columnCount(); ++c) {
        grid.column(c).setVisible(c == 3);
    }
    grid.column(3).setCaption(QStringLiteral("Sales, value of shipments, or revenue ($1,000)"));
    grid.column(1).setWidth(3000);
    ui::GridSplit& frozen = grid.insertSplit(0);
    frozen.setSizeMode(ui::SplitSizeMode::Exact);
    frozen.setSize(1500);  // narrower than its column
    for (int c = 0; c < grid.columnCount(); ++c) {
        frozen.setColumnVisible(c, c == 1);
    }
    grid.split(1).setRecordSelectors(false);
    QCoreApplication::processEvents();
    ui::GridView& left = frozen.view();
    ui::GridView& right = grid.view();
    ASSERT_GT(right.horizontalHeader()->height(), 2 * left.fontMetrics().height());

    const auto level = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(left.horizontalHeader()->height(), right.horizontalHeader()->height());
        EXPECT_EQ(left.viewport()->mapTo(&grid, QPoint()).y(),
                  right.viewport()->mapTo(&grid, QPoint()).y());
        EXPECT_EQ(left.viewport()->height(), right.viewport()->height());
        for (int y = 0; y < right.viewport()->height(); y += right.rowHeight() / 2) {
            EXPECT_EQ(left.rowAt(y), right.rowAt(y)) << y;
        }
        const int top = right.rowAt(0);
        const QModelIndex a = grid.model().index(top + 3, 1);
        const QModelIndex b = grid.model().index(top + 3, 3);
        EXPECT_EQ(left.viewport()->mapTo(&grid, left.visualRect(a).topLeft()).y(),
                  right.viewport()->mapTo(&grid, right.visualRect(b).topLeft()).y());
    };
    level("at the top");
    right.setFocus();
    QTest::keyClick(&right, Qt::Key_End, Qt::ControlModifier);
    QCoreApplication::processEvents();
    ASSERT_GT(right.verticalScrollBar()->value(), 0);
    EXPECT_EQ(right.verticalScrollBar()->value(), right.verticalScrollBar()->maximum());
    EXPECT_EQ(left.verticalScrollBar()->value(), left.verticalScrollBar()->maximum());
    level("at the bottom");
}

TEST(DataGrid, ColumnLayoutReachesTheView) {
    Rig rig(3);
    ui::DataGrid& grid = rig.grid;
    ui::GridView& view = grid.view();
    EXPECT_TRUE(view.isColumnHidden(0));
    EXPECT_TRUE(view.isColumnHidden(2));
    grid.column(1).setWidth(2880);  // two inches
    EXPECT_EQ(view.columnWidth(1), 2 * grid.logicalDpiX());
    grid.column(0).setVisible(true);
    EXPECT_FALSE(view.isColumnHidden(0));
    grid.column(1).setAllowSizing(false);
    EXPECT_EQ(view.horizontalHeader()->sectionResizeMode(1), QHeaderView::Fixed);
    grid.column(1).setCaption(QStringLiteral("Two\r\nlines"));
    EXPECT_EQ(grid.model().headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Two\nlines");
    EXPECT_EQ(grid.output().visibleColumns(), (QList<int>{0, 1, 3}));

    grid.resize(150, 300);
    grid.show();
    QScrollBar* across = view.horizontalScrollBar();
    across->setValue(across->maximum());
    ASSERT_GT(across->value(), 0);
    grid.setLeftColumn(0);
    EXPECT_EQ(across->value(), 0);
}

}  // namespace
