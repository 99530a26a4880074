/*
 * Tests the per-process scratch folder where a recordset keeps copied query rows. The rows file
 * must never be synced, must lie in a "db-" folder under the base set by setScratchBase, and must
 * vanish once its recordset ends; a deleted folder is made again on next use. removeStaleScratch
 * may remove only "db-" folders whose .lock no other open description holds. HeldLock stands in
 * for another running process holding such a lock, and SyncCounter wraps SQLite's default file
 * layer to count syncs on matching files.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>
#include <atomic>

#include "platform/db/DbFixture.h"
#include "platform/db/Recordset.h"
#include "platform/db/ScratchFolder.h"

namespace {

// Creates the folder and an empty file for each name, then returns the path so callers can keep
// it.
QString makeFolder(const QString& path, const QStringList& files) {
    EXPECT_TRUE(QDir().mkpath(path));
    for (const QString& name : files) {
        QFile f(path + u'/' + name);
        // Opening write-only creates a zero-length file, which is closed when f goes out of scope.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    }
    return path;
}

// Another running start, as far as the lock tells: its own open file description of the lock.
class HeldLock {
  public:
    // The lock file gets its own open() call and so its own open file description; flock locks on
    // different descriptions conflict even inside one process, so the sweep sees a busy lock.
    explicit HeldLock(const QString& folder)
        : m_fd(::open(QFile::encodeName(folder + QStringLiteral("/.lock")).constData(), O_RDWR)) {
        EXPECT_GE(m_fd, 0);
        // LOCK_NB makes the test fail at once instead of blocking if the lock is already taken.
        EXPECT_EQ(::flock(m_fd, LOCK_EX | LOCK_NB), 0);
    }
    // Closing the descriptor releases the flock.
    ~HeldLock() { ::close(m_fd); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

  private:
    int m_fd;
};

// The engine's default file layer while it lives, counting the syncs of files whose names hold
// `part` (every connection opened meanwhile, on any thread).
class SyncCounter {
  public:
    // The wrapper copies the default VFS so every entry still points at the real one, then
    // replaces only xOpen.
    explicit SyncCounter(const char* part) : m_real(sqlite3_vfs_find(nullptr)), m_vfs(*m_real) {
        s_part = part;
        s_syncs = 0;
        m_vfs.zName = "sync-counter";
        // Each file slot is enlarged by a File header; the real file's storage follows it in the
        // same block, which is why open() uses f + 1.
        m_vfs.szOsFile = int(sizeof(File)) + m_real->szOsFile;
        m_vfs.pAppData = m_real;
        m_vfs.xOpen = &open;
        // Registering with makeDflt = 1 makes this wrapper the default, so any connection opened
        // while the counter lives goes through it.
        sqlite3_vfs_register(&m_vfs, 1);
    }
    ~SyncCounter() {
        // Removing the wrapper and registering the real VFS again as the default restores the
        // previous state.
        sqlite3_vfs_unregister(&m_vfs);
        sqlite3_vfs_register(m_real, 1);
    }
    SyncCounter(const SyncCounter&) = delete;
    SyncCounter& operator=(const SyncCounter&) = delete;
    static int syncs() { return s_syncs; }

  private:
    // These are static because the io methods receive only a sqlite3_file and have no instance to
    // reach; the counter is atomic because syncs can come from any thread.
    static inline QByteArray s_part;
    static inline std::atomic<int> s_syncs{0};

    // base must stay first so the engine's sqlite3_file pointer can be cast back to File.
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
        bool counted;
    };
    // r returns the wrapped real file, and m returns that file's method table.
    static sqlite3_file* r(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
    static const sqlite3_io_methods* m(sqlite3_file* f) { return r(f)->pMethods; }

    static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* out) {
        auto* real = static_cast<sqlite3_vfs*>(vfs->pAppData);
        auto* f = reinterpret_cast<File*>(file);
        f->real = reinterpret_cast<sqlite3_file*>(f + 1);
        // Whether a file is counted is decided once, at open, from its name. A file opened with a
        // null name is never counted.
        f->counted = name != nullptr && QByteArray(name).contains(s_part);
        const int rc = real->xOpen(real, name, f->real, flags, out);
        // The wrapper exposes methods only if the real open set its own, so a failed real open
        // leaves both files without methods.
        f->base.pMethods = f->real->pMethods ? &kMethods : nullptr;
        return rc;
    }

    // This is a version-3 table in which each entry forwards to the real file. Only xSync adds
    // anything, the count, and only for counted files.
    static constexpr sqlite3_io_methods kMethods = {
        3,
        [](sqlite3_file* f) { return m(f)->xClose(r(f)); },
        [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return m(f)->xRead(r(f), b, n, o); },
        [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
            return m(f)->xWrite(r(f), b, n, o);
        },
        [](sqlite3_file* f, sqlite3_int64 size) { return m(f)->xTruncate(r(f), size); },
        [](sqlite3_file* f, int flags) {
            // Syncs of files whose names lack the part pass through uncounted.
            if (reinterpret_cast<File*>(f)->counted) {
                ++s_syncs;
            }
            return m(f)->xSync(r(f), flags);
        },
        [](sqlite3_file* f, sqlite3_int64* size) { return m(f)->xFileSize(r(f), size); },
        [](sqlite3_file* f, int lock) { return m(f)->xLock(r(f), lock); },
        [](sqlite3_file* f, int lock) { return m(f)->xUnlock(r(f), lock); },
        [](sqlite3_file* f, int* out) { return m(f)->xCheckReservedLock(r(f), out); },
        [](sqlite3_file* f, int op, void* arg) { return m(f)->xFileControl(r(f), op, arg); },
        [](sqlite3_file* f) { return m(f)->xSectorSize(r(f)); },
        [](sqlite3_file* f) { return m(f)->xDeviceCharacteristics(r(f)); },
        [](sqlite3_file* f, int page, int size, int extend, void volatile** p) {
            return m(f)->xShmMap(r(f), page, size, extend, p);
        },
        [](sqlite3_file* f, int offset, int n, int flags) {
            return m(f)->xShmLock(r(f), offset, n, flags);
        },
        [](sqlite3_file* f) { m(f)->xShmBarrier(r(f)); },
        [](sqlite3_file* f, int del) { return m(f)->xShmUnmap(r(f), del); },
        [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
            return m(f)->xFetch(r(f), o, n, p);
        },
        [](sqlite3_file* f, sqlite3_int64 o, void* p) { return m(f)->xUnfetch(r(f), o, p); },
    };

    // m_real is kept so the destructor can restore it; m_vfs is the copy that is registered.
    sqlite3_vfs* m_real;
    sqlite3_vfs m_vfs;
};

}  // namespace

// A query's copied rows live in a private file that goes with them: nothing of it is synced
// (opening a table would otherwise wait on the disk on the window's thread).
TEST(ScratchFolder, CopiedRowsAreNeverSynced) {
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    db::setScratchBase(base.path());
    dbtest::Fixture fx;
    fx.createTable(QStringLiteral("test.mdb"),
                   {{1, "31", "Food", 1.0, 0}, {2, "42", "Trade", 2.0, 0}});
    db::Connection cn = fx.open();
    // The counter is made after the table and connection exist, so only rows files opened during
    // the query are counted.
    const SyncCounter counter("/rows-");
    db::Recordset rs;
    // A self-join is used because its result is copied into a rows file, as the next test checks.
    rs.open(QStringLiteral("select a.ID, b.NAME from T a join T b on a.ID = b.ID"), cn,
            db::CursorType::Static);
    EXPECT_EQ(rs.recordCount(), 2);
    rs.close();
    // The count is checked after close(), so syncs at close also count.
    EXPECT_EQ(SyncCounter::syncs(), 0);
}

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
    // The folder's name starts with "db-" directly under the given base.
    EXPECT_TRUE(folder.startsWith(base.path() + QStringLiteral("/db-"))) << folder.toStdString();

    {
        db::Recordset rs;
        rs.open(QStringLiteral("select a.ID, b.NAME from T a join T b on a.ID = b.ID"), cn,
                db::CursorType::Static);
        EXPECT_EQ(rs.recordCount(), 1);
        // While the recordset is open, exactly one rows database sits in the folder.
        EXPECT_EQ(QDir(folder).entryList({QStringLiteral("rows-*.db")}, QDir::Files).size(), 1);
        // This process holds its own folder's lock, so the sweep removes nothing here.
        EXPECT_EQ(db::removeStaleScratch(base.path()), 0);
        // The recordset still reads its copied rows after the sweep.
        EXPECT_EQ(rs.field(QStringLiteral("NAME")).value().toString(), QStringLiteral("Food"));
    }
    // Once the recordset is destroyed, no rows file is left, including side files such as -wal.
    EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("rows-*")}, QDir::Files).isEmpty());

    // A temp cleaner took the folder: the next use makes a fresh one.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    const QString again = db::scratchFolder();
    // The new folder gets another name instead of reusing the removed path.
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
    // Holding the live folder's lock makes it look like another running start.
    const HeldLock running(live);

    // Two folders are removed: db-dead01, whose lock is free, and db-empty1, which has no files.
    // db-nolock has no .lock and is kept, "other" lacks the prefix, and the db-link01 symlink is
    // left in place without touching its target.
    EXPECT_EQ(db::removeStaleScratch(b), 2);

    EXPECT_FALSE(QFileInfo::exists(dead));
    EXPECT_FALSE(QFileInfo::exists(halfMade));
    EXPECT_TRUE(QFileInfo::exists(live + QStringLiteral("/rows-2.db")));
    EXPECT_TRUE(QFileInfo::exists(noLock + QStringLiteral("/rows-3.db")));
    EXPECT_TRUE(QFileInfo::exists(other + QStringLiteral("/.lock")));
    EXPECT_TRUE(QFileInfo::exists(target + QStringLiteral("/.lock")));
    EXPECT_TRUE(QFileInfo(b + QStringLiteral("/db-link01")).isSymLink());
    // A missing base removes nothing and gives 0.
    EXPECT_EQ(db::removeStaleScratch(b + QStringLiteral("/missing")), 0);
}
