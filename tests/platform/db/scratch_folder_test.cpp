#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/db/DbFixture.h"
#include "platform/db/Recordset.h"
#include "platform/db/ScratchFolder.h"

namespace {

QString makeFolder(const QString& path, const QStringList& files) {
    EXPECT_TRUE(QDir().mkpath(path));
    for (const QString& name : files) {
        QFile f(path + u'/' + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    }
    return path;
}

// Another running start, as far as the lock tells: its own open file description of the lock.
class HeldLock {
  public:
    explicit HeldLock(const QString& folder)
        : m_fd(::open(QFile::encodeName(folder + QStringLiteral("/.lock")).constData(), O_RDWR)) {
        EXPECT_GE(m_fd, 0);
        EXPECT_EQ(::flock(m_fd, LOCK_EX | LOCK_NB), 0);
    }
    ~HeldLock() { ::close(m_fd); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

  private:
    int m_fd;
};

}  // namespace

// Copied query rows go into this process's folder under the base the program gives, never into
// the shared temporary folder; a sweep leaves that folder alone while the process runs.
TEST(ScratchFolder, CopiedRowsLieInThisProcessFolderUnderTheBase) {
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    db::setScratchBase(base.path());
    dbtest::Fixture fx;
    fx.createTable(QStringLiteral("test.mdb"), {{1, "31", "Food", 1.0, 0}});
    db::Connection cn = fx.open();
    const QString folder = db::scratchFolder();
    EXPECT_TRUE(folder.startsWith(base.path() + QStringLiteral("/db-"))) << folder.toStdString();

    {
        db::Recordset rs;
        rs.open(QStringLiteral("select a.ID, b.NAME from T a join T b on a.ID = b.ID"), cn,
                db::CursorType::Static);
        EXPECT_EQ(rs.recordCount(), 1);
        EXPECT_EQ(QDir(folder).entryList({QStringLiteral("rows-*.db")}, QDir::Files).size(), 1);
        EXPECT_EQ(db::removeStaleScratch(base.path()), 0);
        EXPECT_EQ(rs.field(QStringLiteral("NAME")).value().toString(), QStringLiteral("Food"));
    }
    EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("rows-*")}, QDir::Files).isEmpty());

    // A temp cleaner took the folder: the next use makes a fresh one.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    const QString again = db::scratchFolder();
    EXPECT_NE(again, folder);
    EXPECT_TRUE(QFileInfo(again).isDir());
}

// Only folders of ours whose start no longer runs (the lock is free) are removed.
TEST(ScratchFolder, SweepRemovesOnlyWhatEndedRunsLeft) {
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    const QString b = base.path();
    const QString dead = makeFolder(b + QStringLiteral("/db-dead01"),
                                    {QStringLiteral(".lock"), QStringLiteral("rows-1.db"),
                                     QStringLiteral("rows-1.db-wal"), QStringLiteral("jet-1.db")});
    const QString live = makeFolder(b + QStringLiteral("/db-live01"),
                                    {QStringLiteral(".lock"), QStringLiteral("rows-2.db")});
    const QString halfMade = makeFolder(b + QStringLiteral("/db-empty1"), {});
    const QString noLock =
        makeFolder(b + QStringLiteral("/db-nolock"), {QStringLiteral("rows-3.db")});
    const QString other = makeFolder(b + QStringLiteral("/other"), {QStringLiteral(".lock")});
    const QString target = makeFolder(b + QStringLiteral("/target"), {QStringLiteral(".lock")});
    ASSERT_TRUE(QFile::link(target, b + QStringLiteral("/db-link01")));
    const HeldLock running(live);

    EXPECT_EQ(db::removeStaleScratch(b), 2);

    EXPECT_FALSE(QFileInfo::exists(dead));
    EXPECT_FALSE(QFileInfo::exists(halfMade));
    EXPECT_TRUE(QFileInfo::exists(live + QStringLiteral("/rows-2.db")));
    EXPECT_TRUE(QFileInfo::exists(noLock + QStringLiteral("/rows-3.db")));
    EXPECT_TRUE(QFileInfo::exists(other + QStringLiteral("/.lock")));
    EXPECT_TRUE(QFileInfo::exists(target + QStringLiteral("/.lock")));
    EXPECT_TRUE(QFileInfo(b + QStringLiteral("/db-link01")).isSymLink());
    EXPECT_EQ(db::removeStaleScratch(b + QStringLiteral("/missing")), 0);
}
