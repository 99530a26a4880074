// A quick report built from the large table: the product builder over all of its rows (each
// row's area and industry looked up, two cells formatted, the row inserted into the report
// table, all in one transaction), beside the sqlite3 program running the builder's select and
// inserting its rows into a copy of the report table in one transaction, on the same disk.
// The table comes from the sample generator's large file (TARVO02_BENCH_ROWS rows, default
// 2,000,000), made once in the temporary folder and copied there into a table of the products
// file's name and shape. Then the same report built from the quick-reports dialog, alone and
// while a report view lays out the pages of another report.
#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <algorithm>
#include <vector>

#include "BenchProgram.h"
#include "EventClock.h"
#include "LargeReport.h"
#include "core/EmpSize.h"
#include "platform/report/ReportView.h"
#include "platform/ui/tree/OnDemandTree.h"
#include "platform/ui/tree/TreeNode.h"
#include "reports/ProductReport.h"
#include "reports/frmCRView92.h"
#include "reports/frmQuick.h"

namespace {

// The large table under the products file's name, with the products file's columns.
QString productsFile() {
    const QString folder =
        QDir::temp().filePath(QStringLiteral("tarvo-reports-bench-%1").arg(rowCount()));
    const QString path = folder + QStringLiteral("/VL0200SL1-table.mdb");
    if (!QFile::exists(path)) {
        QFile::rename(largeSampleTable(QStringLiteral("tarvo-reports-bench"), rowCount()), path);
        execSql(path,
                "create table VL0200SL1 as select GEO_ID, GEOTYPE, ST, NAICS2002, 'ALL' as PSCODE, "
                "ESTAB, ESTAB_F, PAYANN as RCPTOT, PAYANN_F as RCPTOT_F from VL0200B1; "
                "drop table VL0200B1; vacuum");
    }
    return path;
}

const char* const kSelect =
    "SELECT GEO_ID, NAICS2002, PSCODE, ESTAB AS fldData1, ESTAB_F AS flgData1, RCPTOT AS "
    "fldData2, RCPTOT_F AS flgData2 FROM VL0200SL1 WHERE PSCODE = 'ALL'";

// The program's state on a data drive holding the dictionary and the large table.
class Program {
  public:
    Program() {
        QDir().mkpath(root() + QStringLiteral("/Data/Sector00"));
        placeDataFile(productsFile(), root() + QStringLiteral("/Data/Sector00/VL0200SL1.mdb"));
        m_program.start();
        FillEmpSizeTable();
    }
    // A copy of the report database beside the program's, for the sqlite3 program.
    QString reportCopy() const {
        const QString copy = root() + QStringLiteral("/Auxil/QuickRptCopy.mdb");
        if (!QFile::exists(copy)) {
            QFile::copy(root() + QStringLiteral("/Auxil/QuickRpt.mdb"), copy);
        }
        return copy;
    }

  private:
    const QString& root() const { return m_program.root(); }

    BenchProgram m_program;
};

Program& program() {
    return SharedForRun<Program>();
}

double millisOf(const std::function<void()>& work) {
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e6;
}

double cliMillis(const QString& reportCopy) {
    const QString script =
        QStringLiteral(
            "ATTACH '%1' AS r; BEGIN; DELETE FROM r.IndProdRpt; INSERT INTO r.IndProdRpt "
            "(GEOGRAPHY, code, Desc, fldData1, fldData2) SELECT GEO_ID, NAICS2002, PSCODE, "
            "printf('%,d', fldData1) || coalesce(flgData1, ''), printf('%,d', fldData2) || "
            "coalesce(flgData2, '') FROM (%2); COMMIT;")
            .arg(reportCopy, QLatin1String(kSelect));
    QElapsedTimer t;
    t.start();
    QProcess cli;
    cli.setStandardOutputFile(QProcess::nullDevice());
    cli.start(QStringLiteral("sqlite3"), {productsFile(), script});
    if (!cli.waitForFinished(-1) || cli.exitCode() != 0) {
        return -1;
    }
    return double(t.nsecsElapsed()) / 1e6;
}

void BM_ProductReportFromLargeTable(benchmark::State& state) {
    Program& p = program();
    QuickReportRequest request;
    request.CRRptName = QStringLiteral("IndProdRpt");
    request.tableIndex = 2;  // no geography condition: every row of the table
    request.tableText = QStringLiteral("Table 3");
    request.nodeCode = QStringLiteral("ALL");
    request.nodeText = QStringLiteral("ALL");
    double best = 1e300, bestCli = 1e300;
    qint64 rows = 0;
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i) {
            best = std::min(best, millisOf([&] {
                                const QuickReportResult r = BuildProductReport(request, false);
                                rows = r.rows;
                            }));
            bestCli = std::min(bestCli, cliMillis(p.reportCopy()));
        }
    }
    state.counters["rows"] = double(rows);
    state.counters["ours_ms"] = best;
    state.counters["sqlite3_ms"] = bestCli;
    state.counters["ratio"] = best / bestCli;
}
BENCHMARK(BM_ProductReportFromLargeTable)->Unit(benchmark::kMillisecond)->Iterations(1);

