// Save As of the large table from its grid window (the real 2,000,000-row table of the sample
// generator, the default style as displayed, and the raw records), each format that holds that
// many rows and the HTML page and XML rowset, beside the sqlite3 program writing the same table:
// `-csv` into a file for the text, dBase and displayed saves, its own copy into a new database file
// for the raw .mdb. The save runs as the user runs it: the window's Save As command, Qt's file
// dialog answered by keys; it is timed from the Enter that confirms the dialog until its first
// message box ("Finished Saving!") is painted; the sqlite3 program from its start, with its start
// alone measured apart. Also the resident memory's growth while the rows are written, and the
// gaps of a 5 ms timer from the Enter on (how long a click on a menu waits).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <vector>

#include "LargeTableProgram.h"
#include "browser/GridViewCommands.h"
#include "browser/frmGridView.h"
#include "core/DisplayPrefs.h"
#include "platform/db/Recordset.h"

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

// The user at the program's own Save As dialog and message boxes (the real ones, so the
// benchmark needs a display): once the file dialog has stood a moment, the path is typed into its
// name box and Enter pressed (the clocks start at that key); each message box after the save is
// closed by Enter once painted. The save ends, for the user, at the first paint of its first
// message box ("Finished Saving!"; "Done" for XML).
class SaveByKeys : public QObject {
  public:
    // A user takes longer than this to read the dialog and type; the folder's listing, read in
    // the background, is in by then as it is for the user.
    static constexpr int DialogStandsMs = 300;

    SaveByKeys(QString hostFile, std::function<void()> atEnter)
        : m_file(std::move(hostFile)), m_atEnter(std::move(atEnter)) {
        qApp->installEventFilter(this);
    }
    ~SaveByKeys() override { qApp->removeEventFilter(this); }

    // From the Enter in the dialog.
    QElapsedTimer m_sinceEnter;
    double m_firstMessageMs = -1;
    QString m_firstMessage;

  protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() != QEvent::Paint || !receiver->isWidgetType()) {
            return false;
        }
        QWidget* window = static_cast<QWidget*>(receiver)->window();
        if (auto* dialog = qobject_cast<QFileDialog*>(window); dialog && !m_entered) {
            m_entered = true;
            QTimer::singleShot(DialogStandsMs, dialog, [this, dialog] { enterName(*dialog); });
        } else if (auto* box = qobject_cast<QMessageBox*>(window); box && box != m_lastBox) {
            m_lastBox = box;
            if (m_firstMessageMs < 0) {
                m_firstMessageMs = double(m_sinceEnter.nsecsElapsed()) / 1e6;
                m_firstMessage = box->text();
            }
            QTimer::singleShot(0, box, [box] { pressEnter(box); });
        }
        return false;
    }

  private:
    void enterName(QFileDialog& dialog) {
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!name || QApplication::activeModalWidget() != &dialog) {
            dialog.reject();
            return;
        }
        name->setFocus();
        name->setText(m_file);
        m_sinceEnter.start();
        m_atEnter();
        pressEnter(name);
    }

    static void pressEnter(QWidget* target) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &release);
    }

    QString m_file;
    std::function<void()> m_atEnter;
    bool m_entered = false;
    QPointer<QMessageBox> m_lastBox;
};

// style 1 as displayed, 2 raw (the preference the Save As reads); format by extension.
void saveTable(benchmark::State& state, const QString& table, const char* extension, int style) {
    SaveWindows& w = saveWindows();
    frmGridView* window = table == ZipTable ? w.zip : w.large;
    QDir::temp().mkpath(QStringLiteral("tarvo-bench"));
    QTemporaryDir dir(QDir::temp().filePath(QStringLiteral("tarvo-bench/saveas-XXXXXX")));
    const QString source = w.program.hostFile(table);
    const QString ours = dir.filePath(QStringLiteral("saved.") + QLatin1String(extension));
    const QString theirs = dir.filePath(QStringLiteral("theirs.") + QLatin1String(extension));
    std::vector<double> times, cliTimes;
    double bestStart = 1e300, longestGap = 0, longestGapEnd = 0, firstAnswer = 0;
    double growth = 0;
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        state.SkipWithError("the save dialog is the program's own: run under an X display");
        return;
    }
    for (auto _ : state) {
        for (int run = 0; run < Runs; ++run) {
            QFile::remove(ours);
            QFile::remove(dir.filePath(QStringLiteral("saved.rl")));
            displayPrefs().FormatFlag = style == 1 ? 1 : 0;
            // The window is on screen before its Save As is chosen.
            QCoreApplication::processEvents();
            const ResidentGrowth growthOfSave;
            // The window's answers from Enter on: the gaps of a 5 ms timer, the first of them
            // how long the window took to answer at all.
            QElapsedTimer gap;
            double gapMs = 0, gapEnd = 0, firstGapMs = -1;
            QTimer tick;
            tick.setInterval(5);
            SaveByKeys user(ours, [&] {
                tick.start();
                gap.start();
            });
            QObject::connect(&tick, &QTimer::timeout, [&] {
                if (user.m_firstMessageMs >= 0) {
                    tick.stop();  // the save is over for the user
                    return;
                }
                const double ms = double(gap.nsecsElapsed()) / 1e6;
                if (firstGapMs < 0) {
                    firstGapMs = ms;
                }
                if (ms > gapMs) {
                    gapMs = ms;
                    gapEnd = double(user.m_sinceEnter.nsecsElapsed()) / 1e6;
                }
                gap.restart();
            });
            window->commands().mnuFileSaveAs_Click();
            tick.stop();
            const double ms = user.m_firstMessageMs;
            if (ms < 0 || !QFile::exists(ours) ||
                (user.m_firstMessage != QLatin1String("Finished Saving!") &&
                 user.m_firstMessage != QLatin1String("Done"))) {
                const std::string failure =
                    "the save failed: " + user.m_firstMessage.toLocal8Bit().toStdString();
                state.SkipWithError(failure.c_str());
                return;
            }
            times.push_back(ms);
            growth = std::max(growth, growthOfSave.mb());
            firstAnswer = std::max(firstAnswer, firstGapMs);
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
    // Where the longest gap ended, from Enter (the save's length is ours_ms).
    state.counters["gap_end_ms"] = longestGapEnd;
    // The longest of the runs' first gaps: Enter to the window's first answer.
    state.counters["first_answer_ms"] = firstAnswer;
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
