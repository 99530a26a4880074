// Jet files: time to the first rows and to the whole table, from opening the connection (the
// helper's copy included), beside the same table read from a database of ours; and the helper's
// copy beside mdb-export (libmdb's own tool) writing the same table as CSV to /dev/null. The Jet
// table (TARVO02_BENCH_JET_ROWS rows, 300,000 unless set) is written in Jet 3 form by the tests'
// writer and kept in the temporary folder between runs.
#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/jet/JetBuilder.h"
#include "platform/db/jet/ReadableCopy.h"

namespace {

qint64 jetRows() {
    const QByteArray env = qgetenv("TARVO02_BENCH_JET_ROWS");
    return env.isEmpty() ? 300000 : env.toLongLong();
}

QString benchFile(const QString& name) {
    QDir dir(QDir::temp().filePath(QStringLiteral("tarvo-bench")));
    dir.mkpath(QStringLiteral("."));
    return dir.filePath(name.arg(jetRows()));
}

// A published table's shape: codes, counts and one-letter flags.
QString jetFile() {
    // Named for the writer's form, so that a file an older writer left is not taken.
    const QString path = benchFile(QStringLiteral("jet3-%1.mdb"));
    if (!QFile::exists(path)) {
        using namespace jettest;
        QList<Row> rows;
        for (qint64 i = 0; i < jetRows(); ++i) {
            rows << Row{QStringLiteral("04000US%1").arg(i % 56, 2, 10, QLatin1Char('0')),
                        QString::number(420000 + i % 9999),
                        qlonglong(i),
                        qlonglong(i * 7 % 100000),
                        qlonglong(i * 13 % 1000000),
                        i % 17 == 0 ? QVariant("D") : QVariant()};
        }
        JetBuilder jet;
        jet.tableName = "VL0242A1";
        const QByteArray bytes = jet.build({{jt::Text, "GEO_ID", 20},
                                            {jt::Text, "NAICS2002", 8},
                                            {jt::Long, "ESTAB"},
                                            {jt::Long, "EMP"},
                                            {jt::Long, "PAYANN"},
                                            {jt::Text, "EMP_F", 1}},
                                           rows);
        QFile f(path + QStringLiteral(".part"));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        f.close();
        QFile::rename(path + QStringLiteral(".part"), path);
    }
    return path;
}

QString sqliteFile() {
    const QString path = benchFile(QStringLiteral("jet-%1-ours.mdb"));
    if (!QFile::exists(path)) {
        db::copyDatabase(jetFile(), path);
    }
    return path;
}

// Connection, asynchronous open, the first 100 rows read; then every row counted.
void openAndRead(benchmark::State& state, const QString& path, bool jet) {
    double firstMs = 0, wholeMs = 0;
    for (auto _ : state) {
        if (jet) {
            // A new version of the file each time, so that the helper copies it again.
            state.PauseTiming();
            QFile f(path);
            f.open(QIODevice::ReadWrite);
            f.setFileTime(QDateTime::currentDateTime().addSecs(state.iterations()),
                          QFileDevice::FileModificationTime);
            f.close();
            state.ResumeTiming();
        }
        QElapsedTimer clock;
        clock.start();
        db::Connection cn(QStringLiteral("Data Source=%1;").arg(db::quoteConnectionValue(path)));
        cn.setMode(db::ConnectMode::Read);
        cn.open();
        db::Recordset rs;
        rs.open(QStringLiteral("select * from VL0242A1"), cn, db::CursorType::Static,
                db::LockType::ReadOnly, db::OpenOption::AsyncFetch);
        for (qint64 r = 0; r < 100; ++r) {
            for (int c = 0; c < rs.fieldCount(); ++c) {
                benchmark::DoNotOptimize(rs.valueAt(r, c));
            }
        }
        firstMs += clock.nsecsElapsed() / 1e6;
        if (rs.recordCount() != jetRows()) {
            state.SkipWithError("wrong row count");
        }
        wholeMs += clock.nsecsElapsed() / 1e6;
    }
    state.counters["first_100_ms"] = firstMs / double(state.iterations());
    state.counters["whole_table_ms"] = wholeMs / double(state.iterations());
}

void BM_JetFile(benchmark::State& state) {
    const QString path = jetFile();
    openAndRead(state, path, true);
}

void BM_SameTableOurs(benchmark::State& state) {
    const QString path = sqliteFile();
    openAndRead(state, path, false);
}

// The helper program alone (libmdb reading, SQLite writing) and mdb-export alone, best of three
// each, taken in turn in one run so that both meet the same load.
void BM_HelperBesideMdbExport(benchmark::State& state) {
    const QString path = jetFile();
    const QString copy = benchFile(QStringLiteral("jet-%1-copy.db"));
    const auto run = [](const QString& program, const QStringList& args) {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer clock;
        clock.start();
        p.start(program, args);
        p.waitForFinished(-1);
        return p.exitCode() == 0 ? clock.nsecsElapsed() / 1e6 : -1.0;
    };
    double helperMs = 1e18, exportMs = 1e18;
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i) {
            QFile::remove(copy);
            helperMs = std::min(helperMs, run(db::jet::helperPath(), {path, path, copy}));
            exportMs = std::min(
                exportMs, run(QStringLiteral("mdb-export"), {path, QStringLiteral("VL0242A1")}));
        }
    }
    QFile::remove(copy);
    if (helperMs < 0 || exportMs < 0) {
        state.SkipWithError("a program failed");
    }
    state.counters["helper_ms"] = helperMs;
    state.counters["mdb_export_ms"] = exportMs;
    state.counters["ratio"] = helperMs / exportMs;
}

#define TIMED(name, n) BENCHMARK(name)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(n)
TIMED(BM_JetFile, 3);
TIMED(BM_SameTableOurs, 3);
TIMED(BM_HelperBesideMdbExport, 1);

}  // namespace
