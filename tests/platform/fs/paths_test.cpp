/*
 * Checks translation both ways between Windows-style paths and host paths through the drive table.
 * hostPath matches each component on disk without regard to letter case and keeps the given
 * spelling for parts that do not exist. It also folds "." and "..", and raises errors for unmapped
 * or absent drives, for escapes above a drive's folder and for names containing a NUL. windowsPath
 * picks the drive whose folder holds a host path most closely, comparing whole components and
 * seeing through symbolic links. fileExists and folderExists take the same Windows paths and
 * answer false for bad input instead of raising.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/fs/Drives.h"
#include "platform/fs/Paths.h"
#include "support/ErrorOf.h"
#include "support/QStringPrinter.h"

namespace {

// A drive D with Data\EC0200A1\EC0200A1.MDB, Auxil\dd_field.mdb and two names that differ
// only in letter case; E is mapped to a folder that is absent.
class PathsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_root = m_dir.path();
        for (const char* file :
             {"Data/EC0200A1/EC0200A1.MDB", "Auxil/dd_field.mdb", "Case.txt", "CASE.txt"}) {
            const QString path = m_root + u'/' + QString::fromLatin1(file);
            ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        // E's folder is never created, so E is mapped but absent.
        fs::setDrives({{u'D', m_root}, {u'E', m_root + QStringLiteral("/absent")}});
    }

    QTemporaryDir m_dir;
    QString m_root;
};

}  // namespace

TEST_F(PathsTest, HostPathMatchesLetterCaseAndKeepsMissingSpelling) {
    // Forward slashes and doubled separators are accepted, and a trailing separator is kept. A
    // missing component keeps the caller's spelling. ".." is folded by text, even over a missing
    // folder: "Data\.\EC0200A1\..\.." returns to the drive root before reaching Auxil. Among names
    // that differ only in case, "CASE.txt" comes before "Case.txt" in name order, because 'A'
    // sorts before 'a'.
    const QList<std::pair<QString, QString>> cases = {
        {"D:\\Data\\EC0200A1\\EC0200A1.mdb", "/Data/EC0200A1/EC0200A1.MDB"},
        {"d:\\data\\ec0200a1\\ec0200a1.MDB", "/Data/EC0200A1/EC0200A1.MDB"},
        {"D:/DATA/ec0200a1/", "/Data/EC0200A1/"},
        {"D:\\\\Data//EC0200A1", "/Data/EC0200A1"},
        {"D:\\AUXIL\\DD_FIELD.mdb", "/Auxil/dd_field.mdb"},
        {"D:\\data\\New\\x.MDB", "/Data/New/x.MDB"},
        {"D:\\Data\\.\\EC0200A1\\..\\..\\Auxil\\DD_FIELD.mdb", "/Auxil/dd_field.mdb"},
        {"D:\\Missing\\..\\auxil", "/Auxil"},
        {"D:\\CASE.txt", "/CASE.txt"},  // the exact spelling wins
        {"D:\\Case.txt", "/Case.txt"},
        {"D:\\case.TXT", "/CASE.txt"},  // else the first in name order
        {"D:\\", "/"},
        {"D:", ""},
    };
    for (const auto& [windows, below] : cases) {
        EXPECT_EQ(fs::hostPath(windows), m_root + below) << qPrintable(windows);
    }
    // A path starting with '/' is taken as a host path and returned unchanged.
    EXPECT_EQ(fs::hostPath(QStringLiteral("/Some/host/PATH")), QStringLiteral("/Some/host/PATH"));
    EXPECT_EQ(fs::hostPath(QString()), QString());
}

TEST_F(PathsTest, HostPathErrors) {
    const QList<std::pair<QString, long>> cases = {
        {"Q:\\Data", err::DeviceUnavailable},   // not mapped
        {"E:\\x.mdb", err::DeviceUnavailable},  // mapped folder absent
        {"D:\\..", err::PathNotFound},
        {"D:\\Data\\..\\..\\tmp", err::PathNotFound},
        {"D:\\New\\..\\..\\x", err::PathNotFound},
        {"D:..\\x", err::PathNotFound},
    };
    for (const auto& [path, number] : cases) {
        EXPECT_EQ(errorOf([&] { fs::hostPath(path); }), number) << qPrintable(path);
    }
    // The system would read a name with a NUL only up to it: "D:\Case.txt" here.
    const QString nul(QChar(0));
    for (const QString& path :
         {"D:\\Case.txt" + nul + ".mdb", m_root + "/Case.txt" + nul + "x", "Case.txt" + nul}) {
        EXPECT_EQ(errorOf([&] { fs::hostPath(path); }), err::BadFileName);
    }
    EXPECT_EQ(errorOf([&] { fs::hostPathBelow(m_root, "Case.txt" + nul + "x"); }),
              err::BadFileName);
    // The existence checks report false for a NUL, an unmapped drive or an escape, rather than
    // letting the error out.
    EXPECT_FALSE(fs::fileExists("D:\\Case.txt" + nul + "x"));
    EXPECT_FALSE(fs::fileExists(QStringLiteral("Q:\\Data")));
    EXPECT_FALSE(fs::folderExists(QStringLiteral("D:\\..\\..")));
}

TEST_F(PathsTest, PathsWithoutDriveUseTheCurrentFolder) {
    const QString old = QDir::currentPath();
    // The current folder belongs to the whole process, so it is restored at the end of this test.
    ASSERT_TRUE(QDir::setCurrent(m_root + QStringLiteral("/Data")));
    // A path without a drive starts at the current folder and is still matched without regard to
    // letter case.
    EXPECT_EQ(fs::hostPath(QStringLiteral("ec0200a1\\ec0200a1.mdb")),
              m_root + QStringLiteral("/Data/EC0200A1/EC0200A1.MDB"));
    EXPECT_EQ(fs::hostPath(QStringLiteral("..\\AUXIL")), m_root + QStringLiteral("/Auxil"));
    EXPECT_EQ(fs::hostPath(QStringLiteral("\\auxil")), m_root + QStringLiteral("/Auxil"))
        << "a leading backslash is the root of the current folder's drive";
    QDir::setCurrent(old);
}

TEST_F(PathsTest, ExistenceThroughWindowsPaths) {
    // A file is not a folder, and a missing or absent-drive path is neither.
    EXPECT_TRUE(fs::fileExists(QStringLiteral("d:\\DATA\\ec0200a1\\ec0200a1.mdb")));
    EXPECT_FALSE(fs::folderExists(QStringLiteral("d:\\DATA\\ec0200a1\\ec0200a1.mdb")));
    EXPECT_TRUE(fs::folderExists(QStringLiteral("D:\\data\\")));
    EXPECT_FALSE(fs::fileExists(QStringLiteral("D:\\Data\\nothing.mdb")));
    EXPECT_FALSE(fs::fileExists(QStringLiteral("E:\\x.mdb")));
}

TEST_F(PathsTest, WindowsPathOnTheDeepestDriveAndBack) {
    // F's folder lies inside D's, so paths under Data must come out on F, the closer drive.
    fs::setDrives(
        {{u'C', QStringLiteral("/")}, {u'D', m_root}, {u'F', m_root + QStringLiteral("/Data/")}});
    const QList<std::pair<QString, QString>> cases = {
        {m_root + "/Auxil/dd_field.mdb", "D:\\Auxil\\dd_field.mdb"},
        {m_root + "/Auxil/", "D:\\Auxil\\"},
        {m_root, "D:\\"},
        {m_root + "/Data/EC0200A1/EC0200A1.MDB", "F:\\EC0200A1\\EC0200A1.MDB"},
        {m_root + "/Data/./EC0200A1/../EC0200A1", "F:\\EC0200A1"},
        {m_root + "/New/file.mdb", "D:\\New\\file.mdb"},
        {"/", "C:\\"},
        {"/usr/share/", "C:\\usr\\share\\"},
    };
    for (const auto& [host, windows] : cases) {
        EXPECT_EQ(fs::windowsPath(host), windows) << qPrintable(host);
        // Both sides go through QDir::cleanPath because the host side may carry dots or trailing
        // slashes that the round trip drops.
        EXPECT_EQ(QDir::cleanPath(fs::hostPath(windows)), QDir::cleanPath(host))
            << qPrintable(windows);
    }

    fs::setDrives({{u'D', m_root}});
    EXPECT_EQ(fs::windowsPath(QStringLiteral("/usr/share")), QString()) << "on no drive";
    // A folder whose name only starts with D's folder name is not under D, so matching is per
    // component and not by text prefix.
    EXPECT_EQ(fs::windowsPath(m_root + QStringLiteral("x/y")), QString())
        << "a sibling of D's folder";
}

// A folder reached through a symbolic link is the folder itself: a path is named by the drive
// whose folder holds it most closely, whichever way either is spelled.
TEST_F(PathsTest, WindowsPathSeesThroughLinks) {
    const QString link = m_root + QStringLiteral("/link");
    // "link" points at Data, and Data/aux points out of the drive to Auxil.
    ASSERT_TRUE(QFile::link(m_root + QStringLiteral("/Data"), link));
    ASSERT_TRUE(
        QFile::link(m_root + QStringLiteral("/Auxil"), m_root + QStringLiteral("/Data/aux")));
    struct Case {
        QString driveFolder, host, windows;
    };
    const Case cases[] = {
        {link, m_root + "/Data/EC0200A1/EC0200A1.MDB", "F:\\EC0200A1\\EC0200A1.MDB"},
        {link, m_root + "/Data/New/x.mdb", "F:\\New\\x.mdb"},  // not there yet
        {link, m_root + "/Data/", "F:\\"},
        {m_root + "/Data", link + "/EC0200A1/", "F:\\EC0200A1\\"},
        // A link inside the drive's folder leading out of it stays on the drive.
        {m_root + "/Data", m_root + "/Data/aux/dd_field.mdb", "F:\\aux\\dd_field.mdb"},
    };
    for (const Case& c : cases) {
        // C at "/" also holds every path, so each row shows that the closer F wins.
        fs::setDrives({{u'C', QStringLiteral("/")}, {u'F', c.driveFolder}});
        EXPECT_EQ(fs::windowsPath(c.host), c.windows) << qPrintable(c.host);
    }
}
