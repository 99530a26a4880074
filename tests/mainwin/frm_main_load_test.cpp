#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "core/DDConnections.h"
#include "core/LookupCaches.h"
#include "core/Tarvo2002.h"
#include "mainwin/frmMain.h"
#include "platform/fs/Drives.h"
#include "platform/registry/Settings.h"
#include "platform/ui/Hourglass.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedDialogs.h"

// Without the data the user is asked for the folder; Cancel ends the start before any other
// step, with nothing shown.
TEST(frmMainLoad, CancelInTheFolderDialogEndsTheStart) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    registry::setConfigFolder(dir.path());
    fs::setDrives({{u'D', dir.path()}});
    folders().commandLine = QString();

    frmMain main;
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(ui::Answer::OK);
    dialogs.expectCancel();
    EXPECT_FALSE(main.Form_Load());
    EXPECT_FALSE(main.isVisible());
    EXPECT_TRUE(folders().gAuxilDir.isEmpty()) << "initialisation ran";
    EXPECT_EQ(main.statusText(), QStringLiteral("Harnwick"));

    ui::restorePointer();
}

// The whole load on a disc: the recent files of the settings are in the File menu, the window
// has its stored place, and the status line names the data root.
TEST(frmMainLoad, StartOnADiscShowsTheStoredRecentFiles) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString auxil = dir.path() + QStringLiteral("/disc/Tarvo02/Auxil/");
    ASSERT_TRUE(QDir().mkpath(auxil));
    const QDir sample(QStringLiteral(TARVO02_BUILD_DIR "/Auxil"));
    for (const QString& name : sample.entryList({QStringLiteral("*.mdb")}, QDir::Files)) {
        ASSERT_TRUE(QFile::copy(sample.filePath(name), auxil + name));
    }
    {
        QFile marker(dir.path() + QStringLiteral("/disc/Tarvo02/Tarvo02.txt"));
        ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir().mkpath(dir.path() + QStringLiteral("/config")));
    registry::setConfigFolder(dir.path() + QStringLiteral("/config"));
    const QString first = QStringLiteral("D:\\Tarvo02\\Data\\EC0200A1\\EC0200A1.mdb");
    const QString second = QStringLiteral("D:\\Tarvo02\\Data\\R&D\\x.mdb");
    registry::saveSetting(QStringLiteral("Tarvo02"), QStringLiteral("RecentFile"),
                          QStringLiteral("Recent0"), first);
    registry::saveSetting(QStringLiteral("Tarvo02"), QStringLiteral("RecentFile"),
                          QStringLiteral("Recent1"), second);
    fs::setDrives({{u'C', QStringLiteral("/")}, {u'D', dir.path() + QStringLiteral("/disc")}});
    folders().commandLine = QStringLiteral("tarvo02");

    {
        frmMain main;
        ScriptedDialogs dialogs;  // none expected
        ASSERT_TRUE(main.Form_Load());
        EXPECT_EQ(main.mnuFileMRU(0)->text(), first);
        EXPECT_EQ(main.mnuFileMRU(1)->text(), QStringLiteral("D:\\Tarvo02\\Data\\R&&D\\x.mdb"));
        EXPECT_TRUE(main.mnuFileMRU(1)->isVisible());
        EXPECT_FALSE(main.mnuFileMRU(2)->isVisible());
        EXPECT_EQ(main.GridFont(), QStringLiteral("MS Sans Serif"));
        EXPECT_EQ(main.statusText(), QStringLiteral("Harnwick D:\\Tarvo02\\"));
        EXPECT_FALSE(ui::isBusyPointer());

        // The report database (compacted first) and the geography records wait for the
        // window's first paint.
        EXPECT_FALSE(IsOpen(ddConnections().gConnQuickRpt));
        EXPECT_TRUE(lookups().gGeoRecsPending);
        main.show();
        EXPECT_TRUE(QTest::qWaitFor([] { return IsOpen(ddConnections().gConnQuickRpt); }));
        EXPECT_FALSE(lookups().gGeoRecsPending);
        EXPECT_GT(lookups().gGeoRecs.Count(), 0);
        EXPECT_TRUE(dialogs.shown().empty());
        EXPECT_FALSE(ui::isBusyPointer());
        CloseDDConnections();
    }
}
