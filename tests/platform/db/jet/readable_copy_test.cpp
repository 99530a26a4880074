#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <future>

#include "core/AppContext.h"
#include "platform/base/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/ScratchFolder.h"
#include "platform/db/Session.h"
#include "platform/db/jet/JetBuilder.h"
#include "platform/db/jet/ReadableCopy.h"
#include "support/QStringPrinter.h"

namespace {

// A file whose first table, Big, takes the helper a while to copy (a good part of a second), then
// Small, then Odd, which the helper leaves out (a column of a kind it cannot read).
constexpr int BigRows = 150000;

QString severalTables(const QTemporaryDir& dir) {
    using jettest::Row;
    QList<Row> big;
    big.reserve(BigRows);
    for (int i = 0; i < BigRows; ++i) {
        big << Row{i, QByteArray("Ann"), double(i), 36527.0, false};
    }
    QList<jettest::Col> odd = jettest::peopleColumns();
    odd.append({0x00, "ODD"});
    const QList<Row> two = {{1, QByteArray("Ann"), 3.0, 36527.0, false},
                            {2, QByteArray("Bob"), 4.0, 36528.0, true}};
    const QString path = dir.filePath(QStringLiteral("several.mdb"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(jettest::JetBuilder().buildTables({{"Big", jettest::peopleColumns(), big},
                                               {"Small", jettest::peopleColumns(), two},
                                               {"Odd", odd, two}}));
    return path;
}

// A connection opened for `table` of the Jet file, as a table window opens its file.
db::Connection openFor(const QString& path, const QString& table) {
    db::Connection cn(QStringLiteral("Data Source=%1;").arg(db::quoteConnectionValue(path)));
    cn.setMode(db::ConnectMode::Read);
    cn.setTable(table);
    cn.open();
    return cn;
}

qint64 rowsOf(db::Connection& cn, const QString& table) {
    db::Recordset rs;
    rs.open(table, cn, db::CursorType::Static);
    return rs.recordCount();
}

// The number and text of the error `f` throws; empty when it returns.
QString errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const AppError& e) {
        return QString::number(e.number()) + QLatin1Char(' ') + e.description();
    }
    return {};
}

// The file the connection reads.
QString engineFileOf(db::Connection& cn) {
    return QFile::decodeName(sqlite3_db_filename(cn.session()->handle(), "main"));
}

// Whether a process runs with `text` among its arguments.
bool processRunsWith(const QString& text) {
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(text.toUtf8())) {
            return true;
        }
    }
    return false;
}

// The table asked for is shown while the file's other tables are still being copied: the copy
// holds it, whole, and no other table yet. Another table asked for on the same connection is
// waited for and reads whole; the table the helper left out gives 3343; the file's list of
// tables, asked for afterwards, is whole.
TEST(ReadableCopy, TheTableAskedForIsShownWhileTheRestIsCopied) {
    QTemporaryDir dir;
    const QString path = severalTables(dir);
    db::Connection cn = openFor(path, QStringLiteral("small"));
    // Read straight away, as the window reads it.
    const QString copy = engineFileOf(cn);
    EXPECT_EQ(db::tableNames(copy), QStringList{QStringLiteral("Small")});
    EXPECT_EQ(rowsOf(cn, QStringLiteral("Small")), 2);
    EXPECT_EQ(rowsOf(cn, QStringLiteral("Big")), BigRows);
    EXPECT_EQ(errorOf([&] { rowsOf(cn, QStringLiteral("Odd")); }),
              QStringLiteral("3343 Table 'Odd' of '%1' cannot be read: a column is of a kind "
                             "this program cannot read.")
                  .arg(path));
    EXPECT_EQ(db::tableNames(path), QStringList({QStringLiteral("Big"), QStringLiteral("Small")}));
    EXPECT_EQ(db::jet::readableCopy(path, path), copy) << "one copy of a file";
}

