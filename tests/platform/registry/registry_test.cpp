/*
 * Tests the registry settings store, which keeps each application's sections of key=value entries
 * in a text file in a config folder, reads through a cache and commits saves behind the caller.
 * RegistryTest points the folder at a temporary directory. reload() calls setConfigFolder again to
 * drop the cache, so reads come from disk. readFile() waits for pending saves and then reads the
 * bytes, so each test can check both what the running program sees and what reached the disk. Full
 * disks are simulated with SmallDisk and with scoped write and sync hooks from FileWrite; the last
 * test checks which folder is chosen.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <stdexcept>

#include "platform/output/FileWrite.h"
#include "platform/registry/Settings.h"
#include "support/SmallDisk.h"

using registry::Entry;

namespace {

// The settings file is named after this, as Tarvo02.ini, as later tests show.
const QString kApp = QStringLiteral("Tarvo02");

class RegistryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // Each test gets its own empty folder; this call also clears the cache of any earlier
        // test.
        registry::setConfigFolder(m_dir.path());
    }

    // Forget the cached file, so the next read comes from disk.
    void reload() { registry::setConfigFolder(m_dir.path()); }

    // Writes raw bytes straight to the settings file, past the store, then reloads so the next
    // read parses them as if another program had written them.
    void writeFile(const QByteArray& text) {
        QFile f(registry::settingsFile(kApp));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        reload();
    }

    // The file on the disk once every save so far is committed.
    QByteArray readFile() {
        // waitForSaves gives the failure of the last save, empty once every save reached the disk,
        // so any test reading the file also catches a failed commit.
        EXPECT_EQ(registry::waitForSaves(), QString());
        QFile f(registry::settingsFile(kApp));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
};

}  // namespace

TEST_F(RegistryTest, AwkwardTextComesBackUnchangedAsValueKeyAndSection) {
    // Separators, comment marks, backslashes, percent signs, edge spaces, line breaks, brackets,
    // non-ASCII and control characters all must come back unchanged.
    const QStringList cases = {
        QStringLiteral("plain"),
        QStringLiteral("a=b=c"),
        QStringLiteral("x;y#z"),
        QStringLiteral("D:\\Data\\EC0200A1\\EC0200A1.mdb"),
        QStringLiteral("end\\"),
        QStringLiteral("\\u0041 is not an escape"),
        QStringLiteral("100% sure %41 %4"),
        QStringLiteral("\\n stays two characters"),
        QStringLiteral("  both ends  "),
        QStringLiteral(" "),
        QStringLiteral("tab\tinside\t"),
        QStringLiteral("line1\nline2\r\nline3"),
        QStringLiteral("[not a section]"),
        QStringLiteral("; not a comment"),
        QStringLiteral("Ünïcødé 日本 😀"),
        QStringLiteral("ctrl\x01\x7f"),
    };
    for (const QString& text : cases) {
        // Each text is used as a key and its value, and also as a section name.
        ASSERT_TRUE(registry::saveSetting(kApp, QStringLiteral("Values"), text, text));
        ASSERT_TRUE(registry::saveSetting(kApp, text, QStringLiteral("k"), QStringLiteral("v")));
    }
    // An empty value is stored as an entry: it reads back as empty and not as the default passed
    // in.
    ASSERT_TRUE(
        registry::saveSetting(kApp, QStringLiteral("Values"), QStringLiteral("empty"), QString()));
    reload();
    for (const QString& text : cases) {
        EXPECT_EQ(registry::getSetting(kApp, QStringLiteral("Values"), text), text)
            << qPrintable(text);
        EXPECT_EQ(registry::getSetting(kApp, text, QStringLiteral("k")), QStringLiteral("v"))
            << qPrintable(text);
    }
    EXPECT_EQ(registry::getSetting(kApp, QStringLiteral("Values"), QStringLiteral("empty"),
                                   QStringLiteral("default")),
              QString());

    const QByteArray file = readFile();
    // The file holds only printable ASCII and newlines, so non-ASCII text, control characters and
    // line breaks must be escaped when saved.
    EXPECT_TRUE(std::all_of(file.begin(), file.end(), [](char c) {
        return c == '\n' || (c >= 0x20 && c < 0x7f);
    })) << "the file stays plain ASCII, one entry per line";
}

TEST_F(RegistryTest, KeysKeepOrderAndNamesIgnoreLetterCase) {
    const QString s = QStringLiteral("RecentFile");
    // Saved out of name order, to show that entries keep the order of their first save.
    for (const char* key : {"Recent2", "Recent0", "Recent1"}) {
        registry::saveSetting(kApp, s, QString::fromLatin1(key), QString::fromLatin1(key));
    }
    // A key differing only in case updates Recent0 in place, keeping its first spelling and its
    // position.
    registry::saveSetting(kApp, s, QStringLiteral("RECENT0"), QStringLiteral("new"));
    reload();
    const QList<Entry> expected = {
        {"Recent2", "Recent2"}, {"Recent0", "new"}, {"Recent1", "Recent1"}};
    // The section is found although it is asked for in lower case.
    EXPECT_EQ(registry::getAllSettings(kApp, QStringLiteral("recentfile")), expected);
    EXPECT_EQ(registry::getSetting(kApp, QStringLiteral("RECENTFILE"), QStringLiteral("recent1")),
              QStringLiteral("Recent1"));
    // An absent key gives the default passed in; an absent section gives an empty list.
    EXPECT_EQ(registry::getSetting(kApp, s, QStringLiteral("Recent7"), QStringLiteral("d")),
              QStringLiteral("d"));
    EXPECT_TRUE(registry::getAllSettings(kApp, QStringLiteral("Absent")).isEmpty());
}

// A backslash in a section name does not nest: each name is its own section, and deleting one
// leaves both its "parent" and its "child".
TEST_F(RegistryTest, SectionsWithBackslashAreTheirOwn) {
    registry::saveSetting(kApp, QStringLiteral("SetFTP"), QStringLiteral("Left"),
                          QStringLiteral("1"));
    registry::saveSetting(kApp, QStringLiteral("SetFTP\\Pos"), QStringLiteral("Left"),
                          QStringLiteral("2"));
    registry::saveSetting(kApp, QStringLiteral("SetFTP\\Pos\\Sub"), QStringLiteral("Left"),
                          QStringLiteral("3"));
    reload();
    EXPECT_EQ(registry::getSetting(kApp, QStringLiteral("SetFTP"), QStringLiteral("Left")), "1");
    // Section names match regardless of letter case here as well.
    EXPECT_EQ(registry::getSetting(kApp, QStringLiteral("setftp\\pos"), QStringLiteral("Left")),
              "2");
    EXPECT_EQ(
        registry::getSetting(kApp, QStringLiteral("SetFTP\\Pos\\Sub"), QStringLiteral("Left")),
        "3");
    // Without a key, deleteSetting removes the whole section.
    ASSERT_TRUE(registry::deleteSetting(kApp, QStringLiteral("SetFTP\\Pos")));
    reload();
    EXPECT_EQ(registry::getSetting(kApp, QStringLiteral("SetFTP\\Pos"), QStringLiteral("Left")),
              "");
    EXPECT_EQ(registry::getSetting(kApp, QStringLiteral("SetFTP"), QStringLiteral("Left")), "1");
    EXPECT_EQ(
        registry::getSetting(kApp, QStringLiteral("SetFTP\\Pos\\Sub"), QStringLiteral("Left")),
        "3");
}

TEST_F(RegistryTest, DeleteKeyAndSection) {
    const QString s = QStringLiteral("Prefs");
    registry::saveSetting(kApp, s, QStringLiteral("a"), QStringLiteral("1"));
    registry::saveSetting(kApp, s, QStringLiteral("b"), QStringLiteral("2"));
    registry::saveSetting(kApp, QStringLiteral("Other"), QStringLiteral("a"), QStringLiteral("3"));

    // Key names match regardless of case, so "A" deletes "a".
    EXPECT_TRUE(registry::deleteSetting(kApp, s, QStringLiteral("A")));
    // Deleting a key or section that is not there still succeeds.
    EXPECT_TRUE(registry::deleteSetting(kApp, s, QStringLiteral("missing")));
    EXPECT_TRUE(registry::deleteSetting(kApp, QStringLiteral("NoSuchSection")));
    reload();
    EXPECT_EQ(registry::getAllSettings(kApp, s), (QList<Entry>{{"b", "2"}}));

    EXPECT_TRUE(registry::deleteSetting(kApp, s));
    reload();
    EXPECT_TRUE(registry::getAllSettings(kApp, s).isEmpty());
    EXPECT_EQ(registry::getSetting(kApp, QStringLiteral("Other"), QStringLiteral("a")), "3");
}

TEST_F(RegistryTest, DamagedFilesReadAsDefaultsOrWhatParses) {
    struct Case {
        const char* name;
        QByteArray text;
        QList<Entry> settings;  // of section "Settings"
    };
    // Each case is written raw, followed by the entries expected in section "Settings". Lines that
    // do not parse are skipped. Keys before any header or under a broken one belong to no section
    // that is read. Spaces around names and values are trimmed, and a byte-order mark is skipped.
    // Hand-typed backslashes and stray percent signs are kept.
    const QList<Case> cases = {
        {"empty", QByteArray(), {}},
        {"truncated", QByteArray("[Settings]\nMainLeft=12\nMainTo"), {{"MainLeft", "12"}}},
        {"binary", QByteArray("\x00\xff\xfe[\x01=\x02\n\x89PNG\r\n\x1a", 13), {}},
        {"keys before any section",
         QByteArray("MainLeft=1\n[Settings]\nMainTop=2\n"),
         {{"MainTop", "2"}}},
        {"broken header ends the section",
         QByteArray("[Settings]\na=1\n[Prefs\nb=2\n[Settings]\nc=3\n"),
         {{"a", "1"}, {"c", "3"}}},
        {"hand-edited blanks, comments and CRLF",
         QByteArray("; mine\r\n  [Settings]  \r\n# note\r\n FontName =  Arial \r\nnonsense\r\n"),
         {{"FontName", "Arial"}}},
        {"hand-edited path and percent stay as typed",
         QByteArray("[Settings]\np=D:\\Data\\new\\tables.mdb\nq=50% %zz\n"),
         {{"p", "D:\\Data\\new\\tables.mdb"}, {"q", "50% %zz"}}},
        {"duplicate key: the later value, the first place",
         QByteArray("[Settings]\na=1\nb=2\nA=3\n"),
         {{"a", "3"}, {"b", "2"}}},
        {"byte-order mark", QByteArray("\xEF\xBB\xBF[Settings]\r\na=1\r\n"), {{"a", "1"}}},
        {"utf-8 typed by hand",
         QByteArray("[Settings]\nFontName=Sans Ünï\n"),
         {{"FontName", QStringLiteral("Sans Ünï")}}},
    };
    for (const Case& c : cases) {
        writeFile(c.text);
        EXPECT_EQ(registry::getAllSettings(kApp, QStringLiteral("Settings")), c.settings) << c.name;
        EXPECT_EQ(registry::getSetting(kApp, QStringLiteral("Settings"), QStringLiteral("Absent"),
                                       QStringLiteral("dflt")),
                  QStringLiteral("dflt"))
            << c.name;
        // A save over a damaged file keeps what parsed and adds the new key.
        EXPECT_TRUE(registry::saveSetting(kApp, QStringLiteral("Settings"), QStringLiteral("New"),
                                          QStringLiteral("1")));
        reload();
        EXPECT_EQ(registry::getAllSettings(kApp, QStringLiteral("Settings")),
                  (c.settings + QList<Entry>{{"New", "1"}}))
            << c.name;
    }
}

TEST_F(RegistryTest, UnusableFolderOrFileFailsQuietly) {
    using registry::SaveProblem;
    // A fresh folder with no file yet reports no problem.
    EXPECT_EQ(registry::saveProblem(kApp), SaveProblem::None);

    // The settings "file" is a folder: reads give defaults, saves report failure.
    ASSERT_TRUE(QDir().mkpath(registry::settingsFile(kApp)));
    reload();
    EXPECT_EQ(registry::saveProblem(kApp), SaveProblem::Unreadable);
    EXPECT_EQ(registry::getSetting(kApp, QStringLiteral("S"), QStringLiteral("k"), "d"), "d");
    // The save reports failure, yet the value is held in memory for the rest of the run.
    EXPECT_FALSE(registry::saveSetting(kApp, QStringLiteral("S"), QStringLiteral("k"), "v"));
    EXPECT_EQ(registry::getSetting(kApp, QStringLiteral("S"), QStringLiteral("k"), "d"), "v")
        << "the value holds for the running program";

    // Too large to be ours: read as defaults and left alone.
    ASSERT_TRUE(QDir().rmdir(registry::settingsFile(kApp)));
    // A small valid header followed by 5 MiB of newlines, so only its size marks it as not the
    // store's own file.
    const QByteArray big = QByteArray("[S]\nk=big\n") + QByteArray(5 * 1024 * 1024, '\n');
    writeFile(big);
    EXPECT_EQ(registry::getSetting(kApp, QStringLiteral("S"), QStringLiteral("k"), "d"), "d");
    EXPECT_FALSE(registry::saveSetting(kApp, QStringLiteral("S"), QStringLiteral("k"), "v"));
    // The oversized file is left byte for byte, and the refused save queued nothing that could
    // fail.
    EXPECT_EQ(readFile(), big);
    EXPECT_EQ(registry::saveProblem(kApp), SaveProblem::TooLarge);

    // The settings folder cannot be created: below a plain file.
    QFile blocker(m_dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A folder below a plain file cannot be created, so saves and deletes fail and report
    // Unwritable.
    registry::setConfigFolder(m_dir.filePath(QStringLiteral("plain/sub")));
    EXPECT_EQ(registry::saveProblem(kApp), SaveProblem::Unwritable);
    EXPECT_FALSE(registry::saveSetting(kApp, QStringLiteral("S"), QStringLiteral("k"), "v"));
    EXPECT_FALSE(registry::deleteSetting(kApp, QStringLiteral("S")));
    EXPECT_FALSE(registry::saveSetting(kApp, QString(), QStringLiteral("k"), "v"));
}

// A file written by another program may hold bytes that are not UTF-8 (a Latin-1 path): a
// save keeps them, and the value reads back the same.
TEST_F(RegistryTest, BytesThatAreNotUtf8SurviveASave) {
    // The first value mixes bytes that are not UTF-8 with one valid UTF-8 sequence; the second
    // starts with an invalid sequence and holds percent signs typed by hand.
    writeFile(
        QByteArray("[RecentFile]\nRecent0=D:\\Data\\caf\xe9 \xc3\xbc\xff.mdb\n"
                   "Recent1=\xf0\x28\x8c\xbc %E9%41\n"));
    const QString recent0 =
        registry::getSetting(kApp, QStringLiteral("RecentFile"), QStringLiteral("Recent0"));
    const QString recent1 =
        registry::getSetting(kApp, QStringLiteral("RecentFile"), QStringLiteral("Recent1"));
    EXPECT_TRUE(recent0.contains(QStringLiteral("\u00fc"))) << "valid UTF-8 is read as such";
    // A save to another section rewrites the whole file, so the RecentFile values must survive
    // being written back.
    ASSERT_TRUE(registry::saveSetting(kApp, QStringLiteral("Settings"), QStringLiteral("k"), "v"));
    const QByteArray saved = readFile();
    // Each byte outside printable ASCII, whether valid UTF-8 or not, is written as % and two hex
    // digits, which lets the reload give back the same values.
    EXPECT_TRUE(saved.contains("Recent0=D:\\Data\\caf%E9 %C3%BC%FF.mdb\n")) << saved.data();
    EXPECT_TRUE(saved.contains("Recent1=%F0(%8C%BC %E9A\n")) << saved.data();
    reload();
    EXPECT_EQ(registry::getSetting(kApp, QStringLiteral("RecentFile"), QStringLiteral("Recent0")),
              recent0);
    EXPECT_EQ(registry::getSetting(kApp, QStringLiteral("RecentFile"), QStringLiteral("Recent1")),
              recent1);
}

// Saves in a burst are committed behind the caller in their order (or overtaken): the file ends
// with the last, and nothing else is left in the folder.
TEST_F(RegistryTest, SaveLeavesOnlyTheSettingsFile) {
    // Fifty saves over five keys (i % 5); the last value of each key is 45 to 49.
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(registry::saveSetting(kApp, QStringLiteral("S"), QString::number(i % 5),
                                          QString::number(i)));
    }
    EXPECT_EQ(readFile(), "[S]\n0=45\n1=46\n2=47\n3=48\n4=49\n");
    // No temporary or backup file is left next to the settings file.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Tarvo02.ini")});
}

// A save the disk does not take whole fails with the disk's reason, and the file keeps what
// it held: a full disk, room for part of the file, and a write that takes nothing and names no
// error (which must read as a full disk, neither as success nor as a reason to try forever).
TEST_F(RegistryTest, AFullDiskFailsTheSaveWithItsReasonAndKeepsTheFile) {
    ASSERT_TRUE(registry::saveSetting(kApp, QStringLiteral("S"), QStringLiteral("k"), "old"));
    // The committed file as it was before the failing saves.
    const QByteArray before = readFile();
    // A failed save must return false with the file's bare name and the system's reason.
    // waitForSaves must report the same failure, the file must keep its old bytes, and no other
    // file may be left behind.
    const auto saveOnFullDisk = [&](const char* name) {
        SCOPED_TRACE(name);
        const registry::SaveResult saved =
            registry::saveSetting(kApp, QStringLiteral("S"), QStringLiteral("k"), "new");
        EXPECT_FALSE(saved);
        EXPECT_EQ(saved.failure, QStringLiteral("Cannot write 'Tarvo02.ini': No space left on "
                                                "device"));
        EXPECT_EQ(registry::waitForSaves(), saved.failure) << "the last save is not on the disk";
        QFile file(registry::settingsFile(kApp));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), before);
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("Tarvo02.ini")});
    };
    // With room 0 nothing fits; with 5 only part of the file does.
    for (const qint64 room : {0, 5}) {
        SmallDisk disk(room);
        saveOnFullDisk(room == 0 ? "no room" : "room for part");
    }
    {
        SmallDisk disk(5, SmallDisk::WhenFull::TakesNothing);
        saveOnFullDisk("nothing taken, no error");
    }
    // The value stays in memory after the failed commits.
    EXPECT_EQ(registry::getSetting(kApp, QStringLiteral("S"), QStringLiteral("k")), "new")
        << "the value holds for the running program";
    // Once the disk takes writes again, the next save writes the whole cached state, so k=new
    // reaches the file too.
    EXPECT_TRUE(registry::saveSetting(kApp, QStringLiteral("S"), QStringLiteral("j"), "v"));
    reload();
    EXPECT_EQ(registry::getSetting(kApp, QStringLiteral("S"), QStringLiteral("k")), "new");
}

// A disk that fails after start: the file of a save is written, but it does not reach the disk
// behind the caller (its sync fails). The failure is told once, by the next save, which is
// written all the same and carries the lost change; what ends the commit with something other
// than the program's own error is a failure like any other, not the end of the process.
TEST_F(RegistryTest, ACommitThatFailsIsToldOnceAndTheNextSaveCarriesItsChange) {
    const QString s = QStringLiteral("S");
    ASSERT_TRUE(registry::saveSetting(kApp, s, QStringLiteral("a"), "1"));
    struct Case {
        const char* name;
        output::SyncCall sync;
        const char* reason;
    };
    // One sync hook fails with EIO; the other throws an exception that is not AppError. Both must
    // become a reported failure.
    const Case cases[] = {
        {"the disk's error",
         [](int) {
             errno = EIO;
             return -1;
         },
         "Input/output error"},
        {"another exception", [](int) -> int { throw std::runtime_error("no disk"); }, "no disk"},
    };
    // Starts at 2 so that each case saves a value not yet on disk.
    int n = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString value = QString::number(n++);
        const QByteArray before = readFile();
        {
            const output::ScopedSyncCall failing(c.sync);
            // The save returns true because the file was written; the sync fails later behind the
            // caller, and waitForSaves reports why.
            ASSERT_TRUE(registry::saveSetting(kApp, s, QStringLiteral("a"), value));
            EXPECT_TRUE(registry::waitForSaves().contains(QLatin1String(c.reason)))
                << "the last save did not reach the disk";
        }
        QFile file(registry::settingsFile(kApp));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The failed commit left the file as it was.
        EXPECT_EQ(file.readAll(), before);
        const registry::SaveResult next =
            registry::saveSetting(kApp, s, QStringLiteral("b"), value);
        EXPECT_TRUE(next) << "the next save is written";
        // The next save, made after the hook is gone, reports the earlier failure and writes
        // a=value, the change that was lost.
        EXPECT_TRUE(next.earlierFailure.contains(QLatin1String(c.reason)))
            << next.earlierFailure.toStdString();
        const QByteArray saved = readFile();
        EXPECT_TRUE(
            saved.startsWith("[S]\na=" + value.toLatin1() + "\nb=" + value.toLatin1() + "\n"))
            << saved.data();
        // The failure is reported only once: the save after that carries no earlier failure.
        EXPECT_EQ(registry::saveSetting(kApp, s, QStringLiteral("c"), value).earlierFailure,
                  QString())
            << "told once";
        EXPECT_EQ(registry::waitForSaves(), QString());
    }
}

// The folder comes from setConfigFolder if one was set, otherwise from TARVO02_CONFIG_DIR,
// otherwise Tarvo02 under XDG_CONFIG_HOME.
TEST(RegistryFolder, HookThenEnvironmentThenXdg) {
    // Saved so they can be restored at the end; isNull tells an unset variable from one set to
    // empty.
    const QByteArray oldCustom = qgetenv("TARVO02_CONFIG_DIR");
    const QByteArray oldXdg = qgetenv("XDG_CONFIG_HOME");
    qunsetenv("TARVO02_CONFIG_DIR");
    qputenv("XDG_CONFIG_HOME", "/xdg");
    EXPECT_EQ(registry::configFolder(), QStringLiteral("/xdg/Tarvo02"));
    qputenv("TARVO02_CONFIG_DIR", "/custom");
    EXPECT_EQ(registry::configFolder(), QStringLiteral("/custom"));
    registry::setConfigFolder(QStringLiteral("/hook"));
    EXPECT_EQ(registry::configFolder(), QStringLiteral("/hook"));
    // The application name is altered so that the file stays inside the folder.
    EXPECT_EQ(registry::settingsFile(QStringLiteral("../x/y")), QStringLiteral("/hook/_._x_y.ini"))
        << "an application name cannot leave the folder";
    // An empty folder clears the hook, so the environment decides again.
    registry::setConfigFolder(QString());
    oldCustom.isNull() ? qunsetenv("TARVO02_CONFIG_DIR") : qputenv("TARVO02_CONFIG_DIR", oldCustom);
    oldXdg.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", oldXdg);
}
