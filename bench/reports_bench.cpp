// A quick report built from the large table: the product builder over all of its rows (each
// row's area and industry looked up, two cells formatted, the row inserted into the report
// table, all in one transaction), beside the sqlite3 program running the builder's select and
// inserting its rows into a copy of the report table in one transaction, on the same disk.
// The table comes from the sample generator's large file (TARVO02_BENCH_ROWS rows, default
// 2,000,000), made once in the temporary folder and copied there into a table of the products
// file's name and shape.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "EventClock.h"
#include "core/AppContext.h"
#include "core/DDConnections.h"
#include "core/DataDrives.h"
#include "core/EmpSize.h"
#include "core/Tarvo2002.h"
#include "platform/fs/Drives.h"
#include "reports/ProductReport.h"

namespace {

QString buildDir() {
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).absolutePath();
}

qint64 rowCount() {
    const QByteArray env = qgetenv("TARVO02_BENCH_ROWS");
    return env.isEmpty() ? 2000000 : env.toLongLong();
}

void exec(const QString& file, const char* sql) {
    sqlite3* h = nullptr;
    sqlite3_open(QFile::encodeName(file).constData(), &h);
    sqlite3_exec(h, sql, nullptr, nullptr, nullptr);
    sqlite3_close(h);
}

// The large table under the products file's name, with the products file's columns.
QString productsFile() {
    const QString folder =
        QDir::temp().filePath(QStringLiteral("tarvo-reports-bench-%1").arg(rowCount()));
    const QString path = folder + QStringLiteral("/VL0200SL1-table.mdb");
    if (!QFile::exists(path)) {
        QDir().mkpath(folder);
        QProcess::execute(buildDir() + QStringLiteral("/tarvo02-sample"),
                          {QStringLiteral("--large"), QString::number(rowCount()), folder});
        QFile::rename(folder + QStringLiteral("/VL0200B1.mdb"), path);
        exec(path,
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
        m_root = m_drive.path() + QStringLiteral("/Tarvo02");
        QDir().mkpath(m_root + QStringLiteral("/Auxil"));
        QDir().mkpath(m_root + QStringLiteral("/Data/Sector00"));
        QFile marker(m_root + QStringLiteral("/Tarvo02.txt"));
        marker.open(QIODevice::WriteOnly);
        const QDir auxil(buildDir() + QStringLiteral("/Auxil"));
        for (const QString& name : auxil.entryList(QDir::Files)) {
            QFile::copy(auxil.filePath(name), m_root + QStringLiteral("/Auxil/") + name);
        }
        QFile::link(productsFile(), m_root + QStringLiteral("/Data/Sector00/VL0200SL1.mdb"));
        fs::setDrives({{u'C', QStringLiteral("/")}, {u'D', m_drive.path()}});
        folders().gDataDrives.add(QStringLiteral("D"), QStringLiteral("D"));
        folders().gDriveLetter = QStringLiteral("D");
        folders().commandLine = QStringLiteral("TARVO02");
        InitApplication();
        FillEmpSizeTable();
    }
    ~Program() {
        CloseDDConnections();
        fs::loadDrives();
    }
    // A copy of the report database beside the program's, for the sqlite3 program.
    QString reportCopy() const {
        const QString copy = m_root + QStringLiteral("/Auxil/QuickRptCopy.mdb");
        if (!QFile::exists(copy)) {
            QFile::copy(m_root + QStringLiteral("/Auxil/QuickRpt.mdb"), copy);
        }
        return copy;
    }

  private:
    AppContext m_context;
    ContextScope m_current{m_context};
    QTemporaryDir m_drive;
    QString m_root;
};

Program& program() {
    static std::unique_ptr<Program> p;
    if (!p) {
        p = std::make_unique<Program>();
        EventClock::instance().atTeardown([] { p.reset(); });
    }
    return *p;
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

}  // namespace
