/*
 * Exercises file operations addressed by Windows-style paths on drive D, which is mapped to a
 * temporary folder: copying, deleting, sizing, listing and creating folders. It also checks the
 * error number each failure raises. The fixture fills Src with names in mixed letter case, a
 * hidden file and a folder whose name looks like a file. This shows that lookups ignore letter
 * case and that listings leave out hidden entries and folders. SmallDisk limits the room for
 * writes, which simulates a disk that fills during a copy. errorOf runs a call and gives the
 * number it throws, for comparison with the expected one.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/fs/Drives.h"
#include "platform/fs/Files.h"
#include "support/ErrorOf.h"
#include "support/QStringPrinter.h"
#include "support/SmallDisk.h"

namespace {

class FilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // The table holds only D, so any other letter, such as K below, is unmapped.
        fs::setDrives({{u'D', m_dir.path()}});
        write("Src/Data.MDB", "0123456789");
        write("Src/b.htm", "b");
        write("Src/A.HTML", "a");
        write("Src/.hidden", "h");
        // Sub.htm matches "*.htm*", yet it must appear only in listFolders.
        ASSERT_TRUE(QDir().mkpath(m_dir.filePath("Src/Sub.htm")));
        ASSERT_TRUE(QDir().mkpath(m_dir.filePath("Out")));
    }

    void write(const QString& relative, const QByteArray& content) {
        // An ASSERT failing inside this helper returns from the helper only, so the calling test
        // goes on.
        const QString path = m_dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    QByteArray read(const QString& relative) {
        QFile f(m_dir.filePath(relative));
        // A missing file reads as "<missing>", so a comparison shows a clear mismatch.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir m_dir;
};

}  // namespace

TEST_F(FilesTest, CopyReplacesWholeAndLeavesNoTemporaryFile) {
    // Neither path has the disk's spelling, yet both must resolve.
    fs::copyFile("d:\\src\\data.mdb", "D:\\OUT\\copy.mdb");
    EXPECT_EQ(read("Out/copy.mdb"), "0123456789");
    // Overwriting a 10-byte file with a 1-byte one must leave exactly "b", with no tail left over.
    fs::copyFile("D:\\Src\\b.htm", "D:\\Out\\copy.mdb");
    EXPECT_EQ(read("Out/copy.mdb"), "b");
    // QDir::Hidden is included, so a dot-named temporary file left behind would show.
    EXPECT_EQ(QDir(m_dir.filePath("Out")).entryList(QDir::Files | QDir::Hidden),
              QStringList{"copy.mdb"});
    // The target differs from the source only in letter case, so it is the same file.
    fs::copyFile("D:\\Src\\b.htm", "D:\\Src\\B.HTM");
    EXPECT_EQ(read("Src/b.htm"), "b") << "a copy onto itself keeps the file";

    // A disk with room for part of the copy: the disk's reason, and the earlier file.
    SmallDisk disk(4);
    try {
        // Four bytes of room for a 10-byte source makes the write fail partway through.
        fs::copyFile("d:\\src\\data.mdb", "D:\\Out\\copy.mdb");
        ADD_FAILURE() << "a copy cut off by a full disk succeeded";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), err::PathFileAccess);
        EXPECT_EQ(e.description(), "Cannot write 'D:\\Out\\copy.mdb': No space left on device");
    }
    EXPECT_EQ(read("Out/copy.mdb"), "b");
    EXPECT_EQ(QDir(m_dir.filePath("Out")).entryList(QDir::Files | QDir::Hidden),
              QStringList{"copy.mdb"});
}

TEST_F(FilesTest, ErrorNumbers) {
    struct Case {
        const char* name;
        long number;
        std::function<void()> call;
    };
    // Read from the rows: 53 marks a missing file or a folder given where a file is wanted, and 76
    // a missing folder. 75 marks a target that is a folder, or a folder that already exists. 58
    // marks an existing target when the third argument, false, forbids overwriting, and 68 an
    // unmapped drive.
    const QList<Case> cases = {
        {"copy: source missing", 53, [] { fs::copyFile("D:\\Src\\none.mdb", "D:\\Out\\x"); }},
        {"copy: source folder missing", 76, [] { fs::copyFile("D:\\None\\a", "D:\\Out\\x"); }},
        {"copy: target folder missing", 76, [] { fs::copyFile("D:\\Src\\b.htm", "D:\\No\\x"); }},
        {"copy: target is a folder", 75, [] { fs::copyFile("D:\\Src\\b.htm", "D:\\Out"); }},
        {"copy: target exists", 58,
         [] { fs::copyFile("D:\\Src\\b.htm", "D:\\Src\\a.html", false); }},
        {"delete: missing", 53, [] { fs::deleteFile("D:\\Src\\none"); }},
        {"size: a folder", 53, [] { fs::fileSize("D:\\Src"); }},
        {"list: missing folder", 76, [] { fs::listFiles("D:\\None"); }},
        {"create: exists", 75, [] { fs::createFolder("D:\\out"); }},
        {"create: parent missing", 76, [] { fs::createFolder("D:\\None\\New"); }},
        {"unmapped drive", 68, [] { fs::fileSize("K:\\x"); }},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(errorOf(c.call), c.number) << c.name;
    }
    // The row refused with 58 targets a.html, which must resolve to Src/A.HTML and keep its
    // content.
    EXPECT_EQ(read("Src/A.HTML"), "a") << "a refused copy leaves the target";
}

TEST_F(FilesTest, PermissionDeniedWhenNotRoot) {
    // Permission bits do not stop root, so the expected refusals would not happen.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root may write anywhere";
    }
    // Out is left with read and search rights for its owner but no write right.
    QFile::setPermissions(m_dir.filePath("Out"), QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_EQ(errorOf([] { fs::copyFile("D:\\Src\\b.htm", "D:\\Out\\x"); }), 70);
    EXPECT_EQ(errorOf([] { fs::createFolder("D:\\Out\\New"); }), 70);
    // Write access is restored so QTemporaryDir can remove the folder.
    QFile::setPermissions(m_dir.filePath("Out"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(FilesTest, ListsDeleteCreateAndSize) {
    // Folder text in upper case with a trailing backslash is accepted. Names come sorted without
    // regard to letter case, and .hidden and Sub.htm are left out.
    EXPECT_EQ(fs::listFiles("D:\\SRC\\"), (QStringList{"A.HTML", "b.htm", "Data.MDB"}));
    // The pattern ignores letter case, so it matches both ".htm" and ".HTML".
    EXPECT_EQ(fs::listFiles("D:\\Src", "*.htm*"), (QStringList{"A.HTML", "b.htm"}));
    EXPECT_EQ(fs::listFolders("D:\\Src"), QStringList{"Sub.htm"});
    EXPECT_EQ(fs::fileSize("D:\\src\\data.mdb"), 10);

    fs::createFolder("D:\\Out\\New");
    EXPECT_TRUE(fs::folderExists("D:\\out\\new"));
    fs::deleteFile("d:\\src\\DATA.mdb");
    EXPECT_FALSE(fs::fileExists("D:\\Src\\Data.MDB"));
}
