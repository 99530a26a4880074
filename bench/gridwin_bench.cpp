// The grid window on a large table: File > Open to the first formatted screen (the file opened,
// the rows counted, the background fetch started, the columns built from the dictionary), a
// jump to the last row, and screens of value cells read at random rows. The table comes from
// the sample generator's large file (TARVO02_BENCH_ROWS rows, default 2,000,000), kept in the
// temporary folder and reused by later runs; the dictionary is a copy of the build's.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QRandomGenerator>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "BenchProgram.h"
#include "EventClock.h"
#include "LargeTableProgram.h"
#include "browser/GridFilterPane.h"
#include "browser/frmGridView.h"
#include "core/AppContext.h"
#include "core/FinderCriteria.h"
#include "core/HeadCols.h"
#include "finder/frmDataSet02.h"
#include "mainwin/frmMain.h"
#include "platform/db/Recordset.h"
#include "platform/fs/Paths.h"
#include "platform/ui/ScriptedResponder.h"
#include "platform/ui/grid/DataGrid.h"
#include "platform/ui/grid/GridPreview.h"
#include "platform/ui/grid/GridView.h"
#include "platform/ui/tree/OnDemandTree.h"
#include "tablewin/PrintPreviewGrid.h"

namespace {

constexpr int kScreenRows = 40;

using Program = LargeTableProgram;

Program& program() {
    return SharedForRun<Program>();
}

// Formats one screen of the grid's visible columns from `row` on, as painting does.
void formatScreen(ui::DataGrid& grid, qint64 row) {
    const QList<int> columns = grid.output().visibleColumns();
    for (qint64 r = row; r < row + kScreenRows && r < grid.rowCount(); ++r) {
        for (const int c : columns) {
            benchmark::DoNotOptimize(grid.output().displayText(r, c));
        }
    }
}

void close(frmGridView* window) {
    window->parentWidget()->close();
    QCoreApplication::processEvents();
}

void BM_OpenToFirstScreen(benchmark::State& state) {
    Program& p = program();
    for (auto _ : state) {
        frmGridView* window = p.open();
        formatScreen(*window->TDBGGridView(), 0);
        state.PauseTiming();
        close(window);
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(rowCount());
}
BENCHMARK(BM_OpenToFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_JumpToLastRow(benchmark::State& state) {
    Program& p = program();
    frmGridView* window = p.open();
    ui::DataGrid& grid = *window->TDBGGridView();
    window->rsTable()->recordCount();  // the whole fetch, outside the timing
    for (auto _ : state) {
        grid.setCurrentRow(grid.rowCount() - 1);
        formatScreen(grid, grid.rowCount() - kScreenRows);
        state.PauseTiming();
        grid.setCurrentRow(0);
        grid.redraw();
        state.ResumeTiming();
    }
    close(window);
}
BENCHMARK(BM_JumpToLastRow)->Unit(benchmark::kMillisecond)->Iterations(5);

// Value cells (flag overlay, number format) and row numbers of a screen at a random row.
void BM_ScreenAtRandomRow(benchmark::State& state) {
    Program& p = program();
    frmGridView* window = p.open();
    ui::DataGrid& grid = *window->TDBGGridView();
    window->rsTable()->recordCount();
    QRandomGenerator random(7);
    for (auto _ : state) {
        formatScreen(grid, random.bounded(grid.rowCount() - kScreenRows));
        state.PauseTiming();
        grid.redraw();
        state.ResumeTiming();
    }
    close(window);
}
BENCHMARK(BM_ScreenAtRandomRow)->Unit(benchmark::kMillisecond)->Iterations(20);

// The same rows counted by SQLite alone, on a fresh connection: what the window adds is the
// difference to the open above.
void BM_Sqlite3CountSameRows(benchmark::State& state) {
    const QString file = LargeTableProgram::file();
    for (auto _ : state) {
        sqlite3* h = nullptr;
        sqlite3_open_v2(QFile::encodeName(file).constData(), &h, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(h, "select count(*) from VL0200B1", -1, &stmt, nullptr);
        sqlite3_step(stmt);
        benchmark::DoNotOptimize(sqlite3_column_int64(stmt, 0));
        sqlite3_finalize(stmt);
        sqlite3_close(h);
    }
}
BENCHMARK(BM_Sqlite3CountSameRows)->Unit(benchmark::kMillisecond)->Iterations(3);

// While the rest of the rows arrive the window must stay responsive: the longest gap between
// two ticks of a 5 ms timer, from the open until the fetch ends.
void BM_LongestBlockWhileRowsArrive(benchmark::State& state) {
    Program& p = program();
    double longest = 0;
    for (auto _ : state) {
        frmGridView* window = p.open();
        db::Recordset* rs = window->rsTable();
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            longest = std::max(longest, double(now - last));
            last = now;
        });
        tick.start(5);
        while (rs->isFetching()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        state.PauseTiming();
        close(window);
        state.ResumeTiming();
    }
    state.counters["longest_block_ms"] = longest;
}
BENCHMARK(BM_LongestBlockWhileRowsArrive)->Unit(benchmark::kMillisecond)->Iterations(2);

// Closing the window while rows still arrive: the time the close takes.
void BM_CloseWhileRowsArrive(benchmark::State& state) {
    Program& p = program();
    for (auto _ : state) {
        state.PauseTiming();
        frmGridView* window = p.open();
        state.ResumeTiming();
        close(window);
    }
}
BENCHMARK(BM_CloseWhileRowsArrive)->Unit(benchmark::kMillisecond)->Iterations(3);

// Counts the paints of one widget.
class PaintCounter : public QObject {
  public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return false;
    }
};

// Enter in File > Open to the window painted with its first rows and its row status ("1 of "
// and the count): the large table (argument 0) beside a table of the same layout with 1,000
// rows (argument 1). Then, while the rest of the rows arrive, the longest event the loop hands
// out (counter longest_slice_ms, and its processor time).
void BM_EnterToFirstRowsPainted(benchmark::State& state) {
    Program& p = program();
    const bool small = state.range(0) == 1;
    const QString status = QStringLiteral("1 of ") +
                           QString::number(small ? LargeTableProgram::SmallRows : rowCount());
    double longest = 0;
    double longestCpu = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        p.main().setLauncherVisible(false);  // as File > Open does
        frmGridView* window = p.open(small);
        PaintCounter painted(window->TDBGGridView()->view().viewport());
        QLabel* panel = p.main().panel(QStringLiteral("pnlRecs"));
        for (;;) {
            QCoreApplication::processEvents();
            if (panel->text() == status && painted.paints > 0) {
                QCoreApplication::processEvents();  // the status panel's own repaint
                break;
            }
            if (clock.elapsed() > 20000) {
                state.SkipWithError("the window never showed its rows and count");
                break;
            }
        }
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        EventClock::instance().reset();
        while (window->rsTable()->isFetching()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        longest = std::max(longest, EventClock::instance().longestMs());
        longestCpu = std::max(longestCpu, EventClock::instance().longestCpuMs());
        close(window);
    }
    state.counters["longest_slice_ms"] = longest;
    state.counters["longest_slice_cpu_ms"] = longestCpu;
}
BENCHMARK(BM_EnterToFirstRowsPainted)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

// The grid window opened last; null when none is open.
frmGridView* lastGridWindow(frmMain& main) {
    frmGridView* last = nullptr;
    for (QMdiSubWindow* sub : main.mdiArea()->subWindowList()) {
        if (auto* grid = qobject_cast<frmGridView*>(sub->widget())) {
            last = grid;
        }
    }
    return last;
}

// The File > Open dialog as the user meets it: Qt's own file dialog on the table's folder with
// the file chosen; the clock starts when Enter is sent to its file name box.
class EnterInOpenDialog : public ui::ScriptedResponder {
  public:
    EnterInOpenDialog(QString hostFile, QElapsedTimer& clock)
        : m_file(std::move(hostFile)), m_clock(clock) {}

    ui::FileDialogResult showOpen(const ui::FileDialogRequest& request) override {
        QFileDialog dialog(QApplication::activeWindow(), request.title,
                           QFileInfo(m_file).absolutePath());
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.selectFile(QFileInfo(m_file).fileName());
        QTimer::singleShot(0, &dialog, [&dialog, this] {
            auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QWidget* target = name ? static_cast<QWidget*>(name) : &dialog;
            m_clock.start();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &press);
        });
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            return {};
        }
        return {fs::windowsPath(dialog.selectedFiles().constFirst()), request.filterIndex};
    }

