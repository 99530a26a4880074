/*
 * Binds a grid to a database recordset that is opened on a 3000-row table and fetched in the
 * background. The tests check that rows appear as the fetch runs and that columns and their
 * formats survive a re-query. They also check that bookmarks and the current row follow the
 * recordset through sorts and moves, that a closed or destroyed recordset shows no rows, and that
 * export reads every row. SetUp builds and opens the table for each test. settle is called before
 * counting rows.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QFile>
#include <memory>

#include "platform/db/DbFixture.h"
#include "platform/db/Recordset.h"
#include "platform/ui/grid/DataGrid.h"

namespace {

class GridOnRecordset : public ::testing::Test {
  protected:
    void SetUp() override {
        // Row id holds an id, a code of id % 7 as text, a name, id * 10.5 and an even flag; the
        // last row's fourth field is 3000 * 10.5 = 31,500.
        QList<QVariantList> rows;
        for (int id = 1; id <= Rows; ++id) {
            rows.append({id, QStringLiteral("%1").arg(id % 7), QStringLiteral("Name %1").arg(id),
                         id * 10.5, id % 2 == 0});
        }
        m_fixture.createTable(QStringLiteral("test.mdb"), rows);
        m_cn = m_fixture.open();
        open(QStringLiteral("select * from T"));
    }

    void open(const QString& query) {
        m_rs.open(query, m_cn, db::CursorType::Static, db::LockType::ReadOnly,
                  db::OpenOption::AsyncFetch);
    }

    // Lets the background fetch finish and its notices reach the grid.
    void settle() {
        m_rs.recordCount();
        QCoreApplication::processEvents();
    }

    static constexpr int Rows = 3000;
    dbtest::Fixture m_fixture;
    db::Connection m_cn;
    db::Recordset m_rs;
};

TEST_F(GridOnRecordset, ShowsRowsAsTheyArriveAndKeepsColumnsAcrossAReOpen) {
    ui::DataGrid grid;
    // The tester reports failures fatally, so any inconsistent model signal while rows arrive
    // stops the test at once.
    QAbstractItemModelTester tester(&grid.model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    grid.setDataSource(m_rs);
    ASSERT_EQ(grid.columnCount(), 5);  // one per field for a grid without columns
    // Only more than zero is required here, since the background fetch may still be running.
    EXPECT_GT(grid.rowCount(), 0);
    settle();
    EXPECT_EQ(grid.rowCount(), Rows);
    grid.column(3).setNumberFormat(QStringLiteral("#,##0.0"));
    EXPECT_EQ(grid.model().cellText(Rows - 1, 3), "31,500.0");

    open(QStringLiteral("select * from T where CODE = '3'"));  // the filter pane's re-query
    grid.setDataSource(m_rs);
    settle();
    EXPECT_EQ(grid.columnCount(), 5);
    // Binding again keeps the grid's columns, so the format set on column 3 before the re-query is
    // still there.
    EXPECT_EQ(grid.column(3).numberFormat(), "#,##0.0");
    // Ids whose value mod 7 is 3, from 3 to 2999: (2999 - 3) / 7 + 1 = 429 rows.
    EXPECT_EQ(grid.rowCount(), 429);  // ids 3, 10, ... 2999
    EXPECT_EQ(grid.model().cellText(0, 1), "3");
}

TEST_F(GridOnRecordset, BookmarksAndTheCurrentRowFollowTheRecordset) {
    ui::DataGrid grid;
    grid.setDataSource(m_rs);
    settle();
    // Row 9 holds id 10. After sorting by id descending, the same bookmark sits at row 3000 - 10 =
    // 2990, and row 0 holds id 3000.
    const ui::Bookmark mark = grid.bookmark(9);
    m_rs.setSort(QStringLiteral("ID DESC"));
    QCoreApplication::processEvents();
    settle();
    EXPECT_EQ(grid.rowOfBookmark(mark), Rows - 10);
    EXPECT_EQ(grid.column(2).cellText(mark), "Name 10");
    EXPECT_EQ(grid.model().cellText(0, 0), QString::number(Rows));

    grid.setCurrentRow(5);
    // Grid rows count from 0 and absolute positions from 1, so grid row 5 is position 6 and
    // position 42 is grid row 41.
    EXPECT_EQ(m_rs.absolutePosition(), 6);
    // Moves made by code bring the grid along without being asked.
    m_rs.setAbsolutePosition(42);
    EXPECT_EQ(grid.currentRow(), 41);
    m_rs.moveNext();
    EXPECT_EQ(grid.currentRow(), 42);
    ASSERT_TRUE(m_rs.find(QStringLiteral("ID = 3"), 0, db::SearchDirection::Forward));
    EXPECT_EQ(grid.currentRow(), m_rs.absolutePosition() - 1);
    m_rs.moveFirst();
    EXPECT_EQ(grid.currentRow(), 0);
}

TEST_F(GridOnRecordset, AClosedOrReleasedRecordsetShowsNoRows) {
    ui::DataGrid grid;
    auto released = std::make_unique<db::Recordset>();
    released->open(QStringLiteral("select * from T"), m_cn, db::CursorType::Static);
    grid.setDataSource(*released);
    ASSERT_EQ(grid.rowCount(), Rows);
    // Destroying the bound recordset must drop the grid's row count to 0.
    released.reset();
    EXPECT_EQ(grid.rowCount(), 0);

    grid.setDataSource(m_rs);
    settle();
    m_rs.close();
    EXPECT_EQ(grid.model().cellText(0, 0), "");  // nothing read from a closed recordset
    // A row of a closed recordset has no bookmark.
    EXPECT_EQ(grid.bookmark(0), ui::NoBookmark);
}

TEST_F(GridOnRecordset, ExportReadsEveryRowEvenWhileTheFetchRuns) {
    ui::DataGrid grid;
    grid.setDataSource(m_rs);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("all.htm"));
    // The export starts right after binding, without settle, yet the file must hold all 3000 rows
    // plus the heading.
    ASSERT_TRUE(grid.output().exportHtml(path, false));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    EXPECT_EQ(html.count(QStringLiteral("<tr>")), Rows + 1);
    EXPECT_TRUE(html.contains(QStringLiteral("<td>Name %1</td>").arg(Rows)));
}

}  // namespace
