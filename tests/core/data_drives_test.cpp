/*
 * Runs FindDataDrives against six fake drives, A to F, mapped onto folders of a temporary
 * directory, with marker files placed for each case and dialogs scripted in advance. DriveFixture
 * builds the drives and a settings folder for each case, and kCases lists the scenarios. After a
 * found result the test reads the process-wide folders() state and the status text. For a chosen
 * folder it also checks the new drive's mapping and its saved setting. A second test covers a
 * folder refused in tarvo02 mode and the message saying why.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/DataDrives.h"
#include "core/RecordedStatus.h"
#include "core/Tarvo2002.h"
#include "platform/fs/Drives.h"
#include "platform/fs/Paths.h"
#include "platform/registry/Settings.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedDialogs.h"

namespace {

// One scenario for FindDataDrives: the start mode, which marker files exist, what the user picks
// in each folder dialog, and what the globals must hold afterwards. Fields after found are checked
// only when found is true.
struct DriveCase {
    const char* name;
    const char* commandLine;
    QStringList markers;  // marker files, relative to the fixture's root
    QStringList choices;  // folders chosen in turn in the folder dialog; "" cancels
    bool found;
    const char* dataDrives;  // gDataDrives run together
    const char* driveLetter;
    const char* rootSuffix;
    const char* newDriveFolder;  // the chosen folder's drive root, relative; null: none made
};

// Drives A to F on folders a to f; G is the first free letter.
const DriveCase kCases[] = {
    {"no marker, cancel", "", {}, {""}, false, "", "", "", nullptr},
    {"marker on two drives",
     "",
     {"d/Tarvo02.txt", "f/Tarvo02.txt"},
     {},
     true,
     "DF",
     "D",
     ":\\",
     nullptr},
    {"marker only on A and B",
     "",
     {"a/Tarvo02.txt", "b/Tarvo02.txt"},
     {""},
     false,
     "",
     "",
     "",
     nullptr},
    {"chosen root of drive A gets a letter the search walks",
     "",
     {"a/Tarvo02.txt"},
     {"a"},
     true,
     "",
     "G",
     ":\\",
     "a"},
    {"chosen folder with marker",
     "",
     {"x/data/Tarvo02.txt"},
     {"x/data"},
     true,
     "",
     "G",
     ":\\",
     "x/data"},
    {"chosen folder of a disc image in upper case",
     "",
     {"x/DATA/TARVO02.TXT"},
     {"x/DATA"},
     true,
     "",
     "G",
     ":\\",
     "x/DATA"},
    {"chosen folder without marker, then cancel",
     "",
     {"x/data/Tarvo02.txt"},
     {"x", ""},
     false,
     "",
     "",
     "",
     nullptr},
    {"tarvo02 mode ignores the root marker",
     "tarvo02",
     {"d/Tarvo02.txt"},
     {""},
     false,
     "",
     "",
     "",
     nullptr},
    {"tarvo02 mode finds its folder",
     "tarvo02",
     {"d/Tarvo02.txt", "e/TARVO02/Tarvo02.txt"},
     {},
     true,
     "E",
     "E",
     ":\\Tarvo02\\",
     nullptr},
    {"tarvo02 mode roots a chosen folder above it",
     "tarvo02",
     {"x/Tarvo02/Tarvo02.txt"},
     {"x/Tarvo02"},
     true,
     "",
     "G",
     ":\\Tarvo02\\",
     "x"},
};

// Drives A to F on fresh folders a to f, and a settings folder of its own.
class DriveFixture {
  public:
    // Each construction makes six empty drive folders in a new temporary directory and points the
    // settings folder inside it, so a drive mapping saved by one case cannot reach the next.
    DriveFixture() {
        QList<fs::Drive> table;
        for (const char c : QByteArray("abcdef")) {
            QDir(m_dir.path()).mkpath(QString(QLatin1Char(c)));
            // Letters are upper case and folder names lower case, so "d/Tarvo02.txt" in a case
            // lands on drive D.
            table.append({QChar::fromLatin1(c).toUpper(), path(QString(QLatin1Char(c)))});
        }
        QDir(m_dir.path()).mkpath(QStringLiteral("config"));
        registry::setConfigFolder(path(QStringLiteral("config")));
        fs::setDrives(table);
    }
    // Clearing commandLine keeps a "tarvo02" case from setting the start mode of the next case or
    // test.
    ~DriveFixture() { folders().commandLine.reset(); }

    QString path(const QString& relative) const { return m_dir.path() + u'/' + relative; }

    // Parent folders are made first, so a marker such as "e/TARVO02/Tarvo02.txt" may name folders
    // that do not exist yet. The file is left empty.
    void touch(const QString& relative) const {
        QDir().mkpath(QFileInfo(path(relative)).absolutePath());
        QFile f(path(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

  private:
    QTemporaryDir m_dir;
};

}  // namespace

TEST(DataDrives, SearchAndFolderDialog) {
    for (const DriveCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // The fixture is destroyed at the end of each loop pass, taking its folders, its settings
        // and the command line with it.
        const DriveFixture fixture;
        for (const QString& marker : c.markers) {
            fixture.touch(marker);
        }
        folders().commandLine = QString::fromLatin1(c.commandLine);
        RecordedStatus status;
        ScriptedDialogs dialogs;
        // Each choice scripts one round: the search's message box answered with OK, then a folder
        // dialog that is cancelled for "" or returns the chosen path. For example, {"x", ""} gives
        // two rounds, and the second is cancelled.
        for (const QString& choice : c.choices) {
            dialogs.expectMsgBox(ui::Answer::OK);
            if (choice.isEmpty()) {
                dialogs.expectCancel();
            } else {
                dialogs.expectFolder(fixture.path(choice));
            }
        }

        // A differing result ends the whole test here, not only this case.
        ASSERT_EQ(FindDataDrives(), c.found);

        // Shown dialogs come in pairs, a message box and then a folder dialog, so stepping by two
        // checks every round.
        for (size_t i = 0; i < dialogs.shown().size(); i += 2) {
            const ui::ShownDialog& box = dialogs.shown()[i];
            EXPECT_EQ(box.text, QStringLiteral("Can't find the data.\n\nCDEF"));
            EXPECT_EQ(box.style, ui::MsgStyle::OKOnly);
            EXPECT_EQ(dialogs.shown()[i + 1].kind, ui::DialogKind::Folder);
            EXPECT_EQ(dialogs.shown()[i + 1].title, QStringLiteral("Select a Directory"));
        }
        if (!c.found) {
            continue;
        }
        QString letters;
        for (const auto& entry : folders().gDataDrives) {
            letters += entry.item;
        }
        EXPECT_EQ(letters, QString::fromLatin1(c.dataDrives));
        EXPECT_EQ(folders().gDriveLetter, QString::fromLatin1(c.driveLetter));
        EXPECT_EQ(folders().gRootSuffix, QString::fromLatin1(c.rootSuffix));
        EXPECT_EQ(status.statusText(), folders().gDriveLetter);
        // Only cases that chose a folder get a new drive. The first free letter, G, is mapped to
        // that folder's drive root and saved under Tarvo02/Drives. For example, in tarvo02 mode
        // choosing "x/Tarvo02" maps G to "x", and the marker is then found at G + ":\Tarvo02\" +
        // kMarkerFile.
        if (c.newDriveFolder != nullptr) {
            const QString root = fixture.path(QString::fromLatin1(c.newDriveFolder));
            EXPECT_EQ(fs::driveFolder(folders().gDriveLetter.at(0)), root);
            EXPECT_EQ(registry::getSetting(QStringLiteral("Tarvo02"), QStringLiteral("Drives"),
                                           folders().gDriveLetter),
                      root);
            // The next start finds it by itself.
            EXPECT_TRUE(
                fs::fileExists(folders().gDriveLetter + folders().gRootSuffix + kMarkerFile));
        }
    }
}

// A chosen folder that holds the marker but is not the one the start mode reads the data from
// is refused with the reason, before the search's own message comes again.
TEST(DataDrives, ChosenFolderOfTheWrongNameSaysWhy) {
    const DriveFixture fixture;
    fixture.touch(QStringLiteral("x/data/Tarvo02.txt"));
    folders().commandLine = QStringLiteral("tarvo02");
    RecordedStatus status;
    ScriptedDialogs dialogs;
    // The script answers, in order: the search's box, the pick of x/data, the box explaining the
    // refusal, the search's box again, and a cancelled folder dialog.
    dialogs.expectMsgBox(ui::Answer::OK);
    dialogs.expectFolder(fixture.path(QStringLiteral("x/data")));
    dialogs.expectMsgBox(ui::Answer::OK);
    dialogs.expectMsgBox(ui::Answer::OK);
    dialogs.expectCancel();

    EXPECT_FALSE(FindDataDrives());
    ASSERT_EQ(dialogs.shown().size(), 5u);
    const ui::ShownDialog& why = dialogs.shown()[2];
    EXPECT_EQ(why.text, fixture.path(QStringLiteral("x/data")) +
                            QStringLiteral(" holds the data, but in this start mode the data lie "
                                           "in a folder named \"Tarvo02\". Choose the "
                                           "\"Tarvo02\" folder itself."));
    EXPECT_EQ(why.style, ui::MsgStyle::Exclamation);
    EXPECT_EQ(dialogs.shown()[3].text, QStringLiteral("Can't find the data.\n\nCDEF"));
}