// The quick-reports dialog set for the product report of every row of the large table: the
// wholesale topic, its first product line under the code of the table's rows, and a third
// table without a geography condition (the large table's areas are of a level that neither of
// the topic's two tables selects).
frmQuick& productDialog() {
    frmQuick& q = frmQuick::showWindow();
    q.cboTopics()->setCurrentIndex(6);
    q.cboTopics_Click();
    q.cmbTable()->addItem(QStringLiteral("Table 3"));
    q.cmbTable()->setCurrentIndex(2);
    ui::TreeNode* root = q.TreeList()->firstNode();
    root->setExpanded(true);
    ui::TreeNode* line = root->child(0);
    line->setCode(QStringLiteral("ALL"));
    q.TreeList()->setSelectedNode(line);
    q.TreeList_NodeClick(line);
    return q;
}

// Get Report clicked: milliseconds to the new report's viewer shown (-1 when none showed) and
// the longest event handed out meanwhile. The viewer is closed again.
struct GetReport {
    double ms = -1;
    double longestEventMs = 0;
};
GetReport getReport(frmQuick& q) {
    GetReport result;
    EventClock::instance().reset();
    QElapsedTimer t;
    t.start();
    q.cmdOK()->click();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    result.longestEventMs = EventClock::instance().longestMs();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* viewer = qobject_cast<frmCRView92*>(window); viewer && viewer->isVisible()) {
            result.ms = ms;
            viewer->close();
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result;
}

// The same product report built from the dialog alone, then while a report view places the
// pages of the large report (LargeReport.h, 1,600,000 rows): the build hands the events out
// now and then, and the view places pages on every turn of them. Alone and beside in turn,
// three times: the best of each, and the median of the three ratios.
void BM_QuickReportWhileAReportIsLaidOut(benchmark::State& state) {
    program();
    frmQuick& q = productDialog();
    const report::ReportDesign large = LargeReportDesign();
    double alone = 1e300, beside = 1e300, longest = 0;
    std::vector<double> ratios;
    int pagesPlaced = 0;
    bool viewDone = false;
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i) {
            const GetReport first = getReport(q);
            report::ReportView view;
            view.resize(1000, 1100);
            view.show();
            view.setReport(large);
            // The rows are in and the first pages placed; the rest are being placed.
            handOutEventsUntil([&] { return view.pageCount() > 0; });
            const int before = view.pageCount();
            const GetReport second = getReport(q);
            pagesPlaced = view.pageCount() - before;
            viewDone = viewDone || view.isComplete();
            if (first.ms < 0 || second.ms < 0) {
                state.SkipWithError("no report built");
            }
            ratios.push_back(second.ms / first.ms);
            alone = std::min(alone, first.ms);
            beside = std::min(beside, second.ms);
            longest = std::max({longest, first.longestEventMs, second.longestEventMs});
        }
    }
    q.close();
    state.counters["alone_ms"] = alone;
    state.counters["beside_ms"] = beside;
    state.counters["ratio"] = beside / alone;
    std::sort(ratios.begin(), ratios.end());
    state.counters["ratio_median"] = ratios[ratios.size() / 2];
    state.counters["pages_placed_meanwhile"] = pagesPlaced;
    state.counters["view_done_meanwhile"] = viewDone ? 1 : 0;
    state.counters["longest_event_ms"] = longest;
}
BENCHMARK(BM_QuickReportWhileAReportIsLaidOut)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