  private:
    QString m_file;
    QElapsedTimer& m_clock;
};

// Notes the clock's time once the first paint of a widget that `ready` accepts is done and its
// window's backing store handed to the display: the paint runs inside the window's update, which
// flushes after painting, and the note is queued behind that update.
class PaintClock : public QObject {
  public:
    PaintClock(QWidget* widget, const QElapsedTimer& clock, std::function<bool()> ready)
        : m_clock(clock), m_ready(std::move(ready)) {
        widget->installEventFilter(this);
    }
    double ms = -1;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (!m_seen && event->type() == QEvent::Paint && m_ready()) {
            m_seen = true;
            QMetaObject::invokeMethod(
                this, [this] { ms = static_cast<double>(m_clock.nsecsElapsed()) / 1e6; },
                Qt::QueuedConnection);
        }
        return false;
    }

  private:
    const QElapsedTimer& m_clock;
    std::function<bool()> m_ready;
    bool m_seen = false;
};

// Enter in File > Open (Qt's file dialog) to the grid's first rows painted (iteration time,
// counter rows_ms) and to the status painted with the final count "1 of <rows>" (count_ms):
// the large table (first argument 0) beside the 1,000-row table (1); with the second
// argument 1 the finder is closed before every open, so each is a first open of the session
// as far as the finder goes (the dictionary's caches stay warm after the first; its figures
// are first_rows_ms and first_count_ms).
void BM_OpenDialogEnterToPainted(benchmark::State& state) {
    Program& p = program();
    const bool small = state.range(0) == 1;
    const bool firstOpen = state.range(1) == 1;
    const QString status = QStringLiteral("1 of ") +
                           QString::number(small ? LargeTableProgram::SmallRows : rowCount());
    QLabel* panel = p.main().panel(QStringLiteral("pnlRecs"));
    double rowsSum = 0, countSum = 0, firstRows = -1, firstCount = -1;
    int runs = 0;
    for (auto _ : state) {
        if (firstOpen) {
            if (frmDataSet02* finder = frmDataSet02::instance()) {
                finder->parentWidget()->close();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
        }
        QElapsedTimer clock;
        PaintClock countPainted(panel, clock, [&] { return panel->text() == status; });
        std::unique_ptr<PaintClock> rowsPainted;
        {
            EnterInOpenDialog dialog(p.hostFile(small), clock);
            p.main().mnuFileOpen_Click();
        }
        frmGridView* window = lastGridWindow(p.main());
        if (!window) {
            state.SkipWithError("the table did not open");
            return;
        }
        ui::DataGrid* grid = window->TDBGGridView();
        rowsPainted = std::make_unique<PaintClock>(grid->view().viewport(), clock,
                                                   [grid] { return grid->rowCount() > 0; });
        while (rowsPainted->ms < 0 || countPainted.ms < 0) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            if (clock.elapsed() > 20000) {
                state.SkipWithError("the window never showed its rows and count");
                return;
            }
        }
        state.SetIterationTime(rowsPainted->ms / 1e3);
        if (runs == 0) {
            firstRows = rowsPainted->ms;
            firstCount = countPainted.ms;
        }
        rowsSum += rowsPainted->ms;
        countSum += countPainted.ms;
        ++runs;
        while (window->rsTable()->isFetching()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        close(window);
    }
    state.counters["rows_ms"] = rowsSum / runs;
    state.counters["count_ms"] = countSum / runs;
    state.counters["first_rows_ms"] = firstRows;
    state.counters["first_count_ms"] = firstCount;
}
BENCHMARK(BM_OpenDialogEnterToPainted)
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

// The filter pane on the large table. Its catalogue lists no filter field, so the industry
// category is placed as the table's dictionary rows would place it.
ui::TreeNode* industryRoot(frmGridView& window) {
    GridFilterPane& pane = *window.filterPane();
    if (pane.slot(3).field.isEmpty()) {
        pane.placeCategory(QStringLiteral("NAICS2002"), QStringLiteral("Industry"),
                           QStringLiteral("DD_NAICS2002"));
        pane.addCategory(QStringLiteral("Industry"));
    }
    pane.cboCategory()->setCurrentIndex(pane.cboCategory()->findText(QStringLiteral("Industry")));
    pane.cboCategory_Click();
    return window.ssGridTree()->firstNode();
}

const char* const kSectorWhere = "NAICS2002 = '42'";

// Opening the industry root: the first level with one look-up per code and the child test
// (one look-up per child until one has rows) of each code of the first chunk. The whole
// category choice blocks the window; the figure is its wall time.
void BM_FilterTreeFirstLevel(benchmark::State& state) {
    Program& p = program();
    frmGridView* window = p.open();
    for (auto _ : state) {
        benchmark::DoNotOptimize(industryRoot(*window)->childCount());
    }
    close(window);
}
BENCHMARK(BM_FilterTreeFirstLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

// A click on a sector node: the condition, the re-query and the first formatted screen.
void BM_FilterClickToFirstScreen(benchmark::State& state) {
    Program& p = program();
    frmGridView* window = p.open();
    ui::TreeNode* root = industryRoot(*window);
    ui::TreeNode* sector = nullptr;
    for (int i = 0; i < root->childCount(); ++i) {
        if (root->child(i)->dataKey() == QLatin1String("42")) {
            sector = root->child(i);
        }
    }
    if (!sector) {
        state.SkipWithError("no sector 42");
        close(window);
        return;
    }
    for (auto _ : state) {
        window->ssGridTree()->setSelectedNode(sector);
        window->filterPane()->ssGridTree_NodeClick(sector);
        formatScreen(*window->TDBGGridView(), 0);
        state.PauseTiming();
        window->rsTable()->recordCount();
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(window->rsTable()->recordCount());
    close(window);
}
BENCHMARK(BM_FilterClickToFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(5);

// OK in the row filter on a data item (EMP > 8000, a few thousand of the rows): from the pane's
// new condition until the grid has painted and the status shows "1 of <count>"; beside it the
// sqlite3 program counting the same rows (its start measured apart). Min and median of five.
void BM_DataItemFilterToCount(benchmark::State& state) {
    Program& p = program();
    frmGridView* window = p.open();
    window->rsTable()->recordCount();
    const QString where = QStringLiteral(" where (EMP > 8000)");
    const auto sqliteMs = [&](const QStringList& arguments) {
        QElapsedTimer clock;
        clock.start();
        QProcess sqlite;
        sqlite.start(QStringLiteral("sqlite3"), arguments);
        sqlite.waitForFinished(-1);
        return std::pair(double(clock.nsecsElapsed()) / 1e6,
                         QString::fromUtf8(sqlite.readAllStandardOutput()).trimmed());
    };
    std::vector<double> ours, theirs, starts;
    QString count;
    for (auto _ : state) {
        for (int run = 0; run < 5; ++run) {
            emit window->filterPane()->requery(QString());
            window->rsTable()->recordCount();
            QCoreApplication::processEvents();
            const auto [cliMs, cliCount] =
                sqliteMs({QStringLiteral("-readonly"), p.hostFile(),
                          QStringLiteral("select count(*) from VL0200B1") + where});
            theirs.push_back(cliMs);
            count = cliCount;
            starts.push_back(
                sqliteMs({QStringLiteral(":memory:"), QStringLiteral("select 1")}).first);
            const QString status = QStringLiteral("1 of ") + count;
            QLabel* panel = p.main().panel(QStringLiteral("pnlRecs"));
            QElapsedTimer clock;
            clock.start();
            emit window->filterPane()->requery(where);
            while (panel->text() != status) {
                QCoreApplication::processEvents();
                if (clock.elapsed() > 20000) {
                    state.SkipWithError("the count never showed");
                    break;
                }
            }
            QCoreApplication::processEvents();  // the status and the rows painted
            ours.push_back(double(clock.nsecsElapsed()) / 1e6);
        }
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    state.counters["rows"] = count.toDouble();
    state.counters["ours_min_ms"] = *std::min_element(ours.begin(), ours.end());
    state.counters["ours_median_ms"] = median(ours);
    state.counters["sqlite3_min_ms"] = *std::min_element(theirs.begin(), theirs.end());
    state.counters["sqlite3_median_ms"] = median(theirs);
    state.counters["sqlite3_start_ms"] = *std::min_element(starts.begin(), starts.end());
    state.counters["ratio_min"] = state.counters["ours_min_ms"] / state.counters["sqlite3_min_ms"];
    close(window);
}
BENCHMARK(BM_DataItemFilterToCount)->Unit(benchmark::kMillisecond)->Iterations(1);

// File > Print Preview of the large table: the preview shown with its first page painted
// ("Page 1 of n"), then every row measured for the figure columns' widths while the dialog
// answers (the longest event meanwhile), and the last page painted.
void BM_PrintPreviewLargeTable(benchmark::State& state) {
    Program& p = program();
    frmGridView* window = p.open();
    window->rsTable()->recordCount();
    ui::DataGrid& grid = *window->TDBGGridView();
    LoadPrintSettings(grid);
    double firstMs = 0, allMs = 0, longest = 0;
    int pages = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        ui::GridPreview preview(grid, false, {}, &grid);
        preview.show();
        QCoreApplication::processEvents();
        firstMs = double(clock.nsecsElapsed()) / 1e6;
        EventClock::instance().reset();
        while (!preview.isMeasured()) {
            QCoreApplication::processEvents();
        }
        preview.showPage(preview.pageCount() - 1);
        QCoreApplication::processEvents();
        allMs = double(clock.nsecsElapsed()) / 1e6;
        longest = EventClock::instance().longestMs();
        pages = preview.pageCount();
    }
    state.counters["first_page_ms"] = firstMs;
    state.counters["all_measured_ms"] = allMs;
    state.counters["longest_event_ms"] = longest;
    state.counters["pages"] = pages;
    close(window);
}
BENCHMARK(BM_PrintPreviewLargeTable)->Unit(benchmark::kMillisecond)->Iterations(1);

// SQLite alone running the same WHERE to its last row, on a fresh connection.
void BM_Sqlite3SameWhere(benchmark::State& state) {
    const QString file = LargeTableProgram::file();
    const QByteArray sql = QByteArray("select * from VL0200B1 where ") + kSectorWhere;
    for (auto _ : state) {
        sqlite3* h = nullptr;
        sqlite3_open_v2(QFile::encodeName(file).constData(), &h, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(h, sql.constData(), -1, &stmt, nullptr);
        qint64 rows = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            ++rows;
        }
        benchmark::DoNotOptimize(rows);
        sqlite3_finalize(stmt);
        sqlite3_close(h);
    }
}
BENCHMARK(BM_Sqlite3SameWhere)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

// Format > Goto > Last Record once the fetch has finished: the command to the last screen
// formatted (target: within 100 ms).
void BM_GotoLastRowCommand(benchmark::State& state) {
    Program& p = program();
    frmGridView* window = p.open();
    ui::DataGrid& grid = *window->TDBGGridView();
    window->rsTable()->recordCount();
    window->MaxRow();
    for (auto _ : state) {
        window->GotoRec(0);
        formatScreen(grid, grid.rowCount() - kScreenRows);
        state.PauseTiming();
        window->GotoRec(1);
        grid.redraw();
        state.ResumeTiming();
    }
    close(window);
}
BENCHMARK(BM_GotoLastRowCommand)->Unit(benchmark::kMillisecond)->Iterations(5);

// Format > Goto > "Record n..." to three quarters down, walked in steps of 100 rows with the
// window's events run between them.
void BM_GotoFarRowCommand(benchmark::State& state) {
    Program& p = program();
    frmGridView* window = p.open();
    ui::DataGrid& grid = *window->TDBGGridView();
    window->rsTable()->recordCount();
    const auto target = static_cast<qint32>(window->MaxRow().toLongLong() * 3 / 4);
    for (auto _ : state) {
        window->GotoRec(target);
        formatScreen(grid, target - 1);
        state.PauseTiming();
        window->GotoRec(1);
        state.ResumeTiming();
    }
    state.counters["row"] = target;
    close(window);
}
BENCHMARK(BM_GotoFarRowCommand)->Unit(benchmark::kMillisecond)->Iterations(3);

// The Sort command's key on three fields applied to the window's rows until they are all in
// order, beside the sqlite3 program running the same ORDER BY (rows thrown away); best of
// three each, in turn.
void BM_SortByThreeKeys(benchmark::State& state) {
    Program& p = program();
    frmGridView* window = p.open();
    db::Recordset& rows = *window->rsTable();
    rows.recordCount();
    const QString file = LargeTableProgram::file();
    double ours = 1e300, cli = 1e300;
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer t;
            t.start();
            rows.setSort(QStringLiteral("ST ASC,EMP DESC,ESTAB ASC"));
            benchmark::DoNotOptimize(rows.recordCount());
            ours = std::min(ours, double(t.nsecsElapsed()) / 1e6);
            rows.setSort(QString());
            rows.recordCount();

            t.start();
            QProcess sqlite;
            sqlite.setStandardOutputFile(QProcess::nullDevice());
            sqlite.start(QStringLiteral("sqlite3"),
                         {QStringLiteral("-readonly"), file,
                          QStringLiteral("select rowid from VL0200B1 order by ST, EMP desc, "
                                         "ESTAB")});
            sqlite.waitForFinished(-1);
            cli = std::min(cli, double(t.nsecsElapsed()) / 1e6);
        }
    }
    state.counters["ours_ms"] = ours;
    state.counters["sqlite3_ms"] = cli;
    state.counters["ratio"] = ours / cli;
    close(window);
}
BENCHMARK(BM_SortByThreeKeys)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same key as the Sort command applies it: in the background, the window's events running,
// until the rows switch to the new order. The longest event meanwhile is the longest stretch
// in which the window could not answer (counter longest_slice_ms, and its processor time).
void BM_SortInTheBackground(benchmark::State& state) {
    Program& p = program();
    frmGridView* window = p.open();
    db::Recordset& rows = *window->rsTable();
    rows.recordCount();
    double longest = 0;
    double longestCpu = 0;
    for (auto _ : state) {
        EventClock::instance().reset();
        rows.beginSort(QStringLiteral("ST ASC,EMP DESC,ESTAB ASC"));
        while (rows.isSorting()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 15);
        }
        longest = std::max(longest, EventClock::instance().longestMs());
        longestCpu = std::max(longestCpu, EventClock::instance().longestCpuMs());
        state.PauseTiming();
        rows.setSort(QString());
        rows.recordCount();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["longest_slice_ms"] = longest;
    state.counters["longest_slice_cpu_ms"] = longestCpu;
    close(window);
}
BENCHMARK(BM_SortInTheBackground)->Unit(benchmark::kMillisecond)->Iterations(3);
