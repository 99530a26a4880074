#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <QStandardItemModel>
#include <QTreeView>

#include "BenchProgram.h"
#include "EventClock.h"

namespace {

// The first text a process draws loads fonts and glyph caches; that cost belongs to no
// benchmark, so it is paid here.
void warmUp() {
    QStandardItemModel model;
    for (int i = 0; i < 100; ++i) {
        model.appendRow(new QStandardItem(QStringLiteral("%1 Establishment line %1").arg(i)));
    }
    QTreeView view;
    view.setModel(&model);
    view.resize(400, 600);
    view.show();
    QCoreApplication::processEvents();
    view.scrollToBottom();
    QCoreApplication::processEvents();
}

}  // namespace

// The widgets under test need an application; without a display they draw off screen.
int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    if (argc == 3 && QByteArray(argv[1]) == "--start-child") {
        QApplication app(argc, argv);
        return runStartChild(QString::fromLatin1(argv[2]));
    }
    // The program leaves the engine's allocation count off; the memory benchmark reads it.
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 1);
    EventClock app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    warmUp();
    benchmark::RunSpecifiedBenchmarks();
    app.tearDown();
    benchmark::Shutdown();
    return 0;
}
