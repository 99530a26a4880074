/*
 * Sets the application-wide title, organisation, version and icon, and runs the start-up sequence:
 * the single-instance check, the splash, loading and showing the main window, the event loop and
 * the final settings flush.
 */
#include "mainwin/Main.h"

#include <QApplication>
#include <QStatusBar>
#include <memory>

#include "core/AppContext.h"
#include "core/ErrorBox.h"
#include "core/InstanceChannel.h"
#include "core/Settings.h"
#include "core/Tarvo2002.h"
#include "mainwin/ProgramIcon.h"
#include "mainwin/frmMain.h"
#include "mainwin/frmSplash.h"
#include "platform/ui/AfterPaints.h"

void SetApplicationInfo() {
    QApplication::setApplicationName(kAppTitle);
    QApplication::setOrganizationName(QStringLiteral("Harnwick"));
    QApplication::setApplicationVersion(QStringLiteral(TARVO02_VERSION));
    QApplication::setWindowIcon(ProgramIcon());
}

int Main(AppContext& context, const std::function<void(frmMain&)>& shown) {
    // The scope guard keeps context current until Main returns, so the event loop runs with it
    // too.
    const ContextScope current(context);
    InstanceChannel channel;
    // When the check reports another copy, Main returns 0 before anything is shown.
    if (CheckPrevInstance(channel)) {
        return 0;
    }
    try {
        auto splash = std::make_unique<frmSplash>();
        splash->show();
        splash->activateWindow();
        // repaint draws the splash at once, and DoEvents lets it reach the screen before the main
        // window starts loading.
        splash->repaint();
        DoEvents();

        frmMain main;
        QObject::connect(&channel, &InstanceChannel::activationRequested, &main,
                         &frmMain::bringToFront);
        // A failed load ends with exit code 0 and no event loop; the splash is destroyed along
        // with its unique_ptr.
        if (!main.Form_Load()) {
            return 0;
        }
        // The splash goes once the main window has painted: closed before, the screen shows
        // what lies under both until that paint.
        main.show();
        ui::runAfterFirstPaint(main.statusBar(), [&splash] { splash.reset(); });
        if (shown) {
            shown(main);
        }
        const int exitCode = QApplication::exec();
        FinishSettings();  // the placement saved as the window closed, among others
        return exitCode;
    } catch (...) {
        ShowError();
        return 1;
    }
}
