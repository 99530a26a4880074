// A report of 1,600,000 rows (TARVO02_BENCH_REPORT_ROWS) in the shape of the product report:
// grouped by area, a wrapping description and two figures, 55 rows a page. Timed from
// setReport until the rows are read, to the first page painted and to the last page placed,
// with the process's peak memory over that of before; then every page written to PDF.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include "BenchProgram.h"
#include "EventClock.h"
#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/JetSql.h"
#include "platform/report/ReportData.h"
#include "platform/report/ReportView.h"

namespace {

qint64 reportRows() {
    const qint64 rows = qEnvironmentVariableIntValue("TARVO02_BENCH_REPORT_ROWS");
    return rows > 0 ? rows : 1600000;
}

QString reportFile() {
    const QString path =
        QDir::temp().filePath(QStringLiteral("tarvo-report-view-bench-%1.db").arg(reportRows()));
    if (!QFile::exists(path)) {
        db::createDatabase(path);
        db::Connection cn;
        cn.open(QStringLiteral("Data Source=") + db::quoteConnectionValue(path));
        cn.execute(QStringLiteral(
            "CREATE TABLE R (GEOGRAPHY TEXT, code TEXT, Desc TEXT, fldData1 TEXT, fldData2 TEXT)"));
        cn.execute(QStringLiteral(
                       "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < "
                       "%1) INSERT INTO R SELECT 'County number ' || (i / 400), 'C' || (311000 + "
                       "i % 400), 'Product line ' || (i % 400) || ' of manufactured goods and "
                       "their parts', printf('%,d', i % 9000), printf('%,d', i * 7 % 900000) "
                       "FROM n")
                       .arg(reportRows() - 1));
    }
    return path;
}

report::ReportDesign design() {
    using report::Align;
    report::ReportDesign d;
    d.key = QStringLiteral("BENCH");
    d.title = QStringLiteral("Products by area");
    d.tables = {{QStringLiteral("R"), reportFile()}};
    d.detailTable = QStringLiteral("R");
    d.groupField = QStringLiteral("GEOGRAPHY");
    d.groupLine = QStringLiteral("{GEOGRAPHY}");
    d.columns = {{QStringLiteral("code"), QStringLiteral("Product line code"), 64, Align::Left},
                 {QStringLiteral("Desc"), QStringLiteral("Product line"), 250, Align::Left, true},
                 {QStringLiteral("fldData1"), QStringLiteral("Establishments"), 64, Align::Right},
                 {QStringLiteral("fldData2"), QStringLiteral("Sales ($1,000)"), 84, Align::Right}};
    return d;
}

// Starts the peak anew from the present size.
void waitFor(const std::function<bool()>& done) {
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

void BM_ReportOfManyRows(benchmark::State& state) {
    const report::ReportDesign d = design();
    double readMs = 0, firstPageMs = 0, allPagesMs = 0, pdfMs = 0, baseMb = 0, peakMb = 0,
           pdfPeakMb = 0, longestMs = 0;
    int pages = 0;
    qint64 rows = 0;
    for (auto _ : state) {
        // The reading alone, for the moment the rows are in.
        QElapsedTimer clock;
        clock.start();
        rows = report::ReadReport(d).rowCount();
        readMs = double(clock.nsecsElapsed()) / 1e6;

        baseMb = statusMb("VmRSS:");
        resetPeakResident();
        report::ReportView view;
        view.resize(1000, 1100);
        view.show();
        clock.restart();
        view.setReport(d);
        bool painted = false;
        waitFor([&] { return view.pageCount() > 0; });
        view.repaint();
        QCoreApplication::processEvents();
        painted = !view.pageText(0).isEmpty();
        firstPageMs = double(clock.nsecsElapsed()) / 1e6;
        EventClock::instance().reset();
        waitFor([&] { return view.isComplete(); });
        allPagesMs = double(clock.nsecsElapsed()) / 1e6;
        longestMs = EventClock::instance().longestMs();
        pages = view.pageCount();
        view.lastPage();
        if (!painted ||
            !view.pageText(pages - 1).contains(QStringLiteral("Page %1 of %1").arg(pages))) {
            state.SkipWithError("pages missing");
        }
        peakMb = statusMb("VmHWM:") - baseMb;

        resetPeakResident();
        const QString pdf = QDir::temp().filePath(QStringLiteral("tarvo-report-view-bench.pdf"));
        clock.restart();
        view.exportPdf(pdf);
        pdfMs = double(clock.nsecsElapsed()) / 1e6;
        pdfPeakMb = statusMb("VmHWM:") - baseMb;
        QFile::remove(pdf);
    }
    state.counters["rows"] = double(rows);
    state.counters["pages"] = pages;
    state.counters["read_ms"] = readMs;
    state.counters["first_page_ms"] = firstPageMs;
    state.counters["all_pages_ms"] = allPagesMs;
    state.counters["longest_event_ms"] = longestMs;
    state.counters["peak_mb"] = peakMb;
    state.counters["pdf_ms"] = pdfMs;
    state.counters["pdf_peak_mb"] = pdfPeakMb;
}
BENCHMARK(BM_ReportOfManyRows)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
