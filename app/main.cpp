#include <QApplication>
#include <QTimer>
#include <cstdio>

#include "mainwin/Main.h"
#include "mainwin/frmMain.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvo02"));
    QApplication::setOrganizationName(QStringLiteral("Harnwick"));
    QApplication::setApplicationVersion(QStringLiteral(TARVO02_VERSION));

    // Start-up checks of the tests: report the shown window and its status line, then close
    // it normally; or wait until a later copy hands over, report that, and close.
    const bool quitAfterShow = qEnvironmentVariableIsSet("TARVO02_QUIT_AFTER_SHOW");
    const bool quitOnActivate = qEnvironmentVariableIsSet("TARVO02_QUIT_ON_ACTIVATE");
    if (!quitAfterShow && !quitOnActivate) {
        return Main();
    }
    return Main([=](frmMain& main) {
        std::printf("shown: %s\nstatus: %s\n", qPrintable(main.windowTitle()),
                    qPrintable(main.statusText()));
        std::fflush(stdout);
        if (quitOnActivate) {
            QObject::connect(&main, &frmMain::broughtToFront, &main, [&main] {
                std::printf("activated\n");
                std::fflush(stdout);
                main.close();
            });
        }
        if (quitAfterShow) {
            QTimer::singleShot(0, &main, [&main] { main.close(); });
        }
    });
}
