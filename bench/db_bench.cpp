// Recordset figures on a generated 2,000,000 x 20 table, beside the sqlite3 program doing the
// same reads on the same file (the counters ours_ms, sqlite3_ms and their ratio).
// TARVO02_BENCH_ROWS changes the row count; the table is kept in the temporary folder and reused by
// later runs.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <malloc.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <cstdio>
#include <functional>

#include "BenchTable.h"
#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/RowWalk.h"

namespace {

// The data file's path quoted as a connection value; dataFile() makes the table when it is not
// there yet.
QString connectionText() {
    return QStringLiteral("Data Source=%1;").arg(db::quoteConnectionValue(dataFile()));
}

// Opened once, on the first call, as a function-local static and kept to the end of the program;
// every benchmark shares it. The time printed to stderr includes making the table when it had to
// be made.
db::Connection& connection() {
    static db::Connection cn = [] {
        QElapsedTimer t;
        t.start();
        dataFile();  // made here, when it has to be
        std::fprintf(stderr, "table: %lld rows in %s (ready in %.1f s)\n", rowCount(),
                     qPrintable(dataFile()), double(t.elapsed()) / 1000.0);
        db::Connection c;
        c.setCursorLocation(db::CursorLocation::Client);
        c.setMode(db::ConnectMode::Read);
        c.open(connectionText());
        return c;
    }();
    return cn;
}

const QString Query = QStringLiteral("select * from T");

// Reads cells by row index and field through valueAt; DoNotOptimize keeps each read from being
// dropped.
void readFirstRows(db::Recordset& rs, qint64 rows) {
    for (qint64 r = 0; r < rows; ++r) {
        for (int c = 0; c < rs.fieldCount(); ++c) {
            benchmark::DoNotOptimize(rs.valueAt(r, c));
        }
    }
}

// Timed: opening with the background fetch and reading the first 100 rows; closing is paused out
// of the timing, so each of the 20 iterations starts from a closed recordset.
void BM_OpenToFirst100Rows(benchmark::State& state) {
    connection();  // the table is made, when it has to be, before any timing
    for (auto _ : state) {
        db::Recordset rs;
        rs.open(Query, connection(), db::CursorType::Static, db::LockType::ReadOnly,
                db::OpenOption::AsyncFetch);
        readFirstRows(rs, 100);
        state.PauseTiming();
        rs.close();
        state.ResumeTiming();
    }
}

// The target is C5 of the last row, so at least one row matches and the search stops no later than
// the last row; moveFirst puts each search back at the start.
void BM_FindOverTheWholeSet(benchmark::State& state) {
    db::Recordset rs;
    rs.open(Query, connection(), db::CursorType::Static);
    rs.moveLast();
    const QString target = rs.field(QStringLiteral("C5")).value().toString();
    for (auto _ : state) {
        rs.moveFirst();
        benchmark::DoNotOptimize(rs.find(QStringLiteral("C5 = '%1'").arg(target)));
    }
}

void BM_MoveLastAndBack(benchmark::State& state) {
    db::Recordset rs;
    rs.open(Query, connection(), db::CursorType::Static);
    for (auto _ : state) {
        rs.moveLast();
        benchmark::DoNotOptimize(rs.field(0).value());
        rs.moveFirst();
        benchmark::DoNotOptimize(rs.field(0).value());
    }
}

// Sorted on C3 and placed at the middle record, for 2,000,000 rows position 1,000,000; each
// iteration then times a clone and a seek to that saved bookmark.
void BM_CloneAndSeekBookmark(benchmark::State& state) {
    db::Recordset rs;
    rs.open(Query, connection(), db::CursorType::Static);
    rs.setSort(QStringLiteral("C3"));
    rs.setAbsolutePosition(rs.recordCount() / 2);
    const db::Bookmark middle = rs.bookmark();
    for (auto _ : state) {
        auto clone = rs.clone();
        clone->setBookmark(middle);
        benchmark::DoNotOptimize(clone->field(0).value());
    }
}

// Bytes the allocator has handed out and not taken back: unlike the resident size, this does
// not keep what earlier benchmarks freed.
qint64 heapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return qint64(m.uordblks + m.hblkhd);
}

// Heap growth minus SQLite's own growth gives what the recordset holds per row: 300 MB grown, 20
// MB of it in SQLite, over 2,000,000 rows gives 140 bytes. rs is still open when the heap is read,
// so its rows are counted.
void BM_MemoryAfterFullFetch(benchmark::State& state) {
    connection();
    for (auto _ : state) {
        const qint64 before = heapInUse();
        const qint64 sqliteBefore = sqlite3_memory_used();
        db::Recordset rs;
        rs.open(Query, connection(), db::CursorType::Static, db::LockType::ReadOnly,
                db::OpenOption::AsyncFetch);
        const qint64 rows = rs.recordCount();
        rs.setAbsolutePosition(rows / 2);
        readFirstRows(rs, 100);
        const qint64 grown = heapInUse() - before;
        const qint64 sqliteGrown = sqlite3_memory_used() - sqliteBefore;
        state.counters["bytes_per_row"] = double(grown - sqliteGrown) / double(rows);
        state.counters["sqlite_MB"] = double(sqliteGrown) / 1e6;
    }
}

// The sqlite3 program stepping the same statement, its rows thrown away.
double cliMillis(const QString& statement) {
    // Returns -1 when sqlite3 does not finish or exits non-zero; the time includes starting the
    // process, and the output is thrown away.
    QElapsedTimer t;
    t.start();
    QProcess cli;
    cli.setStandardOutputFile(QProcess::nullDevice());
    cli.start(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), dataFile(), statement});
    if (!cli.waitForFinished(-1) || cli.exitCode() != 0) {
        return -1;
    }
    return double(t.nsecsElapsed()) / 1e6;
}

