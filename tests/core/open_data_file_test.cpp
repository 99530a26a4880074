#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/OpenDataFile.h"
#include "core/Settings.h"
#include "core/Tarvo2002.h"
#include "mainwin/frmMain.h"
#include "platform/db/Connection.h"
#include "support/Fifo.h"
#include "support/QStringPrinter.h"
#include "support/SampleDisc.h"
#include "support/ScriptedDialogs.h"

namespace {

// Counts the re-initialisations for another data drive, running the real one.
class ReinitCounter {
  public:
    // What OpenDataFile runs on a change of drive.
    std::function<void()> changeDrive() {
        return [this] {
            ++m_count;
            m_drives << folders().gDriveLetter;
            ReinitialiseForDataDrive();
        };
    }
    int count() const { return m_count; }
    QStringList drives() const { return m_drives; }

  private:
    int m_count = 0;
    QStringList m_drives;
};

}  // namespace

TEST(OpenDataFile, OpensTheTrimmedPathAndListsItOnce) {
    SampleDisc disc;
    const QString path = disc.addDataFile("Sector42", "VL0242A1");
    disc.start();
    frmMain main;  // the recent-file menu
    main.LoadMRUMenu();
    ScriptedDialogs dialogs;
    for (int pass = 0; pass < 2; ++pass) {
        db::Connection cn;
        const std::optional<OpenedFile> opened =
            OpenDataFile(QStringLiteral("  ") + path + QStringLiteral(" "), cn);
        ASSERT_TRUE(opened);
        EXPECT_TRUE(cn.isOpen());
        EXPECT_EQ(opened->path, path);
        EXPECT_EQ(opened->shortName, QStringLiteral("VL0242A1"));
    }
    EXPECT_EQ(recentFile(0), path);
    EXPECT_NE(recentFile(1), path);
    EXPECT_TRUE(dialogs.shown().empty());
}

// What a missing or unreadable file brings, on one data drive.
TEST(OpenDataFile, MissingFilesOnOneDrive) {
    enum class Planted { Nothing, Damaged, DamagedJet, Fifo };
    struct Case {
        const char* name;
        QString dbdir, shortName;
        Planted planted;
        QString title;  // of the one box shown
        QString textStart;
    };
    const QString notOnDisc = SampleDisc::dataPath("Sector00", "VL0200W1");
    const Case cases[] = {
        {"blank-led CD number: not published on CD", "Sector00", "VL0200W1", Planted::Nothing,
         notOnDisc + " can't be opened",
         notOnDisc + " can't be opened.  Please check file and try again."},
        {"empty CD number: not published on CD", "Nonemp", "ZQ0200Z1", Planted::Nothing,
         SampleDisc::dataPath("Nonemp", "ZQ0200Z1") + " can't be opened", ""},
        {"not in the catalogue: the provider's error", "Sector00", "XX0200A1", Planted::Nothing, "",
         "The following Error occurred:\n\nCould not find file"},
        {"a damaged file is reported as such, with no CD prompt", "Sector42", "VL0242A1",
         Planted::Damaged, "", "The following Error occurred:\n\nUnrecognized database format"},
        {"a damaged Jet file likewise, in the words of its reader", "Sector42", "VL0242A1",
         Planted::DamagedJet, "",
         "The following Error occurred:\n\n'" + SampleDisc::dataPath("Sector42", "VL0242A1") +
             "' is damaged"},
        {"a FIFO in the file's place is refused at once, with no CD prompt", "Sector42", "VL0242A1",
         Planted::Fifo, "", "The following Error occurred:\n\n'D:\\Tarvo02"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SampleDisc disc;
        std::unique_ptr<Fifo> fifo;
        if (c.planted == Planted::Damaged) {
            disc.addDataFile(c.dbdir, c.shortName);
            QFile f(disc.hostDataFile(c.dbdir, c.shortName));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QByteArray(4096, 'x'));
        } else if (c.planted == Planted::DamagedJet) {
            disc.addDataFile(c.dbdir, c.shortName);
            QFile f(disc.hostDataFile(c.dbdir, c.shortName));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QByteArray("\x00\x01\x00\x00Standard Jet DB\x00\x01", 21) +
                    QByteArray(8192, 'x'));
        } else if (c.planted == Planted::Fifo) {
            disc.addDataFile(c.dbdir, c.shortName);
            QFile::remove(disc.hostDataFile(c.dbdir, c.shortName));
            fifo = std::make_unique<Fifo>(disc.hostDataFile(c.dbdir, c.shortName));
            ASSERT_TRUE(fifo->made());
        }
        disc.start();
        ReinitCounter reinit;
        ScriptedDialogs dialogs;
        dialogs.expectMsgBox(ui::Answer::OK);
        const QString path = SampleDisc::dataPath(c.dbdir, c.shortName);
        db::Connection cn;
        EXPECT_FALSE(OpenDataFile(path, cn, reinit.changeDrive()));
        EXPECT_FALSE(cn.isOpen());
        ASSERT_EQ(dialogs.shown().size(), 1u);
        if (!c.title.isEmpty()) {
            EXPECT_EQ(dialogs.last().title, c.title);
            EXPECT_EQ(dialogs.last().style, ui::MsgStyle::OKOnly | ui::MsgStyle::Information);
        }
        EXPECT_TRUE(dialogs.last().text.startsWith(c.textStart))
            << dialogs.last().describe().toStdString();
        EXPECT_EQ(reinit.count(), 0);
    }
}

