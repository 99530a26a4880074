// Text export of a 1,000,000-row table's raw records beside the sqlite3 program writing the same
// rows as CSV to the same disk (best of three each, run in turn), with the heap's growth while
// rows are written; and the as-displayed text save of the same rows through a grid, for
// comparison. TARVO02_BENCH_ROWS changes the row count.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>

#include "platform/convert/Export.h"
#include "platform/convert/Variable.h"
#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/RecordsetRowWalk.h"
#include "platform/ui/grid/DataGrid.h"
#include "platform/ui/grid/GridRowWalk.h"

namespace {

// Read on every call; unset or empty gives 1,000,000, and text that is not a number gives 0
// through toLongLong. The value also names the cached file, so each row count gets a file of its
// own.
qint64 exportRows() {
    const QByteArray env = qgetenv("TARVO02_BENCH_ROWS");
    return env.isEmpty() ? 1000000 : env.toLongLong();
}

// Bytes handed out by glibc's allocator: uordblks for ordinary blocks plus hblkhd for blocks
// mapped on their own; freed memory leaves both, so a difference shows growth still held.
size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Codes, whole numbers, fractions and flags, as a published table holds them; made once per
// size in the temporary folder with one statement.
QString tablePath() {
    QDir dir(QDir::temp().filePath(QStringLiteral("tarvo-bench")));
    dir.mkpath(QStringLiteral("."));
    const QString path = dir.filePath(QStringLiteral("convert-%1.mdb").arg(exportRows()));
    if (QFile::exists(path)) {
        return path;
    }
    // The fill goes to a side file that is renamed only when done, so a run stopped midway leaves
    // no half-filled table for the exists test above to take as ready; a side file left by such a
    // run is removed first.
    const QString partial = path + QStringLiteral(".part");
    QFile::remove(partial);
    db::createDatabase(partial);
    db::createTable(partial, QStringLiteral("T"),
                    {{QStringLiteral("GEO_ID"), db::type::Text, 12},
                     {QStringLiteral("NAICS2002"), db::type::Text, 10},
                     {QStringLiteral("NAME"), db::type::Text, 60},
                     {QStringLiteral("ESTAB"), db::type::Integer},
                     {QStringLiteral("EMP"), db::type::Integer},
                     {QStringLiteral("PAYANN"), db::type::Double},
                     {QStringLiteral("RCPTOT"), db::type::Double},
                     {QStringLiteral("EMP_F"), db::type::Text, 1}});
    sqlite3* handle = nullptr;
    sqlite3_open(QFile::encodeName(partial).constData(), &handle);
    // A recursive CTE yields the numbers 0 to rows - 1, one row each; for i = 3145, GEO_ID is
    // 0500000US00003 (3145 % 3142 = 3), NAICS2002 is 31 + 445 = 476 and EMP_F is NULL, since it is
    // 'D' only on multiples of 7. Names carry a comma and double quotes.
    const QByteArray fill =
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < " +
        QByteArray::number(exportRows()) +
        ") INSERT INTO T SELECT printf('0500000US%05d', i % 3142), printf('%d', 31 + i % 900), "
        "printf('Area %d, \"County\" of %d', i % 3142, i % 50), i % 9973, (i * 7) % 100000, "
        "(i % 10007) * 1.25, i * 3.5 + 0.125, CASE WHEN i % 7 = 0 THEN 'D' ELSE NULL END FROM n";
    // No rollback journal while filling: a failed fill leaves only the side file, which the next
    // call removes.
    sqlite3_exec(handle, "PRAGMA journal_mode = OFF", nullptr, nullptr, nullptr);
    sqlite3_exec(handle, fill.constData(), nullptr, nullptr, nullptr);
    sqlite3_close(handle);
    QFile::rename(partial, path);
    return path;
}

// One connection and recordset per benchmark, shared by all of that benchmark's rounds.
struct Source {
    Source() {
        cn.setCursorLocation(db::CursorLocation::Client);
        cn.setMode(db::ConnectMode::Read);
        cn.open(QStringLiteral("Data Source=") + db::quoteConnectionValue(tablePath()));
        rs.open(QStringLiteral("select * from T"), cn, db::CursorType::Static,
                db::LockType::ReadOnly);
        // Called here so that the rows are fetched before any benchmark loop starts timing.
        rs.recordCount();
    }
    db::Connection cn;
    db::Recordset rs;
};

// One export's wall time in milliseconds and its heap growth in KiB above the level at its start.
struct Run {
    double ms = 0;
    double peakKb = 0;
};

Run ourText(output::RowWalk& walk, const QString& out) {
    const size_t base = heapInUse();
    size_t peak = base;
    convert::ExportOptions options;
    // The heap is sampled only when the export reports progress, so growth that comes and goes
    // between reports is not seen; peak starts at base, so peakKb is never negative.
    options.progress = [&](qint64, qint64) { peak = std::max(peak, heapInUse()); };
    QElapsedTimer clock;
    clock.start();
    const convert::ExportResult result =
        convert::exportRows(walk, out, convert::format::Text, options);
    // For 2,500,000 ns elapsed, ms is 2.5; a peak 2,048,000 bytes over base gives 2000 KiB. A
    // failed export ends the whole benchmark program through qFatal.
    Run run{double(clock.nsecsElapsed()) / 1e6, double(peak - base) / 1024.0};
    if (!result.ok) {
        qFatal("export failed: %s", qPrintable(result.failure));
    }
    return run;
}

// Wall time of one sqlite3 run, from starting the process to its exit, its CSV going to the given
// file; waitForFinished(-1) waits with no time limit.
double sqliteText(const QString& out) {
    QProcess cli;
    cli.setStandardOutputFile(out);
    QElapsedTimer clock;
    clock.start();
    cli.start(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), QStringLiteral("-csv"),
                                          tablePath(), QStringLiteral("select * from T")});
    cli.waitForFinished(-1);
    return double(clock.nsecsElapsed()) / 1e6;
}

