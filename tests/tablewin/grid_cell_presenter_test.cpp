#include <gtest/gtest.h>

#include <QDir>
#include <thread>

#include "core/DisplayPrefs.h"
#include "platform/base/OffThread.h"
#include "platform/db/Recordset.h"
#include "platform/output/OutputTable.h"
#include "platform/ui/grid/DataGrid.h"
#include "platform/ui/grid/GridModel.h"
#include "support/GridWindowFixture.h"
#include "tablewin/ComputedColumn.h"

namespace {

// Rows compared per table: enough for every kind of cell, few enough for a quick suite.
constexpr qint64 kRows = 400;

class GridCellPresenterTest : public GridWindowFixture {
  protected:
    // The rows as outputs read them (straight from the recordset, on a thread of their own
    // while the window's thread runs its events), beside the texts the grid shows cell by cell
    // through its events.
    void expectSameTexts(frmGridView& window, const std::string& where) {
        ui::DataGrid& grid = *window.TDBGGridView();
        std::vector<QStringList> fast;
        ASSERT_TRUE(grid.events().textWalk) << where;
        std::unique_ptr<ui::GridTextWalk> walk =
            grid.events().textWalk(grid.output().visibleColumns());
        ASSERT_NE(walk, nullptr) << where;
        ASSERT_TRUE(walk->runsOffThread()) << where;
        const std::thread::id window = std::this_thread::get_id();
        bool offThread = true;
        runOffThread(
            [&] {
                walk->run([&](output::TextRow cells) {
                    offThread = offThread && std::this_thread::get_id() != window;
                    QStringList row;
                    for (const QByteArrayView cell : cells) {
                        row << QString::fromUtf8(cell);
                    }
                    fast.push_back(row);
                    return qint64(fast.size()) < kRows;
                });
            },
            {}, 25);
        EXPECT_TRUE(offThread) << where;
        const QList<int> columns = grid.output().visibleColumns();
        ASSERT_EQ(qint64(fast.size()), std::min(kRows, grid.rowCount())) << where;
        for (size_t r = 0; r < fast.size(); ++r) {
            for (qsizetype c = 0; c < columns.size(); ++c) {
                ASSERT_EQ(fast[r][c].toStdString(),
                          grid.output().displayText(qint64(r), columns[c]).toStdString())
                    << where << " row " << r << " column "
                    << grid.column(columns[c]).caption().toStdString();
            }
        }
    }
};

}  // namespace

// Every table of the sample disc in both styles: the texts an output reads on its fast road are
// the grid's own, values with flags, titles of codes and stubs, numbers in their formats; also
// in another order with a row number and a computed column added.
TEST_F(GridCellPresenterTest, OutputTextsAreTheGridsTexts) {
    const QDir data(QStringLiteral(TARVO02_BUILD_DIR "/disc/Data"));
    QStringList paths;
    for (const QString& folder : data.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        for (const QString& file : QDir(data.filePath(folder)).entryList({"*.mdb"})) {
            paths << m_disc.addDataFile(folder, file.chopped(4));
        }
    }
    start();
    for (const short format : {short(1), short(0)}) {
        displayPrefs().FormatFlag = format;
        for (const QString& path : paths) {
            frmGridView* window = open(path);
            ASSERT_NE(window, nullptr) << path.toStdString();
            expectSameTexts(*window, path.toStdString() + " format " + std::to_string(format));
            window->parentWidget()->close();
        }
    }
}

// A row number and a computed column added, the rows in another order: the row numbers count
// the new order, the computed cells come from the same row.
TEST_F(GridCellPresenterTest, RowNumbersAndComputedColumnsInAnotherOrder) {
    displayPrefs().FormatFlag = 1;
    frmGridView* window = openTable("Sector42", "VL0242A1");
    ASSERT_NE(window, nullptr);
    ui::DataGrid& grid = *window->TDBGGridView();
    ui::GridColumn& number = grid.addColumn(grid.columnCount());
    number.setCaption(QStringLiteral("Row #"));
    number.setVisible(true);
    ui::GridColumn& ratio = grid.addColumn(grid.columnCount());
    ratio.setCaption(QStringLiteral("Pay per head"));
    ratio.setNumberFormat(QStringLiteral("#,##0.00"));
    setComputedFormula(ratio, {QStringLiteral("PAYANN"), QStringLiteral("/"), QStringLiteral("EMP"),
                               QStringLiteral("1000")});
    ratio.setVisible(true);
    window->rsTable()->setSort(QStringLiteral("EMP DESC, GEO_ID"));
    window->rsClone()->setSort(QStringLiteral("EMP DESC, GEO_ID"));
    grid.rebind();
    expectSameTexts(*window, "sorted");
}