// A data file in a folder whose name holds ";" opens like any other.
TEST(OpenDataFile, FolderNameHoldingASemicolon) {
    SampleDisc disc;
    disc.start();
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("semi;colon"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TARVO02_BUILD_DIR "/disc/Data/Sector42/VL0242A1.mdb"),
                            folder + QStringLiteral("/VL0242A1.mdb")));
    QString path = QStringLiteral("C:") + folder + QStringLiteral("/VL0242A1.mdb");
    path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    ScriptedDialogs dialogs;
    db::Connection cn;
    EXPECT_TRUE(OpenDataFile(path, cn));
    EXPECT_TRUE(cn.isOpen());
    EXPECT_TRUE(dialogs.shown().empty());
}

// One data drive, the file on CD 2: the prompt names the CD; Retry re-initialises and tries the
// same drive again; Cancel gives up.
TEST(OpenDataFile, OneDriveAsksForTheCd) {
    SampleDisc disc;
    disc.start();
    ReinitCounter reinit;
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(ui::Answer::Retry);
    dialogs.expectMsgBox(ui::Answer::Cancel);
    const QString path = SampleDisc::dataPath("Sector31", "VL0231X1");
    db::Connection cn;
    EXPECT_FALSE(OpenDataFile(path, cn, reinit.changeDrive()));
    ASSERT_EQ(dialogs.shown().size(), 2u);
    for (const ui::ShownDialog& shown : dialogs.shown()) {
        EXPECT_EQ(shown.title, QStringLiteral("File not found."));
        EXPECT_EQ(shown.text, "Can't find: " + path + "\nPlease insert CD number: 2");
        EXPECT_EQ(shown.style, ui::MsgStyle::RetryCancel);
    }
    EXPECT_EQ(reinit.count(), 1);
    EXPECT_EQ(folders().gDriveLetter, QStringLiteral("D"));
}

