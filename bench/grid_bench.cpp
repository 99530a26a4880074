// The data grid on a large table beside plain Qt (QTableView on QSqlQueryModel) in one run:
// binding and the first screen, jumps, memory per row, and memory of HTML export and PDF
// printing at two table sizes. Both read the same SQLite file: the grid through db::Recordset,
// plain Qt through its SQL driver.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QCoreApplication>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <memory>

#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/ui/grid/DataGrid.h"
#include "platform/ui/grid/GridPreview.h"

namespace {

constexpr qint64 LargeRows = 2'000'000;

size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Highest heap use seen while something runs; sampled by the row readers.
struct HeapPeak {
    size_t base = heapInUse();
    size_t peak = base;
    qint64 calls = 0;
    void sample() {
        if (++calls % 20000 == 0) {
            peak = std::max(peak, heapInUse());
        }
    }
    void restart() {
        base = heapInUse();
        peak = base;
    }
    double kilobytes() const { return static_cast<double>(peak - base) / 1024.0; }
};

QVariant rowValue(qint64 id, int field) {
    switch (field) {
        case 0:
            return QStringLiteral("05000US%1").arg(1000 + id % 3000, 5, 10, QLatin1Char('0'));
        case 1:
            return QString::number(31 + id % 50);
        case 2:
            return id % 97 * 13;
        case 3:
            return id % 11 == 0 ? QVariant(QStringLiteral("p")) : QVariant();
        default:
            return id * 7.25;
    }
}

// Columns as the table window builds them: row number, codes, a hidden raw value with its
// formatted value column, a formatted payroll column.
void buildColumns(ui::DataGrid& grid, HeapPeak* peak) {
    const auto add = [&grid](const QString& caption, const QString& field, int twips) -> auto& {
        ui::GridColumn& column = grid.addColumn(grid.columnCount());
        column.setCaption(caption);
        column.setDataField(field);
        column.setWidth(twips);
        column.setVisible(true);
        return column;
    };
    add(QStringLiteral("Row #"), QString(), 700);
    add(QStringLiteral("Area"), QStringLiteral("GEO_ID"), 1500);
    add(QStringLiteral("Industry"), QStringLiteral("NAICS2002"), 1500).setFetchStyle(true);
    add(QStringLiteral("Establishmentsish"), QStringLiteral("ESTAB"), 1250).setVisible(false);
    add(QStringLiteral("Establishments"), QString(), 1250).setNumberFormat(QStringLiteral("#,##0"));
    add(QStringLiteral("Payroll"), QStringLiteral("PAYANN"), 1500)
        .setNumberFormat(QStringLiteral("#,##0.00"));
    // Called for every row shown, printed or exported: where the heap is sampled.
    grid.events().unboundColumnFetch = [&grid, peak](ui::Bookmark bookmark, int column,
                                                     QVariant& v) {
        if (peak) {
            peak->sample();
        }
        if (column == 0) {
            v = grid.rowOfBookmark(bookmark) + 1;
        } else {
            v = grid.column(3).cellValue(bookmark);
        }
    };
    grid.events().fetchCellStyle = [&grid](ui::Bookmark bookmark, int column,
                                           ui::CellStyle& style) {
        const QString text = grid.column(column).cellText(bookmark);
        if (text.size() == 2 || text.contains(u'-')) {
            style.foreground = Qt::blue;
            style.bold = true;
        }
    };
}

// ---- plain Qt over the same rows in SQLite

db::Connection openDatabase(const QString& path) {
    db::Connection cn;
    cn.setCursorLocation(db::CursorLocation::Client);
    cn.open(QStringLiteral("Data Source=") + db::quoteConnectionValue(path));
    return cn;
}

// One table "big" of LargeRows rows, made once per run with the database layer.
QString databasePath() {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.mdb"));
    if (QFile::exists(path)) {
        return path;
    }
    db::createDatabase(path);
    db::createTable(path, QStringLiteral("big"),
                    {{QStringLiteral("GEO_ID"), db::type::Text, 12},
                     {QStringLiteral("NAICS2002"), db::type::Text, 10},
                     {QStringLiteral("ESTAB"), db::type::Integer},
                     {QStringLiteral("ESTAB_F"), db::type::Text, 1},
                     {QStringLiteral("PAYANN"), db::type::Double}});
    db::Connection cn = openDatabase(path);
    cn.beginTrans();
    db::Command insert = cn.prepare(QStringLiteral("INSERT INTO big VALUES (?, ?, ?, ?, ?)"));
    for (qint64 id = 0; id < LargeRows; ++id) {
        insert.execute(
            {rowValue(id, 0), rowValue(id, 1), rowValue(id, 2), rowValue(id, 3), rowValue(id, 4)});
    }
    cn.commitTrans();
    return path;
}

QString firstRows(qint64 rows) {
    return QStringLiteral("select * from big where rowid <= %1").arg(rows);
}

// The grid window's way: a client-side static recordset fetched in the background, bound to
// the grid with its columns built in code.
struct GridRig {
    explicit GridRig(qint64 rows, HeapPeak* peak = nullptr) : cn(openDatabase(databasePath())) {
        buildColumns(grid, peak);
        grid.resize(1200, 800);
        grid.show();
        open(rows);
    }
    void open(qint64 rows) {
        rs.open(rows == LargeRows ? QStringLiteral("select * from big") : firstRows(rows), cn,
                db::CursorType::Static, db::LockType::ReadOnly, db::OpenOption::AsyncFetch);
        grid.setDataSource(rs);
    }
    void fetchAll() {
        rs.recordCount();
        QCoreApplication::processEvents();
    }
    db::Connection cn;
    db::Recordset rs;
    ui::DataGrid grid;
};

void screen(ui::DataGrid& grid) {
    grid.grab();  // paints, and so formats, every visible cell
}

QSqlDatabase plainDatabase() {
    const QString name = QStringLiteral("plain");
    if (QSqlDatabase::contains(name)) {
        return QSqlDatabase::database(name);
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(databasePath());
    // Without the driver plugin every plain Qt figure would time an empty view.
    if (!db.open()) {
        qFatal("plain Qt cannot open %s: %s (is the Qt SQLite driver installed?)",
               qPrintable(databasePath()), qPrintable(db.lastError().text()));
    }
    return db;
}

// Plain Qt's table: a view on a SQL model over the same rows.
struct PlainRig {
    explicit PlainRig(const QSqlDatabase& db) {
        view.resize(1200, 800);
        view.show();
        model.setQuery(QStringLiteral("select * from big"), db);
        view.setModel(&model);
    }
    // The model knows no row count: reaching the last row means fetching every row.
    void fetchAll() {
        while (model.canFetchMore()) {
            model.fetchMore();
        }
    }
    QSqlQueryModel model;
    QTableView view;
};

// ---- binding and the first screen

void BM_Grid_BindFirstScreen(benchmark::State& state) {
    databasePath();
    for (auto _ : state) {
        auto rig = std::make_unique<GridRig>(LargeRows);  // opens, binds
        screen(rig->grid);
        state.PauseTiming();
        rig.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Grid_BindFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Plain_BindFirstScreen(benchmark::State& state) {
    QSqlDatabase db = plainDatabase();
    for (auto _ : state) {
        PlainRig rig(db);
        rig.view.grab();
    }
}
BENCHMARK(BM_Plain_BindFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(5);

// ---- jumps

void BM_Grid_JumpToLastRow(benchmark::State& state) {
    GridRig rig(LargeRows);
    rig.fetchAll();
    for (auto _ : state) {
        state.PauseTiming();
        rig.grid.setCurrentRow(0);
        screen(rig.grid);
        rig.grid.redraw();  // nothing remembered: the jump formats its screen
        state.ResumeTiming();
        rig.grid.setCurrentRow(LargeRows - 1);
        screen(rig.grid);
    }
}
BENCHMARK(BM_Grid_JumpToLastRow)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Grid_JumpToRandomRows(benchmark::State& state) {
    GridRig rig(LargeRows);
    rig.fetchAll();
    QRandomGenerator random(7);
    for (auto _ : state) {
        rig.grid.setCurrentRow(random.bounded(static_cast<int>(LargeRows)));
        screen(rig.grid);
    }
}
BENCHMARK(BM_Grid_JumpToRandomRows)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_Plain_JumpToLastRow(benchmark::State& state) {
    QSqlDatabase db = plainDatabase();
    for (auto _ : state) {
        PlainRig rig(db);
        rig.fetchAll();
        rig.view.scrollToBottom();
        rig.view.grab();
    }
}
BENCHMARK(BM_Plain_JumpToLastRow)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Plain_JumpToRandomRows(benchmark::State& state) {
    QSqlDatabase db = plainDatabase();
    PlainRig rig(db);
    rig.fetchAll();
    QRandomGenerator random(7);
    for (auto _ : state) {
        rig.view.scrollTo(rig.model.index(random.bounded(static_cast<int>(LargeRows)), 0));
        rig.view.grab();
    }
}
BENCHMARK(BM_Plain_JumpToRandomRows)->Unit(benchmark::kMillisecond)->Iterations(20);

// ---- memory per row over the rows

void BM_Grid_MemoryPerRow(benchmark::State& state) {
    const QString path = databasePath();
    for (auto _ : state) {
        const size_t start = heapInUse();
        db::Connection cn = openDatabase(path);
        db::Recordset rs;
        rs.open(QStringLiteral("select * from big"), cn, db::CursorType::Static,
                db::LockType::ReadOnly, db::OpenOption::AsyncFetch);
        rs.recordCount();
        QCoreApplication::processEvents();
        const size_t before = heapInUse();
        ui::DataGrid grid;
        buildColumns(grid, nullptr);
        grid.resize(1200, 800);
        grid.show();
        grid.setDataSource(rs);
        screen(grid);
        grid.setCurrentRow(LargeRows - 1);
        screen(grid);
        const auto perRow = [](size_t bytes) {
            return static_cast<double>(bytes) / static_cast<double>(LargeRows);
        };
        state.counters["bytes_per_row"] = perRow(heapInUse() - before);
        state.counters["recordset_bytes_per_row"] = perRow(before - start);
    }
}
BENCHMARK(BM_Grid_MemoryPerRow)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Plain_MemoryPerRow(benchmark::State& state) {
    QSqlDatabase db = plainDatabase();
    for (auto _ : state) {
        const size_t before = heapInUse();
        PlainRig rig(db);
        rig.fetchAll();
        rig.view.scrollToBottom();
        rig.view.grab();
        state.counters["bytes_per_row"] =
            static_cast<double>(heapInUse() - before) / static_cast<double>(LargeRows);
    }
}
BENCHMARK(BM_Plain_MemoryPerRow)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- HTML export and PDF printing: peak heap at 100,000 and 1,000,000 rows

// Visits every row of a plain SQL model, fetching more as the rows run out.
template <typename Visit>
void forEachPlainRow(QSqlQueryModel& model, Visit visit) {
    for (int row = 0;; ++row) {
        if (row >= model.rowCount()) {
            if (!model.canFetchMore()) {
                return;
            }
            model.fetchMore();
            --row;
            continue;
        }
        visit(row);
    }
}

// Output sizes: memory should not grow with the rows.
void outputSizes(benchmark::internal::Benchmark* b) {
    b->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(1);
}

// Peak heap of one output of a bound grid, apart from the grid's own rows (measured above).
template <typename Output>
void gridOutput(benchmark::State& state, Output output) {
    for (auto _ : state) {
        HeapPeak peak;
        GridRig rig(state.range(0), &peak);
        rig.fetchAll();
        peak.restart();
        output(rig.grid, state);
        state.counters["peak_kb"] = peak.kilobytes();
    }
}

void BM_Grid_HtmlExport(benchmark::State& state) {
    QTemporaryDir dir;
    gridOutput(state, [&dir](ui::DataGrid& grid, benchmark::State&) {
        grid.output().exportHtml(dir.filePath(QStringLiteral("out.htm")), false);
    });
}
BENCHMARK(BM_Grid_HtmlExport)->Apply(outputSizes);

// The same for plain Qt: a SQL model over the first rows of the table, walked to the end.
template <typename Output>
void plainOutput(benchmark::State& state, Output output) {
    QSqlDatabase db = plainDatabase();
    for (auto _ : state) {
        HeapPeak peak;
        QSqlQueryModel model;
        model.setQuery(firstRows(state.range(0)), db);
        output(model, peak, state);
        state.counters["peak_kb"] = peak.kilobytes();
    }
}

void BM_Plain_HtmlExport(benchmark::State& state) {
    QTemporaryDir dir;
    plainOutput(state, [&dir](QSqlQueryModel& model, HeapPeak& peak, benchmark::State&) {
        QFile file(dir.filePath(QStringLiteral("out.htm")));
        file.open(QIODevice::WriteOnly);
        QTextStream out(&file);
        out << "<table>\n";
        forEachPlainRow(model, [&](int row) {
            out << "<tr>";
            for (int c = 0; c < model.columnCount(); ++c) {
                peak.sample();
                out << "<td>" << model.index(row, c).data().toString().toHtmlEscaped() << "</td>";
            }
            out << "</tr>\n";
        });
        out << "</table>\n";
    });
}
BENCHMARK(BM_Plain_HtmlExport)->Apply(outputSizes);

void BM_Grid_PrintPdf(benchmark::State& state) {
    QTemporaryDir dir;
    gridOutput(state, [&dir](ui::DataGrid& grid, benchmark::State& s) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("out.pdf")));
        s.counters["pages"] = grid.output().print(printer, false);
    });
}
BENCHMARK(BM_Grid_PrintPdf)->Apply(outputSizes);

// Print preview: the preview opened (pages laid out, the figure columns fitted over every row)
// and its first and last pages painted at the screen's resolution.
void BM_Grid_PreviewFirstAndLastPage(benchmark::State& state) {
    gridOutput(state, [](ui::DataGrid& grid, benchmark::State& s) {
        ui::GridPreview preview(grid, false);
        benchmark::DoNotOptimize(preview.renderPage(0, 96));
        benchmark::DoNotOptimize(preview.renderPage(preview.pageCount() - 1, 96));
        s.counters["pages"] = preview.pageCount();
    });
}
BENCHMARK(BM_Grid_PreviewFirstAndLastPage)->Apply(outputSizes);

// Plain Qt has no table printing of its own: the same page loop over the SQL model's rows.
void BM_Plain_PrintPdf(benchmark::State& state) {
    QTemporaryDir dir;
    plainOutput(state, [&dir](QSqlQueryModel& model, HeapPeak& peak, benchmark::State& s) {
        QPdfWriter writer(dir.filePath(QStringLiteral("out.pdf")));
        QPainter painter(&writer);
        const int rowHeight = painter.fontMetrics().height() * 13 / 10;
        const int perPage = writer.height() / rowHeight - 2;
        int pages = 1;
        int onPage = 0;
        forEachPlainRow(model, [&](int row) {
            if (onPage == perPage) {
                writer.newPage();
                ++pages;
                onPage = 0;
            }
            const int width = writer.width() / model.columnCount();
            for (int c = 0; c < model.columnCount(); ++c) {
                peak.sample();
                painter.drawText(QRect(c * width, onPage * rowHeight, width, rowHeight),
                                 model.index(row, c).data().toString());
            }
            ++onPage;
        });
        painter.end();
        s.counters["pages"] = pages;
    });
}
BENCHMARK(BM_Plain_PrintPdf)->Apply(outputSizes);

}  // namespace
