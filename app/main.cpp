#include <QApplication>
#include <QTimer>
#include <cstdio>

#include "mainwin/frmMain.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvo02"));

    frmMain main;
    main.show();

    // Start-up check used by the smoke test: report the shown window, then close it normally.
    if (qEnvironmentVariableIsSet("TARVO02_QUIT_AFTER_SHOW")) {
        QTimer::singleShot(0, &main, [&main] {
            std::printf("shown: %s\n", qPrintable(main.windowTitle()));
            std::fflush(stdout);
            main.close();
        });
    }
    return QApplication::exec();
}