// Three data drives, the file only on the third: each drive is tried after a re-initialisation
// for it (the first for the drive just tried), silently, and the open succeeds on F.
TEST(OpenDataFile, SeveralDrivesAreTriedSilently) {
    SampleDisc disc({"D", "E", "F"});
    // The second CD's file, made from one of the first.
    const QString onF = disc.addDataFile("Sector31", "VL0231X1", "F", "VL0231A1");
    disc.start();
    ReinitCounter reinit;
    ScriptedDialogs dialogs;
    const QString path = SampleDisc::dataPath("Sector31", "VL0231X1", "D");
    db::Connection cn;
    const std::optional<OpenedFile> opened = OpenDataFile(path, cn, reinit.changeDrive());
    ASSERT_TRUE(opened);
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(reinit.drives(), QStringList({"D", "E", "F"}));
    EXPECT_EQ(opened->path, onF);
    EXPECT_EQ(folders().gDriveLetter, QStringLiteral("F"));
    EXPECT_EQ(folders().gDataDir, QStringLiteral("F:\\Tarvo02\\Data\\"));
    EXPECT_EQ(recentFile(0), onF);
}

// On none of the drives: after the last one the prompt names the path on it; Retry starts over
// from the first drive.
TEST(OpenDataFile, SeveralDrivesThenThePrompt) {
    SampleDisc disc({"D", "E"});
    disc.start();
    ReinitCounter reinit;
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(ui::Answer::Retry);
    dialogs.expectMsgBox(ui::Answer::Cancel);
    const QString path = SampleDisc::dataPath("Sector31", "VL0231X1", "D");
    db::Connection cn;
    EXPECT_FALSE(OpenDataFile(path, cn, reinit.changeDrive()));
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[0].text,
              "Can't find: " + SampleDisc::dataPath("Sector31", "VL0231X1", "E") +
                  "\nPlease insert CD number: 2");
    // D, E, the re-initialisation after Retry, then D and E again.
    EXPECT_EQ(reinit.drives(), QStringList({"D", "E", "E", "D", "E"}));
}

namespace {

// Inserts the disc (makes the drive's folder) when the "not ready" prompt shows.
class DiscInserter : public ScriptedDialogs {
  public:
    explicit DiscInserter(QString folder) : m_folder(std::move(folder)) {}
    ui::Answer msgBox(const QString& text, ui::MsgStyle style, const QString& title) override {
        const ui::Answer answer = ScriptedDialogs::msgBox(text, style, title);
        QDir().mkpath(m_folder);
        return answer;
    }

  private:
    QString m_folder;
};

}  // namespace

// A drive that is not ready: Retry tries again without re-initialising.
TEST(OpenDataFile, DriveNotReadyRetriesAsItIs) {
    SampleDisc disc;
    disc.start();
    QTemporaryDir cdrom;
    const QString mount = cdrom.path() + QStringLiteral("/cdrom");
    QList<fs::Drive> drives = fs::drives();
    drives.append({u'G', mount});
    fs::setDrives(drives);
    ReinitCounter reinit;
    DiscInserter dialogs(mount);
    dialogs.expectMsgBox(ui::Answer::Retry);
    dialogs.expectMsgBox(ui::Answer::OK);  // the file itself is not on the inserted disc
    const QString path = QStringLiteral("G:\\Data\\Sector42\\XX0242A1.mdb");
    db::Connection cn;
    EXPECT_FALSE(OpenDataFile(path, cn, reinit.changeDrive()));
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[0].title, QStringLiteral("CD Drive not ready"));
    EXPECT_EQ(dialogs.shown()[0].text,
              QStringLiteral("Please check to make sure the CD is available. "));
    EXPECT_EQ(dialogs.shown()[0].style, ui::MsgStyle::RetryCancel);
    EXPECT_TRUE(dialogs.shown()[1].text.contains(QStringLiteral("Could not find file")));
    EXPECT_EQ(reinit.count(), 0);
}

// A file name without a "." gives no table name: the error box, nothing opened.
TEST(OpenDataFile, NameWithoutExtension) {
    SampleDisc disc;
    disc.start();
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(ui::Answer::OK);
    const QString path = QStringLiteral("D:\\Tarvo02\\Data\\Sector42\\VL0242A1");
    db::Connection cn;
    EXPECT_FALSE(OpenDataFile(path, cn));
    EXPECT_FALSE(cn.isOpen());
    EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("The following Error occurred:")));
}
