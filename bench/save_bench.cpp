// Save As figures of the save class alone (no window, no dialog): the raw records of the
// generated table (BenchTable.h) saved to a database file of ours, beside the sqlite3 program
// copying the same rows into a new file, and a grid saved as displayed; with the heap's growth
// while the rows are written (it stays flat when the save streams). The window's Save As, timed
// from the Enter that confirms its dialog, is in saveas_bench.cpp.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>

#include "BenchTable.h"
#include "export/nexasave.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/grid/DataGrid.h"
#include "platform/ui/grid/GridFakeSource.h"

namespace {

qint64 heapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return qint64(m.uordblks + m.hblkhd);
}

// Runs a save, returning its milliseconds and recording the heap's peak growth.
double timedSave(saveas::nexasave& save, qint64& peakGrowth) {
    const qint64 before = heapInUse();
    peakGrowth = 0;
    save.progress = [&](qint64, qint64) {
        peakGrowth = std::max(peakGrowth, heapInUse() - before);
    };
    QElapsedTimer t;
    t.start();
    save.Save();
    return double(t.nsecsElapsed()) / 1e6;
}

void BM_SaveRawRecords(benchmark::State& state) {
    const qint64 rows = state.range(0);
    const QString source = dataFile();
    QTemporaryDir dir(QDir::temp().filePath(QStringLiteral("tarvo-bench/save-XXXXXX")));
    const QString ours = dir.filePath(QStringLiteral("ours.mdb"));
    const QString theirs = dir.filePath(QStringLiteral("theirs.mdb"));
    db::Connection cn;
    cn.setCursorLocation(db::CursorLocation::Client);
    cn.setMode(db::ConnectMode::Read);
    cn.open(QStringLiteral("Data Source=") + db::quoteConnectionValue(source));
    double best = 1e300, bestCli = 1e300;
    qint64 peak = 0;
    for (auto _ : state) {
        for (int run = 0; run < 3; ++run) {
            db::Recordset rs;
            // A condition, not LIMIT: the grid's recordsets read one table under a condition.
            rs.open(QStringLiteral("select * from T where rowid <= %1").arg(rows), cn,
                    db::CursorType::Static);
            saveas::nexasave save;
            save.FileName = ours;
            save.DataFormat = 2;
            save.DataStyles = 2;
            save.rsGrid = &rs;
            qint64 growth = 0;
            best = std::min(best, timedSave(save, growth));
            peak = std::max(peak, growth);
            if (save.Cancel) {
                state.SkipWithError("the save failed");
                return;
            }
            QFile::remove(theirs);
            QElapsedTimer t;
            t.start();
            QProcess cli;
            cli.start(QStringLiteral("sqlite3"),
                      {source, QStringLiteral("attach '%1' as d; create table d.T as select * "
                                              "from T where rowid <= %2")
                                   .arg(theirs)
                                   .arg(rows)});
            if (!cli.waitForFinished(-1) || cli.exitCode() != 0) {
                state.SkipWithError("sqlite3 failed");
                return;
            }
            bestCli = std::min(bestCli, double(t.nsecsElapsed()) / 1e6);
        }
    }
    state.counters["ours_ms"] = best;
    state.counters["sqlite3_ms"] = bestCli;
    state.counters["ratio"] = best / bestCli;
    state.counters["heap_peak_MB"] = double(peak) / 1e6;
}
BENCHMARK(BM_SaveRawRecords)
    ->Arg(100000)
    ->Arg(2000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_SaveAsDisplayed(benchmark::State& state) {
    const qint64 rows = state.range(0);
    QStringList fields;
    for (int i = 0; i < 10; ++i) {
        fields << QStringLiteral("F%1").arg(i);
    }
    GridFakeSource source(fields, rows, [](qint64 id, int field) -> QVariant {
        return field % 2 ? QVariant(id * 10 + field) : QVariant(QStringLiteral("Text %1").arg(id));
    });
    ui::DataGrid grid;
    grid.setDataSource(&source);
    for (int c = 1; c < 10; c += 2) {
        grid.column(c).setNumberFormat(QStringLiteral("#,##0"));
    }
    QTemporaryDir dir(QDir::temp().filePath(QStringLiteral("tarvo-bench/save-XXXXXX")));
    double best = 1e300;
    qint64 peak = 0;
    for (auto _ : state) {
        saveas::nexasave save;
        save.FileName = dir.filePath(QStringLiteral("shown.mdb"));
        save.DataFormat = 2;
        save.DataStyles = 1;
        save.MainGrid = &grid;
        qint64 growth = 0;
        best = std::min(best, timedSave(save, growth));
        peak = std::max(peak, growth);
    }
    state.counters["ours_ms"] = best;
    state.counters["heap_peak_MB"] = double(peak) / 1e6;
}
BENCHMARK(BM_SaveAsDisplayed)
    ->Arg(100000)
    ->Arg(2000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
