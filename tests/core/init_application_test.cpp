/*
 * Runs InitApplication once for each start case in kCases and checks the globals it leaves behind
 * in folders(), finderCriteria(), lookups() and ddConnections(). Each case builds a fresh data
 * drive D with an Auxil folder holding copies of the sample dictionaries plus the case's pictures,
 * broken files, seal and damaged dictionary. AnswerOK takes over the dialog provider for the run
 * and records every message box. TMPDIR points at a private folder for the whole test, so the
 * stale scratch folders and run folders planted there can be checked for cleanup. Each case ends
 * with a second InitApplication after CloseDDConnections, which must rebuild the caches to the
 * same sizes.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "core/AppHelpFile.h"
#include "core/DDConnections.h"
#include "core/FinderCriteria.h"
#include "core/HashMod.h"
#include "core/StartModes.h"
#include "core/SymbolArrays.h"
#include "core/Tarvo2002.h"
#include "core/TempFolder.h"
#include "mainwin/Launcher.h"
#include "mainwin/PictureBox.h"
#include "mainwin/frmMain.h"
#include "platform/fs/Drives.h"
#include "platform/fs/Paths.h"
#include "platform/ui/DialogProvider.h"
#include "platform/ui/Hourglass.h"
#include "support/QStringPrinter.h"

namespace {

// Answers every message box with OK and keeps its text; no other dialog is expected.
class AnswerOK : public ui::DialogProvider {
  public:
    // Installs itself as the dialog provider on construction and puts the earlier provider back on
    // destruction. Instances must therefore be destroyed in reverse order of creation.
    AnswerOK() : m_previous(ui::installDialogProvider(this)) {}
    ~AnswerOK() override { ui::installDialogProvider(m_previous); }

    // Style and title are ignored and only the text is kept. The test compares the whole list
    // against the expected errors, so both the order and the count of boxes matter.
    ui::Answer msgBox(const QString& text, ui::MsgStyle, const QString&) override {
        texts << text;
        return ui::Answer::OK;
    }
    QString inputBox(const QString&, const QString&, const QString&) override { return fail(); }
    ui::FileDialogResult showOpen(const ui::FileDialogRequest&) override { return {fail()}; }
    ui::FileDialogResult showSave(const ui::FileDialogRequest&) override { return {fail()}; }
    std::optional<ui::FontChoice> showFont(const ui::FontDialogRequest&) override {
        fail();
        return std::nullopt;
    }
    QString browseForFolder(const QString&) override { return fail(); }
    int runModal(QDialog&) override {
        fail();
        return 0;
    }

    QStringList texts;

  private:
    // ADD_FAILURE is non-fatal, so the test keeps running. Returning an empty QString lets the
    // overrides return fail() directly.
    static QString fail() {
        ADD_FAILURE() << "unexpected dialog";
        return QString();
    }
    ui::DialogProvider* m_previous;
};

// One start scenario, identified by its commandLine, together with what InitApplication is
// expected to do with it.
struct InitCase {
    const char* name;
    const char* commandLine;
    QStringList pictures;           // good pictures in the mode's Auxil folder
    QStringList broken;             // files there that are no pictures
    bool seal;                      // hwk_seal.png there
    bool launcherPicture;           // picMain has a picture afterwards
    QStringList errors;             // error boxes shown
    const char* damaged = nullptr;  // a dictionary file that is no database
};

// The first five rows give seven initializers, so damaged stays nullptr for them. Only the last
// row corrupts a dictionary.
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
    {"a damaged dictionary is reported and the rest still loads",
     "TARVO02",
     {"splash_bkgrd.jpg"},
     {},
     true,
     true,
     {},
     "DD_SYMBOLS.mdb"},
};

// Sums the entry counts of eleven lookup caches. If a second InitApplication appended to any cache
// instead of rebuilding it, the sum would grow.
qsizetype cacheSizes() {
    return lookups().gNaicsTitles.count() + lookups().gGeoRecs.Count() +
           lookups().gSectorTitles.count() + lookups().gSeriesTitles.count() +
           lookups().gProgTitles.count() + lookups().gUnitTitles.count() +
           lookups().gRaceGroupTitles.count() + lookups().gGeoTypeTitles.count() +
           lookups().gProdTitles.count() + lookups().gFieldHeadings.count() +
           lookups().gDataFieldNames.count();
}

}  // namespace

TEST(InitApplication, FoldersDefaultsPictureAndSeal) {
    // A temporary location of this test's own, so the program started by other tests does not
    // touch the seal copy.
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // Kept so it can be restored at the end. A null value means TMPDIR was unset, and it is unset
    // again in that case.
    const QByteArray savedTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    // What a killed run left in the private folder: its scratch folder with a free lock.
    const QString leftover = privateTempFolder() + QStringLiteral("/db-killed");
    ASSERT_TRUE(QDir().mkpath(leftover));
    // Nobody holds this .lock, so the folder counts as abandoned, and every case expects
    // InitApplication to have removed it along with rows-1.db.
    for (const char* name : {"/.lock", "/rows-1.db"}) {
        QFile f(leftover + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // And the folder of a copy that was killed, beside the folder of one that still runs.
    const QString killedCopy = privateTempFolder() + QStringLiteral("/run-killed");
    const QString runningCopy = privateTempFolder() + QStringLiteral("/run-running");
    for (const QString& folder : {killedCopy, runningCopy}) {
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile f(folder + QStringLiteral("/.lock"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // This process keeps an exclusive flock on runningCopy's lock until the loop ends.
    // InitApplication must therefore treat that folder as live and leave it in place. LOCK_NB
    // makes the call fail instead of waiting if the lock is already taken.
    const int runningLock =
        ::open(QFile::encodeName(runningCopy + QStringLiteral("/.lock")).constData(), O_RDWR);
    ASSERT_GE(runningLock, 0);
    ASSERT_EQ(::flock(runningLock, LOCK_EX | LOCK_NB), 0);
    int caseNumber = 0;
    for (const InitCase& c : kCases) {
        ++caseNumber;
        SCOPED_TRACE(c.name);
        QTemporaryDir disc;
        ASSERT_TRUE(disc.isValid());
        // Maps drive letters to host folders: C to the root and D to this case's disc.
        // gDriveLetter below selects D as the data drive.
        fs::setDrives({{u'C', QStringLiteral("/")}, {u'D', disc.path()}});
        const QString mode = QString::fromLatin1(c.commandLine);
        // TARVO02 reads from Tarvo02 and anything else from TarvoTRQ. The trailing slash lets file
        // names be appended directly.
        const QString auxil = disc.path() + u'/' + (mode == "TARVO02" ? "Tarvo02" : "TarvoTRQ") +
                              QStringLiteral("/Auxil/");
        ASSERT_TRUE(QDir().mkpath(auxil));
        const QDir sample(QStringLiteral(TARVO02_BUILD_DIR "/Auxil"));
        for (const QString& name : sample.entryList({QStringLiteral("*.mdb")}, QDir::Files)) {
            ASSERT_TRUE(QFile::copy(sample.filePath(name), auxil + name));
        }
        // 4096 bytes of 'x' overwrite one copied dictionary, so it is no longer a database.
        if (c.damaged != nullptr) {
            QFile f(auxil + QString::fromLatin1(c.damaged));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QByteArray(4096, 'x'));
        }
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
        QByteArray seal;
        if (c.seal) {
            // The width is the case number, so each case writes a seal with different bytes.
            // Together with removing sealCopy first, this means a copy left over from an earlier
            // case cannot pass the byte comparison.
            QImage picture(caseNumber, 3, QImage::Format_RGB32);  // its own bytes per case
            picture.fill(Qt::red);
            ASSERT_TRUE(picture.save(auxil + QStringLiteral("hwk_seal.png"), "PNG"));
            QFile f(auxil + QStringLiteral("hwk_seal.png"));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            seal = f.readAll();
        }
        const QString sealCopy = copyTempFolder() + QStringLiteral("/hwk_seal.png");
        QFile::remove(sealCopy);

        folders().commandLine = mode;
        folders().gDriveLetter = QStringLiteral("D");
        // Preset to 'ZQ' so the later check proves that InitApplication resets it to 'VL'.
        finderCriteria().ProgCode = QStringLiteral("'ZQ'");
        frmMain main;
        // Created after main so it is destroyed first, while the frmMain still exists.
        AnswerOK dialogs;

        InitApplication();

        // The text of the damage report is not fixed by the test; it only checks that at least one
        // box appeared.
        if (c.damaged != nullptr) {
            EXPECT_FALSE(dialogs.texts.isEmpty()) << "the damage went unreported";
        } else {
            EXPECT_EQ(dialogs.texts, c.errors);
        }
        EXPECT_EQ(folders().gRootSuffix, startModeFor(mode).rootSuffix);
        // hostPath turns the drive-letter path back into a host path. cleanPath removes the
        // trailing separator difference, since auxil ends in '/'.
        EXPECT_EQ(QDir::cleanPath(fs::hostPath(folders().gAuxilDir)), QDir::cleanPath(auxil));
        EXPECT_TRUE(folders().gAppPath.endsWith(QLatin1Char('\\')));
        EXPECT_EQ(QDir::cleanPath(fs::hostPath(folders().gAppPath)),
                  QCoreApplication::applicationDirPath());
        EXPECT_EQ(QDir::currentPath(), QCoreApplication::applicationDirPath());
        EXPECT_EQ(folders().gTempDir, GetTempFolder());
        EXPECT_FALSE(QFileInfo::exists(leftover));
        EXPECT_FALSE(QFileInfo::exists(killedCopy));
        EXPECT_TRUE(QFileInfo::exists(runningCopy + QStringLiteral("/.lock")));
        EXPECT_TRUE(fs::hostPath(folders().gTempDir)
                        .startsWith(privateTempFolder() + QStringLiteral("/run-")));
        EXPECT_EQ(AppHelpFile(), folders().gHelpDir + QStringLiteral("Tarvo97.hlp"));
        EXPECT_EQ(finderCriteria().ProgCode, QStringLiteral("'VL'"));
        EXPECT_EQ(finderCriteria().NaicsFldName, QStringLiteral("NAICS2002"));
        EXPECT_EQ(finderCriteria().FieldName, QStringLiteral("NAICS2002"));
        EXPECT_EQ(!main.picMain()->picture().isNull(), c.launcherPicture);
        if (c.seal) {
            QFile copy(sealCopy);
            ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
            EXPECT_EQ(copy.readAll(), seal);
        }
        EXPECT_FALSE(ui::isBusyPointer());
        EXPECT_GT(lookups().gNaicsTitles.count(), 0);
        EXPECT_GT(lookups().gFieldHeadings.count(), 0);
        // Geography records are expected to be loaded only in TARVO02. In the TARVOTRQ cases the
        // collection stays empty.
        EXPECT_EQ(lookups().gGeoRecs.Count() > 0, mode == "TARVO02");
        EXPECT_TRUE(IsOpen(ddConnections().gConnDDField));
        EXPECT_FALSE(IsOpen(ddConnections().gConnDDSurvInstPar));

        // A change of data drive runs it again: every cache rebuilt, none appended to.
        const qsizetype sizes = cacheSizes();
        // The connections are closed before the rerun so it can open them again. They are closed
        // once more afterwards so the next case starts with none open.
        CloseDDConnections();
        InitApplication();
        EXPECT_EQ(cacheSizes(), sizes);
        CloseDDConnections();
    }
    ::close(runningLock);
    if (savedTmp.isNull()) {
        qunsetenv("TMPDIR");
    } else {
        qputenv("TMPDIR", savedTmp);
    }
}
