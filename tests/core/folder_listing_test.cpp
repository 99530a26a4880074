/*
 * Tests listing files by Windows-style path over a real temporary tree: MatchesWindowsPattern,
 * FindFiles with a ";"-separated pattern list, and ListSubfolders. Results are a
 * Collection<QString> whose key equals its item; the items helper checks that and flattens them in
 * order. fs::windowsPath turns the temporary folder into the backslash form these functions take.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/FolderListing.h"
#include "platform/fs/Paths.h"
#include "support/QStringPrinter.h"

namespace {

// Each entry must have key and item equal, so a listing can be looked up by the path itself.
QStringList items(const Collection<QString>& list) {
    QStringList out;
    for (const auto& entry : list) {
        EXPECT_EQ(entry.key, entry.item);
        out << entry.item;
    }
    return out;
}

// A folder tree on a drive:  a.htm  b.html  c.txt  .hidden.htm  x.htm/  sub/d.HTM  sub/up -> ..
class FolderListingTest : public ::testing::Test {
  protected:
    // The tree holds a hidden dotted file, a folder whose name matches *.htm, a hidden folder, a
    // subfolder file with an upper-case extension, and a link from sub back to the root that would
    // loop a recursive walk.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        QDir root(m_dir.path());
        for (const char* name : {"a.htm", "b.html", "c.txt", ".hidden.htm"}) {
            touch(root.filePath(QString::fromLatin1(name)));
        }
        root.mkdir(QStringLiteral("x.htm"));
        root.mkdir(QStringLiteral(".private"));
        root.mkdir(QStringLiteral("sub"));
        touch(root.filePath(QStringLiteral("sub/d.HTM")));
        ASSERT_TRUE(QFile::link(root.path(), root.filePath(QStringLiteral("sub/up"))));
        // An empty result would mean the temporary path has no Windows form, and no expected paths
        // could be built.
        m_folder = fs::windowsPath(m_dir.path());
        ASSERT_FALSE(m_folder.isEmpty());
    }
    static void touch(const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QTemporaryDir m_dir;
    QString m_folder;  // Windows-style, without a trailing "\"
};

}  // namespace

TEST(WindowsPattern, MatchesAsTheFileSystemDoes) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    // Matching ignores case. A three-letter extension pattern also matches longer extensions that
    // begin with it (*.htm matches b.html and b.htmx), but not the reverse. "*.*" matches a name
    // without a dot, and "?" needs exactly one character.
    const Case cases[] = {
        {"*.htm", "a.htm", true},      {"*.htm", "A.HTM", true},
        {"*.htm", "b.html", true},     {"*.htm", "b.htmx", true},
        {"*.html", "a.htm", false},    {"*.htm", "a.ht", false},
        {"*.*", "README", true},       {"a?c.txt", "abc.txt", true},
        {"a?c.txt", "ac.txt", false},  {"tarvo02.htm", "Tarvo02.HTM", true},
        {"*.txt", "c.txt.bak", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            MatchesWindowsPattern(QString::fromLatin1(c.pattern), QString::fromLatin1(c.name)),
            c.match)
            << c.pattern << " " << c.name;
    }
}

TEST_F(FolderListingTest, FilesByPatternEachOnceFoldersLeftOut) {
    const QString p = m_folder + QLatin1Char('\\');
    // The folder works with or without a trailing backslash. b.html appears once though both
    // patterns match it, the folder x.htm and the hidden file are left out, and results come in
    // name order.
    for (const QString& folder : {m_folder, p}) {
        EXPECT_EQ(items(FindFiles(folder, QStringLiteral("*.htm;*.html"), false)),
                  QStringList({p + "a.htm", p + "b.html"}));
    }
    EXPECT_EQ(items(FindFiles(m_folder, QStringLiteral("*.html;*.txt"), false)),
              QStringList({p + "b.html", p + "c.txt"}));
    EXPECT_EQ(items(FindFiles(m_folder, QStringLiteral("A.HTM"), false)),
              QStringList({p + "a.htm"}));
    // A missing folder or drive gives an empty collection rather than an error.
    EXPECT_TRUE(FindFiles(p + "missing", QStringLiteral("*.*"), true).isEmpty());
    EXPECT_TRUE(FindFiles(QStringLiteral("Q:\\nowhere"), QStringLiteral("*.*"), true).isEmpty());
}

TEST_F(FolderListingTest, RecursionFollowsNoLinkToAFolder) {
    const QString p = m_folder + QLatin1Char('\\');
    // sub/up leads back to the top: followed, it would never end.
    EXPECT_EQ(items(FindFiles(m_folder, QStringLiteral("*.htm"), true)),
              QStringList({p + "a.htm", p + "b.html", p + "sub\\d.HTM"}));
}

// By default hidden folders are left out and names come without the path. The third argument true
// gives full paths, and attr::Hidden adds the dotted folder.
TEST_F(FolderListingTest, Subfolders) {
    const QString p = m_folder + QLatin1Char('\\');
    EXPECT_EQ(items(ListSubfolders(m_folder)), QStringList({"sub", "x.htm"}));
    EXPECT_EQ(items(ListSubfolders(p, 0, true)), QStringList({p + "sub", p + "x.htm"}));
    EXPECT_EQ(items(ListSubfolders(m_folder, attr::Hidden)),
              QStringList({".private", "sub", "x.htm"}));
    EXPECT_TRUE(ListSubfolders(p + "missing").isEmpty());
}
