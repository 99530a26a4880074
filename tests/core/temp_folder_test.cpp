/*
 * Tests the creation of the private temporary folder. makePrivateFolder must return a real
 * directory, not a link, with mode 0700 under the given base. That is "tarvo02-<uid>" when that
 * name is free, or an owned folder of that name that is open to others, which gets closed;
 * otherwise it is another name with the same prefix. Further tests check that GetTempFolder maps
 * to copyTempFolder, a "run-" folder inside privateTempFolder, and that privateTempFolder follows
 * TMPDIR.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include "core/TempFolder.h"
#include "platform/fs/Paths.h"
#include "support/QStringPrinter.h"

namespace {

// lstat, unlike stat, reports a link's own mode rather than its target's. The mask keeps only the
// permission bits, so a private folder reads 0700.
mode_t modeOf(const QString& path) {
    struct stat st {};
    EXPECT_EQ(lstat(QFile::encodeName(path).constData(), &st), 0);
    return st.st_mode & 0777;
}

QString fixedName(const QString& base) {
    // For a uid of 1000 under base /tmp/q this gives "/tmp/q/tarvo02-1000".
    return base + QStringLiteral("/tarvo02-") + QString::number(getuid());
}

}  // namespace

TEST(TempFolder, PrivateFolderUnderTheBase) {
    struct Case {
        const char* name;
        std::function<void(const QString& base)> plant;
        bool usesFixedName;
    };
    const Case cases[] = {
        {"made fresh", [](const QString&) {}, true},
        {"our own open folder is closed",
         [](const QString& base) {
             QDir().mkpath(fixedName(base));
             // The explicit chmod makes the folder open whatever the umask gave mkpath; the case
             // then expects the same folder back at 0700.
             chmod(QFile::encodeName(fixedName(base)).constData(), 0777);
         },
         true},
        {"a planted link is not followed",
         [](const QString& base) {
             QDir().mkpath(base + QStringLiteral("/elsewhere"));
             // A link takes the fixed name and points at a real directory, so the result must be
             // another folder and never the link's target.
             QFile::link(base + QStringLiteral("/elsewhere"), fixedName(base));
         },
         false},
        {"a planted file is not used",
         [](const QString& base) {
             QFile f(fixedName(base));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        c.plant(dir.path());
        const QString folder = makePrivateFolder(dir.path());
        ASSERT_FALSE(folder.isEmpty());
        // This compares the outcome of the name test itself, so the cases that expect a new name
        // fail if the fixed name is handed back.
        EXPECT_EQ(folder == fixedName(dir.path()), c.usesFixedName) << folder.toStdString();
        EXPECT_TRUE(folder.startsWith(dir.path() + QStringLiteral("/tarvo02-")));
        EXPECT_TRUE(QFileInfo(folder).isDir());
        EXPECT_FALSE(QFileInfo(folder).isSymLink());
        EXPECT_EQ(modeOf(folder), 0700u);
    }

    // A base whose name looks like a format placeholder is taken as it is.
    QTemporaryDir odd(QDir::tempPath() + QStringLiteral("/odd%2base-XXXXXX"));
    ASSERT_TRUE(odd.isValid());
    // The result must equal the base with "%2" still in it, so the base is never used as an arg()
    // template.
    EXPECT_EQ(makePrivateFolder(odd.path()), fixedName(odd.path()));
}

// The program's temporary folder is this copy's own, inside the private folder.
TEST(TempFolder, GetTempFolderIsThisCopysFolderEndingInBackslash) {
    const QString path = GetTempFolder();
    // GetTempFolder gives a Windows-style path with a trailing backslash; chopped(1) drops it
    // before hostPath maps it to the host path.
    ASSERT_TRUE(path.endsWith(QLatin1Char('\\'))) << path.toStdString();
    EXPECT_EQ(fs::hostPath(path.chopped(1)), copyTempFolder());
    EXPECT_TRUE(copyTempFolder().startsWith(privateTempFolder() + QStringLiteral("/run-")));
    EXPECT_EQ(modeOf(copyTempFolder()), 0700u);
}

// The folder follows the temporary location in force: one made under an earlier location,
// since removed, is not handed out once the location is back to the usual one.
TEST(TempFolder, FollowsTheTemporaryLocationInForce) {
    // isNull tells an unset TMPDIR from one set to empty, so the restore further down can unset it
    // rather than set it to an empty value.
    const QByteArray savedTmp = qgetenv("TMPDIR");
    const QString usual = privateTempFolder();
    QString underOther;
    {
        QTemporaryDir other;
        ASSERT_TRUE(other.isValid());
        qputenv("TMPDIR", QFile::encodeName(other.path()));
        underOther = privateTempFolder();
        // TMPDIR is restored inside the block, before the other directory is removed, so the next
        // call sees the usual location again.
        savedTmp.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", savedTmp);
        EXPECT_TRUE(underOther.startsWith(other.path() + u'/')) << underOther.toStdString();
    }
    // The earlier result must not be reused: once the variable is back, the folder is computed
    // from the usual location.
    EXPECT_EQ(privateTempFolder(), usual);
    EXPECT_FALSE(usual.isEmpty());
    EXPECT_FALSE(GetTempFolder().isEmpty());
}
