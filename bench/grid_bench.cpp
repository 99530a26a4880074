// The data grid on a large table beside plain Qt (QTableView on QSqlQueryModel) in one run:
// binding and the first screen, jumps, memory per row, and memory of HTML export and PDF
// printing at two table sizes.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <memory>

#include "platform/GridFakeSource.h"
#include "platform/ui/grid/DataGrid.h"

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

const QStringList Fields{QStringLiteral("GEO_ID"), QStringLiteral("NAICS2002"),
                         QStringLiteral("ESTAB"), QStringLiteral("ESTAB_F"),
                         QStringLiteral("PAYANN")};

// A fake source that also samples the heap while the grid reads it.
class SampledSource : public GridFakeSource {
  public:
    SampledSource(qint64 rows, HeapPeak* peak)
        : GridFakeSource(Fields, rows, rowValue), m_peak(peak) {}
    QVariant value(qint64 row, int field) override {
        if (m_peak) {
            m_peak->sample();
        }
        return GridFakeSource::value(row, field);
    }

  private:
    HeapPeak* m_peak;
};

// Columns as the table window builds them: row number, codes, a hidden raw value with its
// formatted value column, a formatted payroll column.
void buildColumns(ui::DataGrid& grid) {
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
    grid.events().unboundColumnFetch = [&grid](ui::Bookmark bookmark, int column, QVariant& v) {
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

struct GridRig {
    explicit GridRig(qint64 rows, HeapPeak* peak = nullptr) : source(rows, peak) {
        buildColumns(grid);
        grid.resize(1200, 800);
    }
    SampledSource source;
    ui::DataGrid grid;
};

void screen(ui::DataGrid& grid) {
    grid.grab();  // paints, and so formats, every visible cell
}

// ---- plain Qt over the same rows in SQLite

QString sqlitePath(qint64 rows) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big%1.db").arg(rows));
    if (QFile::exists(path)) {
        return path;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("make"));
    db.setDatabaseName(path);
    db.open();
    QSqlQuery q(db);
    q.exec(
        QStringLiteral("create table big (GEO_ID text, NAICS2002 text, ESTAB integer, "
                       "ESTAB_F text, PAYANN real)"));
    db.transaction();
    q.prepare(QStringLiteral("insert into big values (?, ?, ?, ?, ?)"));
    for (qint64 id = 0; id < rows; ++id) {
        for (int f = 0; f < 5; ++f) {
            q.bindValue(f, rowValue(id, f));
        }
        q.exec();
    }
    db.commit();
    q.finish();
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("make"));
    return path;
}

QSqlDatabase plainDatabase(qint64 rows) {
    const QString name = QStringLiteral("plain%1").arg(rows);
    if (QSqlDatabase::contains(name)) {
        return QSqlDatabase::database(name);
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(sqlitePath(rows));
    db.open();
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
    for (auto _ : state) {
        GridRig rig(LargeRows);
        rig.grid.show();
        rig.grid.setDataSource(&rig.source);
        screen(rig.grid);
    }
}
BENCHMARK(BM_Grid_BindFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Plain_BindFirstScreen(benchmark::State& state) {
    QSqlDatabase db = plainDatabase(LargeRows);
    for (auto _ : state) {
        PlainRig rig(db);
        rig.view.grab();
    }
}
BENCHMARK(BM_Plain_BindFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(5);

// ---- jumps

void BM_Grid_JumpToLastRow(benchmark::State& state) {
    GridRig rig(LargeRows);
    rig.grid.show();
    rig.grid.setDataSource(&rig.source);
    screen(rig.grid);
    for (auto _ : state) {
        state.PauseTiming();
        rig.grid.setCurrentRow(0);
        rig.grid.redraw();  // nothing remembered: the jump formats its screen
        state.ResumeTiming();
        rig.grid.setCurrentRow(LargeRows - 1);
        screen(rig.grid);
    }
}
BENCHMARK(BM_Grid_JumpToLastRow)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Grid_JumpToRandomRows(benchmark::State& state) {
    GridRig rig(LargeRows);
    rig.grid.show();
    rig.grid.setDataSource(&rig.source);
    QRandomGenerator random(7);
    for (auto _ : state) {
        rig.grid.setCurrentRow(random.bounded(static_cast<int>(LargeRows)));
        screen(rig.grid);
    }
}
BENCHMARK(BM_Grid_JumpToRandomRows)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_Plain_JumpToLastRow(benchmark::State& state) {
    QSqlDatabase db = plainDatabase(LargeRows);
    for (auto _ : state) {
        PlainRig rig(db);
        rig.fetchAll();
        rig.view.scrollToBottom();
        rig.view.grab();
    }
}
BENCHMARK(BM_Plain_JumpToLastRow)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Plain_JumpToRandomRows(benchmark::State& state) {
    QSqlDatabase db = plainDatabase(LargeRows);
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
    for (auto _ : state) {
        auto source = std::make_unique<SampledSource>(LargeRows, nullptr);
        const size_t before = heapInUse();
        {
            ui::DataGrid grid;
            buildColumns(grid);
            grid.resize(1200, 800);
            grid.show();
            grid.setDataSource(source.get());
            screen(grid);
            grid.setCurrentRow(LargeRows - 1);
            screen(grid);
            state.counters["bytes_per_row"] =
                static_cast<double>(heapInUse() - before) / static_cast<double>(LargeRows);
        }
    }
}
BENCHMARK(BM_Grid_MemoryPerRow)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Plain_MemoryPerRow(benchmark::State& state) {
    QSqlDatabase db = plainDatabase(LargeRows);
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
        rig.grid.setDataSource(&rig.source);
        peak.restart();
        output(rig.grid, state);
        state.counters["peak_kb"] = peak.kilobytes();
    }
}

void BM_Grid_HtmlExport(benchmark::State& state) {
    QTemporaryDir dir;
    gridOutput(state, [&dir](ui::DataGrid& grid, benchmark::State&) {
        grid.exportHtml(dir.filePath(QStringLiteral("out.htm")), false);
    });
}
BENCHMARK(BM_Grid_HtmlExport)->Apply(outputSizes);

// The same for plain Qt: a SQL model over the first rows of the table, walked to the end.
template <typename Output>
void plainOutput(benchmark::State& state, Output output) {
    QSqlDatabase db = plainDatabase(state.range(0));
    for (auto _ : state) {
        HeapPeak peak;
        QSqlQueryModel model;
        model.setQuery(QStringLiteral("select * from big"), db);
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
        s.counters["pages"] = grid.print(printer, false);
    });
}
BENCHMARK(BM_Grid_PrintPdf)->Apply(outputSizes);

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
