#include <gtest/gtest.h>

#include <QAction>
#include <QTimer>
#include <cerrno>
#include <optional>

#include "core/AppContext.h"
#include "core/Settings.h"
#include "core/Tarvo2002.h"
#include "mainwin/Main.h"
#include "mainwin/frmMain.h"
#include "platform/output/FileWrite.h"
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

// A settings folder whose disk fails after the start: the program says so once as the user goes
// on, and, as it ends, waits for the placement it saved and says that it was not saved.
TEST(EndToEnd, AtTheEndTheProgramSaysThatItsLastSettingsWereNotSaved) {
    SampleDisc disc;
    ScriptedDialogs dialogs;
    std::optional<output::ScopedSyncCall> failing;
    const int code = Main(appContext(), [&](frmMain& main) {
        ASSERT_EQ(registry::waitForSaves(), QString());
        failing.emplace([](int) {
            errno = EIO;
            return -1;
        });
        saveAppSetting(QStringLiteral("Prefs"), QStringLiteral("ShowRow"), QStringLiteral("1"));
        ASSERT_FALSE(registry::waitForSaves().isEmpty());
        dialogs.expectMsgBox(ui::Answer::OK);
        saveAppSetting(QStringLiteral("Prefs"), QStringLiteral("ShowRow"), QStringLiteral("0"));
        dialogs.expectMsgBox(ui::Answer::OK);
        QTimer::singleShot(0, &main, [&main] { main.menus().mnuFileExit_Click(); });
    });
    failing.reset();
    EXPECT_EQ(code, 0);
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_TRUE(dialogs.shown()[0].text.contains(QLatin1String("cannot be saved")));
    EXPECT_TRUE(dialogs.last().text.contains(QLatin1String("were not saved")))
        << dialogs.last().text.toStdString();
    EXPECT_TRUE(dialogs.last().text.contains(QLatin1String("Input/output error")));
}
