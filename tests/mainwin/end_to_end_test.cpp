#include <gtest/gtest.h>

#include <QAction>
#include <QTimer>

#include "core/AppContext.h"
#include "core/Settings.h"
#include "core/Tarvo2002.h"
#include "mainwin/Main.h"
#include "mainwin/frmMain.h"
#include "platform/registry/Settings.h"
#include "support/QStringPrinter.h"
#include "support/SampleDisc.h"
#include "support/ScriptedDialogs.h"

// The whole start on a copy of the sample disc (the start compacts the report database of its
// Auxil folder), File > Open through the dialog, and the shutdown.
TEST(EndToEnd, FileOpenEntersTheRecentFilesAndShutdownSavesThePlacement) {
    SampleDisc disc;
    disc.addDataFile(QStringLiteral("IA"), QStringLiteral("IA0200A1"));

    QString chosen;
    QStringList menuAfterOpen;
    QString statusAfterOpen;
    bool launcherAfterOpen = true;
    ScriptedDialogs dialogs;
    const int code = Main(appContext(), [&](frmMain& main) {
        chosen = folders().gDataDir + QStringLiteral("IA\\IA0200A1.mdb");
        dialogs.expectFileOpen(chosen);
        main.menus().item(QStringLiteral("mnuFileOpen"))->trigger();
        statusAfterOpen = main.statusText();
        launcherAfterOpen = main.launcherVisible();
        for (int i = 0; i < kMRUCount; ++i) {
            if (main.mnuFileMRU(i)->isVisible()) {
                menuAfterOpen << main.mruCaption(i);
            }
        }
        QTimer::singleShot(0, &main, [&main] { main.menus().mnuFileExit_Click(); });
    });

    EXPECT_EQ(code, 0);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().file.filter, QStringLiteral("Access Files (*.MDB)|*.MDB"));
    EXPECT_EQ(statusAfterOpen, chosen);
    EXPECT_FALSE(launcherAfterOpen);
    EXPECT_EQ(menuAfterOpen, QStringList({chosen}));
    EXPECT_EQ(getAppSetting(QStringLiteral("RecentFile"), QStringLiteral("Recent0")), chosen);
    EXPECT_NE(registry::getSetting(kAppTitle, QStringLiteral("Settings"),
                                   QStringLiteral("MainWidth"), QStringLiteral("-")),
              QStringLiteral("-"));
}