// Stop while another table is waited for ends the copy: the table is not in the copy, whole or
// in part, and asking for it again there gives the stop rather than "cannot find"; the next open
// of it makes a copy anew, whole. The program's context ending while the rest is copied ends
// the helper and leaves no copy behind.
TEST(ReadableCopy, AStopOrCloseWhileTheRestIsCopiedLeavesNothingThatReadsWhole) {
    QTemporaryDir dir;
    const QString path = severalTables(dir);
    {
        db::Connection cn = openFor(path, QStringLiteral("Small"));
        const QString copy = engineFileOf(cn);
        int steps = 0;
        db::jet::setCopyProgress({[&](const QString&, qint64, qint64) { return ++steps < 0; }, {}});
        const QString stopped = errorOf([&] { rowsOf(cn, QStringLiteral("Big")); });
        db::jet::setCopyProgress({});
        EXPECT_EQ(steps, 1);
        EXPECT_EQ(
            stopped,
            QStringLiteral("%1 Reading '%2' was stopped.").arg(err::DialogCancelled).arg(path));
        EXPECT_EQ(db::tableNames(copy), QStringList{QStringLiteral("Small")});
        EXPECT_EQ(errorOf([&] { rowsOf(cn, QStringLiteral("big")); }), stopped);
        db::Connection again = openFor(path, QStringLiteral("Big"));
        EXPECT_EQ(rowsOf(again, QStringLiteral("Big")), BigRows);
        EXPECT_NE(engineFileOf(again), copy);
    }
    QString scratch;
    {
        AppContext other;
        const ContextScope scope(other);
        scratch = db::scratchFolder();
        db::Connection cn = openFor(path, QStringLiteral("Small"));
        EXPECT_EQ(rowsOf(cn, QStringLiteral("Small")), 2);
        ASSERT_TRUE(processRunsWith(path)) << "the rest was copied before the context ended";
    }
    EXPECT_FALSE(QDir(scratch).exists());
    // The helper is ended and waited for; a reader it had forked is killed by the system as its
    // parent goes, and may take a moment on a loaded machine to be gone.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !processRunsWith(path); }, 30'000));
}

// A copy being made holds up no copy of another file: a second file asked for on another thread
// while the first one's copy runs (seen from inside its progress) is made before the first ends.
// A reader of the file being copied waits for that copy rather than making one of its own.
TEST(ReadableCopy, AnotherFilesCopyIsNotHeldUpByOneRunning) {
    QTemporaryDir dir;
    const auto jetFile = [&](const QString& name) {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(jettest::JetBuilder().build(jettest::peopleColumns(),
                                            {{1, QByteArray("Ann"), 3.0, 36527.0, false}}));
        return path;
    };
    const QString first = jetFile(QStringLiteral("first.mdb"));
    const QString second = jetFile(QStringLiteral("second.mdb"));
    std::future<QString> secondCopy;
    std::future<QString> firstAgain;
    bool secondMadeMeanwhile = false;
    db::jet::setCopyProgress(
        {[&](const QString&, qint64, qint64) {
             if (!secondCopy.valid()) {
                 secondCopy = std::async(std::launch::async,
                                         [&] { return db::jet::readableCopy(second, second); });
                 firstAgain = std::async(std::launch::async,
                                         [&] { return db::jet::readableCopy(first, first); });
                 // Bounded only so that the fault fails rather than hangs.
                 secondMadeMeanwhile =
                     secondCopy.wait_for(std::chrono::minutes(2)) == std::future_status::ready;
             }
             return true;
         },
         {}});
    const QString copy = db::jet::readableCopy(first, first);
    db::jet::setCopyProgress({});
    ASSERT_TRUE(secondCopy.valid()) << "no progress was reported";
    EXPECT_TRUE(secondMadeMeanwhile);
    const QString secondCopied = secondCopy.get();
    EXPECT_TRUE(QFile::exists(secondCopied));
    EXPECT_NE(secondCopied, copy);
    EXPECT_EQ(firstAgain.get(), copy) << "one copy of a file";
}

}  // namespace