// Wall time of one call in milliseconds: 1,500,000 ns gives 1.5.
double millisOf(const std::function<void()>& work) {
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e6;
}

// Ours and the sqlite3 program in turn, the best of five each, so that both see the same load.
void compare(benchmark::State& state, const std::function<void()>& prepare,
             const std::function<void()>& ours, const std::function<void()>& reset,
             const QString& statement) {
    connection();
    // The bests run over every iteration and all five rounds; the counters are set once, after the
    // loop.
    double best = 1e300, bestCli = 1e300;
    for (auto _ : state) {
        for (int i = 0; i < 5; ++i) {
            // prepare and reset lie outside the timing; reset puts the recordset back before
            // sqlite3 runs, so the next round times the same work again.
            prepare();
            best = std::min(best, millisOf(ours));
            reset();
            bestCli = std::min(bestCli, cliMillis(statement));
        }
    }
    state.counters["ours_ms"] = best;
    state.counters["sqlite3_ms"] = bestCli;
    state.counters["ratio"] = best / bestCli;
}

// Each round opens the recordset again after reset closed it; the sqlite3 side steps the rowid of
// every row.
void BM_FullFetchAndRecordCount(benchmark::State& state) {
    auto rs = std::make_unique<db::Recordset>();
    compare(
        state, [] {},
        [&] {
            rs->open(Query, connection(), db::CursorType::Static, db::LockType::ReadOnly,
                     db::OpenOption::AsyncFetch);
            benchmark::DoNotOptimize(rs->recordCount());
        },
        [&] { rs->close(); }, QStringLiteral("SELECT rowid FROM T"));
}

void BM_SortOnTwoFields(benchmark::State& state) {
    db::Recordset rs;
    rs.open(Query, connection(), db::CursorType::Static);
    compare(
        state, [] {},
        [&] {
            rs.setSort(QStringLiteral("C2 ASC, N1 DESC"));
            benchmark::DoNotOptimize(rs.recordCount());
        },
        [&] { rs.setSort(QString()); },
        QStringLiteral("SELECT rowid FROM T ORDER BY C2 ASC, N1 DESC"));
}

void BM_FilterOnOneField(benchmark::State& state) {
    db::Recordset rs;
    rs.open(Query, connection(), db::CursorType::Static);
    compare(
        state, [] {},
        [&] {
            rs.setFilter(QStringLiteral("F1 = 'a'"));
            benchmark::DoNotOptimize(rs.recordCount());
        },
        [&] { rs.setFilter(QString()); }, QStringLiteral("SELECT rowid FROM T WHERE F1 = 'a'"));
}

// Every cell read by its type, Nulls told apart, as an export reads them.
qint64 readEveryCell(const db::Recordset& rs) {
    // Counts every cell, Nulls included, but reads only non-Null ones: text types through text,
    // floating and money types through real, every other type through int64. For 2,000,000 x 20 it
    // returns 40,000,000.
    db::RowWalk walk(rs);
    qint64 cells = 0;
    while (walk.next()) {
        for (int c = 0; c < walk.columnCount(); ++c) {
            ++cells;
            if (walk.isNull(c)) {
                continue;
            }
            switch (walk.type(c)) {
                case db::type::Text:
                case db::type::Memo:
                    benchmark::DoNotOptimize(walk.text(c));
                    break;
                case db::type::Single:
                case db::type::Double:
                case db::type::Currency:
                case db::type::Decimal:
                    benchmark::DoNotOptimize(walk.real(c));
                    break;
                default:
                    benchmark::DoNotOptimize(walk.int64(c));
            }
        }
    }
    return cells;
}

void BM_EveryCellThroughTheRowWalk(benchmark::State& state) {
    db::Recordset rs;
    rs.open(Query, connection(), db::CursorType::Static, db::LockType::ReadOnly,
            db::OpenOption::AsyncFetch);
    // Every row is fetched before compare, so only the walk is timed.
    rs.recordCount();
    compare(
        state, [] {}, [&] { benchmark::DoNotOptimize(readEveryCell(rs)); }, [] {},
        QStringLiteral("SELECT * FROM T"));
}

// The same through the item-model reads (a page of rows looked up by key at a time).
void BM_EveryCellThroughValueAt(benchmark::State& state) {
    // No sqlite3 counterpart and no counters: only the benchmark's own time is reported.
    db::Recordset rs;
    rs.open(Query, connection(), db::CursorType::Static, db::LockType::ReadOnly,
            db::OpenOption::AsyncFetch);
    const qint64 rows = rs.recordCount();
    for (auto _ : state) {
        for (qint64 r = 0; r < rows; ++r) {
            for (int c = 0; c < rs.fieldCount(); ++c) {
                benchmark::DoNotOptimize(rs.valueAt(r, c));
            }
        }
    }
}

// Wall-clock time rather than the benchmark thread's CPU time, so work done on other threads
// counts; each benchmark runs a fixed number of iterations.
#define TIMED(name, n) BENCHMARK(name)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(n)
// Twenty iterations here, while the compare benchmarks run one, each already taking the best of
// five rounds.
TIMED(BM_OpenToFirst100Rows, 20);
TIMED(BM_FullFetchAndRecordCount, 1);
TIMED(BM_SortOnTwoFields, 1);
TIMED(BM_FilterOnOneField, 1);
TIMED(BM_FindOverTheWholeSet, 3);
TIMED(BM_MoveLastAndBack, 100);
TIMED(BM_CloneAndSeekBookmark, 100);
TIMED(BM_MemoryAfterFullFetch, 1);
TIMED(BM_EveryCellThroughTheRowWalk, 1);
TIMED(BM_EveryCellThroughValueAt, 1);

}  // namespace
