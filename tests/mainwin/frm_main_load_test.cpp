#include <gtest/gtest.h>

#include <QTemporaryDir>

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
    setCommandLineForTest(QString());
    gAuxilDir.clear();

    frmMain main;
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(ui::Answer::OK);
    dialogs.expectCancel();
    EXPECT_FALSE(main.Form_Load());
    EXPECT_FALSE(main.isVisible());
    EXPECT_TRUE(gAuxilDir.isEmpty()) << "initialisation ran";
    EXPECT_EQ(main.statusText(), QStringLiteral("Harnwick"));

    setCommandLineForTest(std::nullopt);
    registry::setConfigFolder(QString());
    fs::loadDrives();
    ui::restorePointer();
}
