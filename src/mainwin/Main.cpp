#include "mainwin/Main.h"

#include <QApplication>
#include <memory>

#include "core/AppContext.h"
#include "core/ErrorBox.h"
#include "core/InstanceChannel.h"
#include "core/Settings.h"
#include "core/Tarvo2002.h"
#include "mainwin/ProgramIcon.h"
#include "mainwin/frmMain.h"
#include "mainwin/frmSplash.h"

void SetApplicationInfo() {
    QApplication::setApplicationName(kAppTitle);
    QApplication::setOrganizationName(QStringLiteral("Harnwick"));
    QApplication::setApplicationVersion(QStringLiteral(TARVO02_VERSION));
    QApplication::setWindowIcon(ProgramIcon());
}

int Main(AppContext& context, const std::function<void(frmMain&)>& shown) {
    const ContextScope current(context);
    InstanceChannel channel;
    if (CheckPrevInstance(channel)) {
        return 0;
    }
    try {
        auto splash = std::make_unique<frmSplash>();
        splash->show();
        splash->activateWindow();
        splash->repaint();
        DoEvents();

        frmMain main;
        QObject::connect(&channel, &InstanceChannel::activationRequested, &main,
                         &frmMain::bringToFront);
        if (!main.Form_Load()) {
            return 0;
        }
        splash.reset();
        main.show();
        if (shown) {
            shown(main);
        }
        return QApplication::exec();
    } catch (...) {
        ShowError();
        return 1;
    }
}