void BM_Convert_RawText(benchmark::State& state) {
    Source source;
    QTemporaryDir dir(QDir::temp().filePath(QStringLiteral("tarvo-bench/convert-XXXXXX")));
    // Iterations(1) makes this loop run once; the bests start at 1e300 so the first round's times
    // always replace them.
    for (auto _ : state) {
        double ours = 1e300;
        double theirs = 1e300;
        double peakKb = 0;
        for (int i = 0; i < 3; ++i) {
            // A new walk each round over the one recordset opened by Source.
            db::RecordsetRowWalk walk(source.rs);
            const Run run = ourText(walk, dir.filePath(QStringLiteral("ours.txt")));
            ours = std::min(ours, run.ms);
            peakKb = std::max(peakKb, run.peakKb);
            // Ours and sqlite3 alternate within each round, so both meet the same disk cache and
            // load; each keeps its best time of three, the heap its largest growth.
            theirs = std::min(theirs, sqliteText(dir.filePath(QStringLiteral("sqlite3.csv"))));
        }
        state.counters["rows"] = double(exportRows());
        state.counters["ours_ms"] = ours;
        state.counters["sqlite3_ms"] = theirs;
        // Below 1 means ours is faster: 800 ms against 1,000 ms gives 0.8.
        state.counters["ratio"] = ours / theirs;
        state.counters["peak_kb"] = peakKb;
    }
}
BENCHMARK(BM_Convert_RawText)->Unit(benchmark::kMillisecond)->Iterations(1);

// The raw walk alone, its rows thrown away: the part of the export that the database layer
// spends.
void BM_Convert_WalkOnly(benchmark::State& state) {
    Source source;
    for (auto _ : state) {
        double best = 1e300;
        for (int i = 0; i < 3; ++i) {
            db::RecordsetRowWalk walk(source.rs);
            QElapsedTimer clock;
            clock.start();
            qint64 rows = 0;
            // The callback's result is always true, as rows is at least 1 after the increment;
            // rows is not reported, so only the walk's own cost matters.
            walk.walk([&rows](const output::OutputRow&) { return ++rows > 0; });
            best = std::min(best, double(clock.nsecsElapsed()) / 1e6);
        }
        state.counters["ours_ms"] = best;
    }
}
BENCHMARK(BM_Convert_WalkOnly)->Unit(benchmark::kMillisecond)->Iterations(1);

// The grid's displayed texts: codes as they are, numbers through "#,##0" formats.
void BM_Convert_DisplayedText(benchmark::State& state) {
    Source source;
    ui::DataGrid grid;
    // Appends a column after the last one and returns it, so a number format can be chained onto
    // the call.
    const auto add = [&grid](const QString& caption, const QString& field) -> auto& {
        ui::GridColumn& column = grid.addColumn(grid.columnCount());
        column.setCaption(caption);
        column.setDataField(field);
        column.setVisible(true);
        return column;
    };
    add(QStringLiteral("Area"), QStringLiteral("GEO_ID"));
    add(QStringLiteral("Industry"), QStringLiteral("NAICS2002"));
    add(QStringLiteral("Name"), QStringLiteral("NAME"));
    add(QStringLiteral("Establishments"), QStringLiteral("ESTAB"))
        .setNumberFormat(QStringLiteral("#,##0"));
    add(QStringLiteral("Employees"), QStringLiteral("EMP"))
        .setNumberFormat(QStringLiteral("#,##0"));
    add(QStringLiteral("Payroll"), QStringLiteral("PAYANN"))
        .setNumberFormat(QStringLiteral("#,##0"));
    grid.setDataSource(source.rs);
    // Lets queued work started by binding run before the timed rounds begin.
    QCoreApplication::processEvents();
    QTemporaryDir dir(QDir::temp().filePath(QStringLiteral("tarvo-bench/convert-XXXXXX")));
    for (auto _ : state) {
        double best = 1e300;
        double peakKb = 0;
        for (int i = 0; i < 3; ++i) {
            ui::GridRowWalk walk(grid, false);
            const Run run = ourText(walk, dir.filePath(QStringLiteral("shown.txt")));
            best = std::min(best, run.ms);
            peakKb = std::max(peakKb, run.peakKb);
        }
        state.counters["rows"] = double(exportRows());
        state.counters["ours_ms"] = best;
        state.counters["peak_kb"] = peakKb;
    }
}
BENCHMARK(BM_Convert_DisplayedText)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
