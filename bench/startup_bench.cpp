// Start-up on the sample disc to the main window painted with its status ("Harnwick D:\"), beside
// a bare Qt main window with a status bar, in one run: as processes (what the user waits for,
// from the process's start to the line the child prints at that paint; the program is this
// benchmark program started as the program, the bare window a minimal Qt program of its own,
// bare_qt_window), and in-process. The program starts in-process through Main() on a copy of the
// build's dictionary (the report database is compacted after the first paint, outside the
// clock), with settings in a temporary folder; the clock runs from the call until the first paint
// of the main window after its status line shows the data drive.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QProcess>
#include <QStatusBar>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

#include "BenchProgram.h"
#include "core/AppContext.h"
#include "core/ErrorBox.h"
#include "mainwin/Main.h"
#include "mainwin/frmMain.h"
#include "platform/registry/Settings.h"

namespace {

// Counts the paints of a window and everything in it; `first`, when set, runs at the first.
class Painted : public QObject {
  public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && paints++ == 0 && first) {
            first();
        }
        return false;
    }
    int paints = 0;
    std::function<void()> first;
};

// The child's line at its first paint.
void reportPainted() {
    std::printf("painted\n");
    std::fflush(stdout);
}

// At the main window's first paint with the data drive in its status: calls `painted`, then
// closes it. The call is queued at normal priority from that paint, so it comes once the paint is
// done and before the work the window leaves until after its first paint.
void closeAtStatusPainted(frmMain& main, const std::function<void()>& painted) {
    auto* paints = new Painted;
    paints->setParent(&main);
    paints->first = [&main, painted, paints] {
        QMetaObject::invokeMethod(
            &main,
            [&main, painted, paints] {
                if (main.statusText().startsWith(kIdleStatus + u' ')) {
                    painted();
                    main.close();
                } else {
                    paints->paints = 0;  // the next paint looks again
                }
            },
            Qt::QueuedConnection);
    };
    for (QWidget* w : main.findChildren<QWidget*>()) {
        w->installEventFilter(paints);
    }
    main.installEventFilter(paints);
}

// A bare Qt main window with a status bar, shown until its first paint.
void showBareWindow() {
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("Tarvo02")));
    window.statusBar()->showMessage(QStringLiteral("Harnwick D:\\"));
    Painted painted;
    window.installEventFilter(&painted);
    window.resize(1000, 700);
    window.show();
    while (painted.paints == 0) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

// A data drive holding the marker and a copy of the build's dictionary; settings in a
// temporary folder.
struct Disc {
    // Both in the current context.
    void use() const {
        registry::setConfigFolder(config.path());
        drive.map();
    }
    BenchDisc drive;
    QTemporaryDir config;
};

void BM_StartUpToMainWindowWithStatus(benchmark::State& state) {
    const Disc disc;
    for (auto _ : state) {
        AppContext context;
        const ContextScope current(context);
        disc.use();
        context.folders.commandLine = QStringLiteral("TARVO02");
        QElapsedTimer clock;
        clock.start();
        qint64 elapsed = -1;
        Main(context, [&](frmMain& main) {
            closeAtStatusPainted(main, [&] { elapsed = clock.nsecsElapsed(); });
        });
        if (elapsed < 0) {
            state.SkipWithError("the main window never showed its status");
            return;
        }
        state.SetIterationTime(elapsed / 1e9);
    }
}
BENCHMARK(BM_StartUpToMainWindowWithStatus)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

void BM_StartUpBareQtWindow(benchmark::State& state) {
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        showBareWindow();
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
}
BENCHMARK(BM_StartUpBareQtWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The program's folder as installed: this benchmark program beside the build's Auxil and Help
// folders and the sample disc (a copy of the executable: the program finds its folders beside
// the real file).
class Install {
  public:
    Install() {
        const QString folder = m_dir.path();
        QFile::copy(QCoreApplication::applicationFilePath(), program());
        for (const char* sub : {"Auxil", "Help"}) {
            const QDir from(buildDir() + u'/' + QLatin1String(sub));
            QDir().mkpath(folder + u'/' + QLatin1String(sub));
            for (const QString& name : from.entryList(QDir::Files)) {
                QFile::copy(from.filePath(name), folder + u'/' + QLatin1String(sub) + u'/' + name);
            }
        }
        QFile::link(buildDir() + QStringLiteral("/disc"), folder + QStringLiteral("/disc"));
    }
    QString program() const { return m_dir.path() + QStringLiteral("/tarvo_bench"); }

  private:
    QTemporaryDir m_dir;
};

// Milliseconds from the start of a child process to its "painted" line, on the benchmark's own
// display (X when there is one).
double timedChild(const QString& program, const QStringList& arguments) {
    QTemporaryDir config, runtime, data;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TARVO02_CONFIG_DIR"), config.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
    env.remove(QStringLiteral("TARVO02_DRIVES"));
    QProcess child;
    child.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    child.start(program, arguments);
    double ms = -1;
    while (child.waitForReadyRead(60000)) {
        if (child.readAllStandardOutput().contains("painted")) {
            ms = double(clock.nsecsElapsed()) / 1e6;
            break;
        }
    }
    child.waitForFinished(60000);
    return ms;
}

void BM_StartUpProcesses(benchmark::State& state) {
    const Install install;
    const QString bareProgram = QCoreApplication::applicationDirPath() + "/bare_qt_window";
    double ours = 1e300, bare = 1e300;
    for (auto _ : state) {
        for (int run = 0; run < 5; ++run) {
            const double program =
                timedChild(install.program(), {QStringLiteral("--start-child"), "program"});
            const double plain = timedChild(bareProgram, {});
            if (program < 0 || plain < 0) {
                state.SkipWithError("a child never painted");
                return;
            }
            ours = std::min(ours, program);
            bare = std::min(bare, plain);
        }
    }
    state.counters["program_ms"] = ours;
    state.counters["bare_qt_ms"] = bare;
    state.counters["ratio"] = ours / bare;
}
BENCHMARK(BM_StartUpProcesses)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int runStartChild(const QString& mode) {
    if (mode != QLatin1String("program")) {
        return 2;
    }
    SetApplicationInfo();
    AppContext context;
    return Main(context, [](frmMain& main) { closeAtStatusPainted(main, reportPainted); });
}
