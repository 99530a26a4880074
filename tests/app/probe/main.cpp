// The program as the start-up tests run it: the real start, reporting what it shows.
#include <QApplication>
#include <QTimer>
#include <cstdio>

#include "core/AppContext.h"
#include "mainwin/Main.h"
#include "mainwin/frmMain.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    SetApplicationInfo();

    // Reports the shown window and its status line, then closes it normally; or waits until a
    // later copy hands over, reports that, and closes.
    const bool quitOnActivate = qEnvironmentVariableIsSet("TARVO02_QUIT_ON_ACTIVATE");
    const bool quitAfterShow = !quitOnActivate;
    AppContext context;
    return Main(context, [=](frmMain& main) {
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
