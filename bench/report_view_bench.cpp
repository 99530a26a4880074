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
#include "LargeReport.h"
#include "platform/report/ReportView.h"

namespace {

void BM_ReportOfManyRows(benchmark::State& state) {
    const report::ReportDesign d = LargeReportDesign();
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
        handOutEventsUntil([&] { return view.pageCount() > 0; });
        view.repaint();
        QCoreApplication::processEvents();
        painted = !view.pageText(0).isEmpty();
        firstPageMs = double(clock.nsecsElapsed()) / 1e6;
        EventClock::instance().reset();
        handOutEventsUntil([&] { return view.isComplete(); });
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
