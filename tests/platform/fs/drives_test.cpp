/*
 * Checks how the drive table is built from its sources: per-letter settings, a "letter=folder"
 * environment text, removable media, a sample disc folder and a data marker. It also checks how a
 * built table is installed and queried. describe() flattens a table into "letter=folder" pairs, so
 * one string comparison covers both the order and the content. setDrives and loadDrives install
 * the table that windowsPath, driveFolder and driveLetters read afterwards, so each test installs
 * its own table before it queries. The last test parses mount-table text and keeps only the
 * entries that isRemovableMedia accepts.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/fs/Drives.h"
#include "platform/fs/Mounts.h"
#include "platform/fs/Paths.h"
#include "platform/registry/Settings.h"
#include "support/QStringPrinter.h"

namespace {

// Joins the pairs with ';' in table order. For example, C at "/" and then D at "/set" gives
// "C=/;D=/set", and an empty table gives an empty string.
QString describe(const QList<fs::Drive>& table) {
    QStringList parts;
    for (const fs::Drive& d : table) {
        parts << QString(d.letter) + u'=' + d.folder;
    }
    return parts.join(u';');
}

}  // namespace

TEST(DriveTable, SourcesInOrderOfPrecedence) {
    // The fields of DriveSources are given by position. The rows show them as settings pairs,
    // environment text, media folders, the sample disc folder and the marker.
    struct Case {
        const char* name;
        fs::DriveSources sources;
        QString expected;
    };
    // Tracing the first row: the setting D=/set beats the environment's D=/env, and E=/env2 is
    // kept. /media/cd takes the next free letter, F. C is the host root "/", and /disc lands on G,
    // after the highest letter. In the second row, "e" is upper-cased and its folder trimmed to
    // "/x", while "DD", an empty folder, "junk", "=/no" and "H=" are all dropped. "/y//z" is
    // cleaned to "/y/z". When C is taken or the root is already mapped, the root moves to the next
    // letter or is not added again. A disc with no letter left after Z is left out.
    const QList<Case> cases = {
        {"settings over environment over media, C, sample last",
         {{{"D", "/set"}}, "D=/env;E=/env2", {"/media/cd"}, "/disc", {}},
         "C=/;D=/set;E=/env2;F=/media/cd;G=/disc"},
        {"lower-case letters, blanks and junk",
         {{{"e", " /x/ "}, {"DD", "/no"}, {"F", ""}}, "junk;=/no;g=/y//z;H=", {}, {}, {}},
         "C=/;E=/x;G=/y/z"},
        {"settings may take C; the host root moves on",
         {{{"C", "/c"}}, {}, {}, "/disc", {}},
         "C=/c;D=/;E=/disc"},
        {"host root mapped by the user stays where it is",
         {{{"C", "/c"}, {"F", "/"}}, {}, {}, {}, {}},
         "C=/c;F=/"},
        {"media already on a letter are not doubled",
         {{}, "D=/media/cd", {"/media/cd", "/media/usb"}, {}, {}},
         "C=/;D=/media/cd;E=/media/usb"},
        {"sample disc after the highest letter",
         {{{"P", "/p"}}, {}, {}, "/disc", {}},
         "C=/;P=/p;Q=/disc"},
        {"no room after Z", {{{"Z", "/z"}}, {}, {}, "/disc", {}}, "C=/;Z=/z"},
        {"nothing at all", {}, "C=/"},
    };
    // The case name is streamed into the failure message, so a mismatch names its row.
    for (const Case& c : cases) {
        EXPECT_EQ(describe(fs::buildDriveTable(c.sources)), c.expected) << c.name;
    }
}

TEST(DriveTable, SampleDiscJoinsOnlyWhenNoOtherDriveHoldsTheMarker) {
    // One folder holds the marker, one serves as a drive without it, and one is the sample disc.
    QTemporaryDir real, empty, disc;
    QDir(real.path()).mkpath("TARVO02");
    QFile marker(real.path() + "/TARVO02/tarvo02.TXT");
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));  // any letter case
    struct Case {
        const char* name;
        QString drive;
        QString marker;
        bool sampleJoins;
    };
    // The marker is a backslash path looked up under the drive's folder. The first row finds
    // "TARVO02/tarvo02.TXT" although the letter case differs, so the disc stays out. A marker at
    // the wrong depth, an empty drive, or no marker at all lets the disc join.
    const QList<Case> cases = {
        {"real disc holds the marker", real.path(), "Tarvo02\\Tarvo02.txt", false},
        {"marker not where the mode looks", real.path(), "Tarvo02.txt", true},
        {"drive without the marker", empty.path(), "Tarvo02\\Tarvo02.txt", true},
        {"no marker given", real.path(), "", true},
    };
    for (const Case& c : cases) {
        fs::DriveSources sources;
        sources.settings = {{"D", c.drive}};
        sources.sampleDisc = disc.path();
        sources.dataMarker = c.marker;
        const QList<fs::Drive> table = fs::buildDriveTable(sources);
        // When the sample disc joins, it is the last entry, so the last folder tells whether it
        // joined.
        EXPECT_EQ(table.last().folder == disc.path(), c.sampleJoins) << c.name;
    }
}

// With C taken by a temporary folder, the host root moves to another letter, as in the table rows.
// The program's folder and the temporary folder must still map to some drive.
TEST(DriveTable, ProgramAndTemporaryFoldersLieOnADriveWhenCIsTaken) {
    QTemporaryDir c;
    fs::DriveSources sources;
    sources.settings = {{"C", c.path()}};
    fs::setDrives(fs::buildDriveTable(sources));
    EXPECT_FALSE(fs::windowsPath(QCoreApplication::applicationDirPath()).isEmpty());
    EXPECT_FALSE(fs::windowsPath(QDir::tempPath()).isEmpty());
    // A path inside C's folder is expressed under C:.
    EXPECT_TRUE(fs::windowsPath(c.path() + "/tarvo02/").startsWith("C:\\tarvo02"));
}

TEST(DriveTable, LoadReadsSettingsEnvironmentAndSampleDisc) {
    QTemporaryDir config, a, b, disc;
    // The old value is saved so the variable can be restored at the end. isNull tells "unset"
    // apart from "set but empty".
    const QByteArray oldDrives = qgetenv("TARVO02_DRIVES");
    // Settings are written under a temporary folder rather than the real configuration.
    registry::setConfigFolder(config.path());
    registry::saveSetting("Tarvo02", "Drives", "D", a.path());
    // D=/nowhere must lose to the saved setting for D, while E comes only from the environment.
    qputenv("TARVO02_DRIVES", QStringLiteral("D=/nowhere;E=%1").arg(b.path()).toUtf8());
    fs::setSampleDiscFolder(disc.path());

    fs::loadDrives();
    const QList<fs::Drive> table = fs::drives();
    // A lower-case letter finds the same drive as its upper-case form.
    EXPECT_EQ(fs::driveFolder(u'd'), a.path());
    EXPECT_EQ(fs::driveFolder(u'E'), b.path());
    EXPECT_EQ(fs::driveFolder(u'C'), QStringLiteral("/"));
    // An unmapped letter gives a null QString.
    EXPECT_EQ(fs::driveFolder(u'Y'), QString());
    ASSERT_FALSE(table.isEmpty());
    EXPECT_EQ(table.last().folder, disc.path()) << "the sample disc is the last letter";
    // The trailing '/' makes windowsPath end with a backslash, which the check below requires.
    const QString appPath = fs::windowsPath(QCoreApplication::applicationDirPath() + u'/');
    EXPECT_TRUE(appPath.startsWith(QStringLiteral("C:\\")) && appPath.endsWith(u'\\'))
        << "the program's folder is a path on C: " << qPrintable(appPath);
    QStringList letters;
    for (const fs::Drive& d : table) {
        letters << QString(d.letter);
    }
    // driveLetters lists the letters in table order, and that order is ascending.
    EXPECT_EQ(fs::driveLetters(), letters);
    EXPECT_TRUE(std::is_sorted(letters.begin(), letters.end()));

    oldDrives.isNull() ? qunsetenv("TARVO02_DRIVES") : qputenv("TARVO02_DRIVES", oldDrives);
}

TEST(DriveTable, MountTableParsing) {
    // Each line reads: device, mount point, type, options and two numbers. The mount-table escape
    // \040 is a space, so the folder reads "/media/user/My Disc". The root, proc and garbage lines
    // must not appear, and the kept entries keep their text order.
    const QByteArray text =
        "/dev/sda1 / ext4 rw,relatime 0 0\n"
        "proc /proc proc rw 0 0\n"
        "/dev/sr0 /media/user/My\\040Disc iso9660 ro,nosuid 0 0\n"
        "/dev/sr1 /mnt/dvd udf ro 0 0\n"
        "/dev/sdb1 /run/media/user/STICK vfat rw 0 0\n"
        "garbage\n";
    QStringList removable;
    for (const fs::MountEntry& m : fs::parseMounts(text)) {
        if (fs::isRemovableMedia(m)) {
            removable << m.device + u' ' + m.folder;
        }
    }
    EXPECT_EQ(removable, (QStringList{"/dev/sr0 /media/user/My Disc", "/dev/sr1 /mnt/dvd",
                                      "/dev/sdb1 /run/media/user/STICK"}));
}
