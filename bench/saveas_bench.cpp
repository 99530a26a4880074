// Save As of the large table from its grid window (the real 2,000,000-row table of the sample
// generator, the default style as displayed, and the raw records), each format that holds that
// many rows and the HTML page and XML rowset, beside the sqlite3 program writing the same table:
// `-csv` into a file for the text, dBase and displayed saves, its own copy into a new database file
// for the raw .mdb. The save is timed from the call the dialog's Save makes until the file is in
// place; the sqlite3 program from its start, with its start alone measured apart. Also the resident
// memory's growth while the rows are written, and the longest gap of a 5 ms timer meanwhile (how
// long a click on a menu waits).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <vector>

#include "LargeTableProgram.h"
#include "browser/frmGridView.h"
#include "core/DisplayPrefs.h"
#include "export/HtmlXmlSave.h"
#include "export/SaveNames.h"
#include "export/nexasave.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ScriptedResponder.h"

namespace {

// The sample disc's ZIP code table: one area title per ZIP code.
const QString ZipTable = QStringLiteral("VL0200Z1");

// The large table and the ZIP table in their grid windows, every row fetched.
struct SaveWindows {
    LargeTableProgram program;
    frmGridView* large = nullptr;
    frmGridView* zip = nullptr;
    SaveWindows() {
        displayPrefs().FormatFlag = 1;
        large = program.open();
        large->rsTable()->recordCount();
        zip = program.openSample(ZipTable);
        zip->rsTable()->recordCount();
    }
};

SaveWindows& saveWindows() {
    return SharedForRun<SaveWindows>();
}

// Each save and its sqlite3 beside it are run this many times, one after the other.
constexpr int Runs = 5;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double runSqlite(const QStringList& arguments, const QString& outputFile = QString()) {
    QElapsedTimer t;
    t.start();
    QProcess cli;
    if (!outputFile.isEmpty()) {
        cli.setStandardOutputFile(outputFile);
    }
    cli.start(QStringLiteral("sqlite3"), arguments);
    cli.waitForFinished(-1);
    return double(t.nsecsElapsed()) / 1e6;
}

// One save of the window's table to `file`: through the save class, or the HTML (the grid as
// displayed) and XML (the recordset) saves; false when it failed.
bool saveOnce(frmGridView* window, const char* extension, int style, const QString& file,
              const std::function<void(qint64, qint64)>& progress) {
    const QLatin1String ext(extension);
    if (ext == QLatin1String("htm") || ext == QLatin1String("xml")) {
        ui::ScriptedResponder answers;  // "Finished Saving!"
        answers.expectMsgBox(ui::Answer::OK);
        output::OutputOptions options;
        options.progress = [&](qint64 done, qint64 total) {
            QCoreApplication::processEvents();
            progress(done, total);
        };
        const output::OutputResult result =
            ext == QLatin1String("htm")
                ? saveas::SaveGridHtml(*window->TDBGGridView(), file, options)
                : saveas::SaveGridXml(*window->rsTable(), file, options);
        return result.written();
    }
    saveas::nexasave save;
    save.DataStyles = style;
    save.DataFormat = saveas::formatOfExtension(QString(ext).toUpper());
    save.MainGrid = window->TDBGGridView();
    save.rsGrid = window->rsTable();
    save.FileName = file;
    save.progress = progress;
    save.Save();
    return !save.Cancel;
}

// style 1 as displayed, 2 raw; format by extension.
void saveTable(benchmark::State& state, const QString& table, const char* extension, int style) {
    SaveWindows& w = saveWindows();
    frmGridView* window = table == ZipTable ? w.zip : w.large;
    QDir::temp().mkpath(QStringLiteral("tarvo-bench"));
    QTemporaryDir dir(QDir::temp().filePath(QStringLiteral("tarvo-bench/saveas-XXXXXX")));
    const QString source = w.program.hostFile(table);
    const QString ours = dir.filePath(QStringLiteral("saved.") + QLatin1String(extension));
    const QString theirs = dir.filePath(QStringLiteral("theirs.") + QLatin1String(extension));
    std::vector<double> times, cliTimes;
    double bestStart = 1e300, longestGap = 0, longestGapEnd = 0;
    double growth = 0;
    for (auto _ : state) {
        for (int run = 0; run < Runs; ++run) {
            QFile::remove(ours);
            const auto progress = [](qint64, qint64) {};
            // The window is on screen before its Save As is chosen.
            QCoreApplication::processEvents();
            const ResidentGrowth growthOfSave;
            QElapsedTimer gap;
            QElapsedTimer t;
            double gapMs = 0, gapEnd = 0;
            QTimer tick;
            tick.setInterval(5);
            QObject::connect(&tick, &QTimer::timeout, [&] {
                const double ms = double(gap.nsecsElapsed()) / 1e6;
                if (ms > gapMs) {
                    gapMs = ms;
                    gapEnd = double(t.nsecsElapsed()) / 1e6;
                }
                gap.restart();
            });
            tick.start();
            gap.start();
            t.start();
            const bool saved = saveOnce(window, extension, style, ours, progress);
            const double ms = double(t.nsecsElapsed()) / 1e6;
            tick.stop();
            // A gap still open when the save returned.
            if (double(gap.nsecsElapsed()) / 1e6 > gapMs) {
                gapMs = double(gap.nsecsElapsed()) / 1e6;
                gapEnd = ms;
            }
            if (!saved) {
                state.SkipWithError("the save failed");
                return;
            }
            times.push_back(ms);
            growth = std::max(growth, growthOfSave.mb());
            if (gapMs > longestGap) {
                longestGap = gapMs;
                longestGapEnd = gapEnd;
            }

            QFile::remove(theirs);
            if (style == 2 && QLatin1String(extension) == QLatin1String("mdb")) {
                cliTimes.push_back(runSqlite(
                    {source,
                     QStringLiteral("attach '%1' as d; create table d.T as select * from %2")
                         .arg(theirs, table)}));
            } else {
                cliTimes.push_back(runSqlite({QStringLiteral("-readonly"), QStringLiteral("-csv"),
                                              source, QStringLiteral("select * from ") + table},
                                             theirs));
            }
            bestStart = std::min(
                bestStart, runSqlite({QStringLiteral(":memory:"), QStringLiteral("select 1")}));
        }
    }
    const double best = *std::min_element(times.begin(), times.end());
    const double bestCli = *std::min_element(cliTimes.begin(), cliTimes.end());
    state.counters["ours_ms"] = best;
    state.counters["ours_median_ms"] = median(times);
    state.counters["sqlite3_ms"] = bestCli;
    state.counters["sqlite3_median_ms"] = median(cliTimes);
    state.counters["sqlite3_start_ms"] = bestStart;
    state.counters["ratio"] = best / bestCli;
    state.counters["ratio_median"] = median(times) / median(cliTimes);
    state.counters["ratio_less_start"] = best / (bestCli - bestStart);
    state.counters["rss_growth_MB"] = growth;
    state.counters["longest_gap_ms"] = longestGap;
    // Where the longest gap ended, from the start of the save (the save's length is ours_ms).
    state.counters["gap_end_ms"] = longestGapEnd;
    state.counters["file_MB"] = double(QFile(ours).size()) / 1e6;
}

// The saves measured, in the order they run (VL0200B1 is the large table); bench/README.md quotes
// these names.
struct SaveCase {
    const char* name;
    const char* table;
    const char* extension;
    int style;
};

[[maybe_unused]] const bool registered = [] {
    static constexpr SaveCase cases[] = {
        {"BM_SaveZipShownTxt", "VL0200Z1", "txt", 1},
        {"BM_SaveZipShownMdb", "VL0200Z1", "mdb", 1},
        {"BM_SaveZipShownDbf", "VL0200Z1", "dbf", 1},
        {"BM_SaveZipHtm", "VL0200Z1", "htm", 1},
        {"BM_SaveZipXml", "VL0200Z1", "xml", 2},
        {"BM_SaveLargeShownTxt", "VL0200B1", "txt", 1},
        {"BM_SaveLargeShownMdb", "VL0200B1", "mdb", 1},
        {"BM_SaveLargeShownDbf", "VL0200B1", "dbf", 1},
        {"BM_SaveLargeRawTxt", "VL0200B1", "txt", 2},
        {"BM_SaveLargeRawDbf", "VL0200B1", "dbf", 2},
        {"BM_SaveLargeRawMdb", "VL0200B1", "mdb", 2},
        {"BM_SaveLargeHtm", "VL0200B1", "htm", 1},
        {"BM_SaveLargeXml", "VL0200B1", "xml", 2},
    };
    for (const SaveCase& c : cases) {
        benchmark::RegisterBenchmark(c.name,
                                     [c](benchmark::State& s) {
                                         saveTable(s, QString::fromLatin1(c.table), c.extension,
                                                   c.style);
                                     })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
    return true;
}();

}  // namespace
