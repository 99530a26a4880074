// Jet files: time to the first rows and to the whole table, from opening the connection (the
// helper's copy included), beside the same table read from a database of ours; and the helper's
// copy beside mdb-export (libmdb's own tool) writing the same table as CSV to /dev/null. The Jet
// table (TARVO02_BENCH_JET_ROWS rows, 300,000 unless set) is written in Jet 3 form by the tests'
// writer and kept in the temporary folder between runs. A Jet 4 file of a shop's tables
// (categories with pictures, orders and their details ...) times the first open of one table,
// the copy of the others going on behind it, beside mdb-export of that table.
#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <functional>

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

// A shop's tables in Jet 4 form, in the file's order: categories with a picture of 10 KB each,
// customers, employees with a photo of 20 KB each, 2,155 order details, 830 orders, products,
// shippers, suppliers.
QString shopFile() {
    QDir dir(QDir::temp().filePath(QStringLiteral("tarvo-bench")));
    dir.mkpath(QStringLiteral("."));
    const QString path = dir.filePath(QStringLiteral("jet4-shop.mdb"));
    if (QFile::exists(path)) {
        return path;
    }
    using namespace jettest;
    const auto text = [](const QString& stem, qint64 i) {
        return QVariant(stem + QString::number(i));
    };
    const auto picture = [](qint64 i, int size) {
        QByteArray b(size, '\0');
        for (int k = 0; k < size; ++k) {
            b[k] = char((k * 31 + i * 7) & 0xFF);
        }
        return QVariant(b);
    };
    const auto rows = [](qint64 n, const std::function<Row(qint64)>& row) {
        QList<Row> out;
        for (qint64 i = 1; i <= n; ++i) {
            out << row(i);
        }
        return out;
    };
    QList<JetBuilder::Table> tables = {
        {"Categories",
         {{jt::Long, "CategoryID"},
          {jt::Text, "CategoryName", 15},
          {jt::Memo, "Description"},
          {jt::Ole, "Picture"}},
         rows(8,
              [&](qint64 i) {
                  return Row{i, text("Category ", i), text("Goods of the kind ", i),
                             picture(i, 10000)};
              })},
        {"Customers",
         {{jt::Text, "CustomerID", 5},
          {jt::Text, "CompanyName", 40},
          {jt::Text, "ContactName", 30},
          {jt::Text, "City", 15},
          {jt::Text, "Country", 15},
          {jt::Text, "Phone", 24}},
         rows(91,
              [&](qint64 i) {
                  return Row{text("C", i),     text("Company ", i),      text("Contact ", i),
                             text("City ", i), text("Country ", i % 21), text("030-", 1000 + i)};
              })},
        {"Employees",
         {{jt::Long, "EmployeeID"},
          {jt::Text, "LastName", 20},
          {jt::Text, "FirstName", 10},
          {jt::DateTime, "BirthDate"},
          {jt::Ole, "Photo"},
          {jt::Memo, "Notes"}},
         rows(9,
              [&](qint64 i) {
                  return Row{i,
                             text("Last", i),
                             text("First", i),
                             20000.0 + double(i) * 400,
                             picture(i, 20000),
                             text("Joined the company in year ", 1990 + i)};
              })},
        {"Order Details",
         {{jt::Long, "OrderID"},
          {jt::Long, "ProductID"},
          {jt::Double, "UnitPrice"},
          {jt::Int, "Quantity"},
          {jt::Single, "Discount"}},
         rows(2155,
              [](qint64 i) {
                  return Row{10248 + i / 3, 1 + i % 77, 2.5 + double(i % 50), 1 + i % 120,
                             double(i % 5) * 0.05};
              })},
        {"Orders",
         {{jt::Long, "OrderID"},
          {jt::Text, "CustomerID", 5},
          {jt::Long, "EmployeeID"},
          {jt::DateTime, "OrderDate"},
          {jt::DateTime, "ShippedDate"},
          {jt::Double, "Freight"},
          {jt::Text, "ShipName", 40},
          {jt::Text, "ShipCity", 15}},
         rows(830,
              [&](qint64 i) {
                  return Row{10248 + i,           text("C", 1 + i % 91), 1 + i % 9,
                             35000.0 + double(i), 35005.0 + double(i),   double(i % 300) * 1.25,
                             text("Ship ", i),    text("City ", i % 70)};
              })},
        {"Products",
         {{jt::Long, "ProductID"},
          {jt::Text, "ProductName", 40},
          {jt::Long, "SupplierID"},
          {jt::Long, "CategoryID"},
          {jt::Double, "UnitPrice"},
          {jt::Int, "UnitsInStock"},
          {jt::Bool, "Discontinued"}},
         rows(77,
              [&](qint64 i) {
                  return Row{i,          text("Product ", i), 1 + i % 29,
                             1 + i % 8,  3.0 + double(i),     i * 3 % 120,
                             i % 10 == 0};
              })},
        {"Shippers",
         {{jt::Long, "ShipperID"}, {jt::Text, "CompanyName", 40}, {jt::Text, "Phone", 24}},
         rows(3,
              [&](qint64 i) {
                  return Row{i, text("Shipper ", i), text("503-", 5550 + i)};
              })},
        {"Suppliers",
         {{jt::Long, "SupplierID"},
          {jt::Text, "CompanyName", 40},
          {jt::Text, "City", 15},
          {jt::Text, "Country", 15}},
         rows(29,
              [&](qint64 i) {
                  return Row{i, text("Supplier ", i), text("City ", i), text("Country ", i % 16)};
              })},
    };
    JetBuilder jet;
    jet.jet4 = true;
    const QByteArray bytes = jet.buildTables(tables);
    QFile f(path + QStringLiteral(".part"));
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    f.close();
    QFile::rename(path + QStringLiteral(".part"), path);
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
        // No table first: the file's own order, as the program asks for a whole file. Left
        // open and silent, the helper's standard input would hold it up to a second.
        p.closeWriteChannel();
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

// The first open of one table of the shop's file, from opening the connection for it to its
// first 100 rows read (the helper's start, the list of tables and that table's copy), beside
// mdb-export writing the same table to /dev/null; best of five each, in turn. Each open is of a
// new version of the file, so that the helper copies it anew.
void firstOpenBesideMdbExport(benchmark::State& state, const QString& table) {
    const QString path = shopFile();
    double openMs = 1e18, exportMs = 1e18;
    qint64 version = 0;
    for (auto _ : state) {
        for (int i = 0; i < 5; ++i) {
            QFile f(path);
            f.open(QIODevice::ReadWrite);
            f.setFileTime(QDateTime::currentDateTime().addSecs(++version),
                          QFileDevice::FileModificationTime);
            f.close();
            QElapsedTimer clock;
            clock.start();
            db::Connection cn(
                QStringLiteral("Data Source=%1;").arg(db::quoteConnectionValue(path)));
            cn.setMode(db::ConnectMode::Read);
            cn.setTable(table);
            cn.open();
            db::Recordset rs;
            rs.open(QStringLiteral("select * from ") + cn.checkedTable(table), cn,
                    db::CursorType::Static);
            for (int r = 0; r < 100 && !rs.eof(); ++r) {
                rs.field(0).value();
                rs.moveNext();
            }
            openMs = std::min(openMs, clock.nsecsElapsed() / 1e6);
            QProcess p;
            p.setStandardOutputFile(QProcess::nullDevice());
            clock.restart();
            p.start(QStringLiteral("mdb-export"), {path, table});
            p.waitForFinished(-1);
            exportMs = std::min(exportMs, clock.nsecsElapsed() / 1e6);
        }
    }
    state.counters["first_open_ms"] = openMs;
    state.counters["mdb_export_ms"] = exportMs;
    state.counters["ratio"] = openMs / exportMs;
}

void BM_OrderDetailsFirstOpen(benchmark::State& state) {
    firstOpenBesideMdbExport(state, QStringLiteral("Order Details"));
}

void BM_CategoriesFirstOpen(benchmark::State& state) {
    firstOpenBesideMdbExport(state, QStringLiteral("Categories"));
}

#define TIMED(name, n) BENCHMARK(name)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(n)
TIMED(BM_JetFile, 3);
TIMED(BM_SameTableOurs, 3);
TIMED(BM_HelperBesideMdbExport, 1);
TIMED(BM_OrderDetailsFirstOpen, 1);
TIMED(BM_CategoriesFirstOpen, 1);

}  // namespace
