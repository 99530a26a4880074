#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "core/AppHelpFile.h"
#include "core/RecordedStatus.h"
#include "core/StartModes.h"
#include "core/Tarvo2002.h"
#include "core/TempFolder.h"
#include "finder/FinderCriteria.h"
#include "mainwin/PictureBox.h"
#include "mainwin/frmMain.h"
#include "support/ErrorOf.h"
#include "support/QStringPrinter.h"
#include "platform/fs/Drives.h"
#include "platform/fs/Paths.h"
#include "platform/ui/Hourglass.h"
#include "support/ScriptedDialogs.h"

namespace {

struct InitCase {
    const char* name;
    const char* commandLine;
    QStringList pictures;  // good pictures in the mode's Auxil folder
    QStringList broken;    // files there that are no pictures
    bool seal;             // hwk_seal.png there
    bool launcherPicture;  // picMain has a picture afterwards
    QStringList errors;    // error boxes shown
};

const InitCase kCases[] = {
    {"everything there", "TARVO02", {"splash_bkgrd.jpg"}, {}, true, true, {}},
    {"missing pictures and seal pass silently", "TARVO02", {}, {}, false, false, {}},
    {"sibling product takes its own picture",
     "TARVOTRQ",
     {"splash_bkgrd.jpg", "trq_logo.jpg"},
     {},
     true,
     true,
     {}},
    {"sibling product without its picture", "TARVOTRQ", {"splash_bkgrd.jpg"}, {}, false, false, {}},
    {"a broken picture is reported and the next step still runs",
     "TARVO02",
     {},
     {"splash_bkgrd.jpg"},
     true,
     false,
     {"The following Error occurred:\n\nInvalid picture\nNumber: 481"}},
};

}  // namespace

TEST(InitApplication, FoldersDefaultsPictureAndSeal) {
    for (const InitCase& c : kCases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir disc;
        ASSERT_TRUE(disc.isValid());
        fs::setDrives({{u'C', QStringLiteral("/")}, {u'D', disc.path()}});
        const QString mode = QString::fromLatin1(c.commandLine);
        const QString auxil = disc.path() + u'/' + (mode == "TARVO02" ? "Tarvo02" : "TarvoTRQ") +
                              QStringLiteral("/Auxil/");
        ASSERT_TRUE(QDir().mkpath(auxil));
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::blue);
        for (const QString& name : c.pictures) {
            ASSERT_TRUE(image.save(auxil + name, "JPG"));
        }
        for (const QString& name : c.broken) {
            QFile f(auxil + name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("not a picture");
        }
        if (c.seal) {
            ASSERT_TRUE(image.save(auxil + QStringLiteral("hwk_seal.png"), "PNG"));
        }
        const QString sealCopy = privateTempFolder() + QStringLiteral("/hwk_seal.png");
        QFile::remove(sealCopy);

        setCommandLineForTest(mode);
        gDriveLetter = QStringLiteral("D");
        finderCriteria().ProgCode = QStringLiteral("'ZQ'");
        frmMain main;
        RecordedStatus status;
        ScriptedDialogs dialogs;
        for (qsizetype i = 0; i < c.errors.size(); ++i) {
            dialogs.expectMsgBox(ui::Answer::OK);
        }

        InitApplication();

        QStringList shown;
        for (const ui::ShownDialog& d : dialogs.shown()) {
            shown << d.text;
        }
        EXPECT_EQ(shown, c.errors);
        EXPECT_EQ(gRootSuffix, startModeFor(mode).rootSuffix);
        EXPECT_EQ(QDir::cleanPath(fs::hostPath(gAuxilDir)), QDir::cleanPath(auxil));
        EXPECT_TRUE(gAppPath.endsWith(QLatin1Char('\\')));
        EXPECT_EQ(QDir::cleanPath(fs::hostPath(gAppPath)), QCoreApplication::applicationDirPath());
        EXPECT_EQ(QDir::currentPath(), QCoreApplication::applicationDirPath());
        EXPECT_EQ(gTempDir, GetTempFolder());
        EXPECT_EQ(AppHelpFile(), gHelpDir + QStringLiteral("Tarvo97.hlp"));
        EXPECT_EQ(finderCriteria().ProgCode, QStringLiteral("'VL'"));
        EXPECT_EQ(finderCriteria().NaicsFldName, QStringLiteral("NAICS2002"));
        EXPECT_EQ(finderCriteria().FieldName, QStringLiteral("NAICS2002"));
        EXPECT_EQ(!main.picMain()->picture().isNull(), c.launcherPicture);
        EXPECT_EQ(QFile::exists(sealCopy), c.seal);
        EXPECT_FALSE(ui::isBusyPointer());
    }
    setCommandLineForTest(std::nullopt);
    fs::loadDrives();
}
