// Start-up on the sample disc to the main window painted with its status, beside a bare Qt
// main window with a status bar, in one run. The program starts in-process through Main() on a
// copy of the build's dictionary (the start compacts the report database), with settings in a
// temporary folder; the clock runs from the call until the first paint of the main window
// after its status line has its text.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>

#include "BenchProgram.h"
#include "core/AppContext.h"
#include "mainwin/Main.h"
#include "mainwin/frmMain.h"
#include "platform/registry/Settings.h"

namespace {

// Counts the paints of a window and everything in it.
class Painted : public QObject {
  public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return false;
    }
    int paints = 0;
};

// A data drive holding the marker and a copy of the build's dictionary; settings in a
// temporary folder.
struct Disc {
    Disc() { registry::setConfigFolder(config.path()); }
    ~Disc() { registry::setConfigFolder(QString()); }
    BenchDisc drive;
    QTemporaryDir config;
};

void BM_StartUpToMainWindowWithStatus(benchmark::State& state) {
    Disc disc;
    for (auto _ : state) {
        AppContext context;
        context.folders.commandLine = QStringLiteral("TARVO02");
        QElapsedTimer clock;
        clock.start();
        qint64 elapsed = -1;
        Painted painted;
        Main(context, [&](frmMain& main) {
            for (QWidget* w : main.findChildren<QWidget*>()) {
                w->installEventFilter(&painted);
            }
            main.installEventFilter(&painted);
            auto* poll = new QTimer(&main);
            QObject::connect(poll, &QTimer::timeout, &main, [&, poll] {
                if (painted.paints > 0 && !main.statusText().isEmpty()) {
                    elapsed = clock.nsecsElapsed();
                    poll->stop();
                    main.close();
                }
            });
            poll->start(0);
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
        QMainWindow window;
        window.setCentralWidget(new QLabel(QStringLiteral("Tarvo02")));
        window.statusBar()->showMessage(QStringLiteral("Harnwick D:\\"));
        Painted painted;
        window.installEventFilter(&painted);
        window.resize(1000, 700);
        window.show();
        while (painted.paints == 0) {
            QCoreApplication::processEvents();
        }
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
}
BENCHMARK(BM_StartUpBareQtWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
