#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <mutex>
#include <random>
#include <stdexcept>
#include <thread>

#include "platform/db/BackgroundReader.h"
#include "platform/db/DbFixture.h"
#include "platform/db/Session.h"

using db::detail::BackgroundReader;

namespace {

// Runs long enough for a cancel to land inside it even when a loaded machine holds the
// cancelling thread back for seconds, and ends so that a lost cancel shows as a count instead
// of a hang. Only a lost cancel pays its full length.
const QString LongCount = QStringLiteral(
    "with recursive n(i) as (select 1 union all select i + 1 from n where i < 100000000) "
    "select count(*) from n");

qint64 countOf(sqlite3* h, const QString& sql) {
    db::sqlite::Statement query(h, sql);
    return query.step() ? query.int64(0) : -1;
}

}  // namespace

// Cancels at random moments: before the connection opens, while it opens, while the statement
// runs, as it ends, as it fails, after it ended. Each time the reading ends exactly once,
// never with a result it was cancelled out of; the sanitizers watch the connection's end.
TEST(DbBackgroundReader, CancelAtAnyMomentEndsTheReadingOnce) {
    dbtest::Fixture fx;
    fx.createTable(QStringLiteral("test.mdb"),
                   {{1, "31", "Food", 1.0, 0}, {2, "42", "Trade", 2.0, 0}});
    const db::detail::Session::ReaderSpec spec = fx.open().session()->readerSpec();
    const db::detail::Session::ReaderSpec missing{
        fx.path(QStringLiteral("gone.mdb")), QStringLiteral("gone.mdb"), {}, {}, {}};

    enum Kind { Long, Quick, FailingWork, FailingOpen, KindCount };
    std::mt19937 random(20240611);
    for (int i = 0; i < 400; ++i) {
        const Kind kind = Kind(random() % KindCount);
        SCOPED_TRACE(testing::Message() << "iteration " << i << ", kind " << kind);
        int ended = 0;
        bool worked = false;
        qint64 count = -1;
        std::optional<AppError> error;
        {
            BackgroundReader reader;
            reader.start(
                [&] {
                    return db::detail::Session::openReader(kind == FailingOpen ? missing : spec);
                },
                [&](sqlite3* h) {
                    worked = true;
                    count = countOf(
                        h, kind == Long ? LongCount : QStringLiteral("select count(*) from T"));
                    if (kind == FailingWork) {
                        throw std::runtime_error("failed");
                    }
                },
                [&](std::optional<AppError> e) {
                    ++ended;
                    error = std::move(e);
                });
            switch (random() % 3) {
                case 0:
                    break;
                case 1:
                    for (unsigned n = random() % 200; n > 0; --n) {
                        std::this_thread::yield();
                    }
                    break;
                default:
                    std::this_thread::sleep_for(std::chrono::microseconds(random() % 4000));
            }
            reader.cancel();
        }  // joins
        EXPECT_EQ(ended, 1);
        switch (kind) {
            case Long:
                EXPECT_EQ(count, -1);
                EXPECT_EQ(worked, error.has_value());
                break;
            case Quick:
                EXPECT_TRUE(count == 2 || (count == -1 && error.has_value() == worked));
                break;
            case FailingWork:
                EXPECT_EQ(worked, error.has_value());
                break;
            case FailingOpen:
                EXPECT_FALSE(worked);
                EXPECT_TRUE(error.has_value());
                break;
            case KindCount:
                break;
        }
    }
}

// A cancel between the opening and the first step of a statement stops that statement too,
// on the reader's thread as on a connection opened here.
TEST(DbBackgroundReader, ACancelBeforeTheStatementStartsStillStopsIt) {
    dbtest::Fixture fx;
    fx.createTable(QStringLiteral("test.mdb"), {{1, "31", "Food", 1.0, 0}});
    const db::detail::Session::ReaderSpec spec = fx.open().session()->readerSpec();
    const auto open = [&] { return db::detail::Session::openReader(spec); };

    std::promise<void> opened;
    std::promise<void> cancelled;
    qint64 count = -1;
    std::optional<AppError> error;
    {
        BackgroundReader reader;
        reader.start(
            open,
            [&](sqlite3* h) {
                opened.set_value();
                cancelled.get_future().wait();
                count = countOf(h, LongCount);
            },
            [&](std::optional<AppError> e) { error = std::move(e); });
        opened.get_future().wait();
        reader.cancel();
        cancelled.set_value();
    }
    EXPECT_EQ(count, -1);
    EXPECT_TRUE(error.has_value());

    BackgroundReader here;
    here.open(open);
    here.cancel();
    EXPECT_NE(errorOf([&] { countOf(here.handle(), LongCount); }), 0);
}

// A cancel that comes while the reading thread closes the connection waits for the closing, and
// then finds no connection to interrupt: one taken before would be freed under it.
TEST(DbBackgroundReader, ACancelWhileTheConnectionClosesDoesNotReachIt) {
    using Moment = BackgroundReader::Moment;
    dbtest::Fixture fx;
    fx.createTable(QStringLiteral("test.mdb"), {{1, "31", "Food", 1.0, 0}});
    const db::detail::Session::ReaderSpec spec = fx.open().session()->readerSpec();

    // Where each thread has come to: the closing is held until the cancel waits for it or
    // interrupts, an interrupt until the connection is closed.
    std::mutex mutex;
    std::condition_variable changed;
    bool closing = false;
    bool cancelWaits = false;
    bool interrupting = false;
    bool closed = false;
    const auto reach = [&](bool& moment) {
        std::lock_guard lock(mutex);
        moment = true;
        changed.notify_all();
    };
    const auto await = [&](const auto& reached) {
        std::unique_lock lock(mutex);
        changed.wait(lock, reached);
    };

    BackgroundReader reader;
    reader.setSeam([&](Moment moment, sqlite3*) {
        switch (moment) {
            case Moment::Closing:
                reach(closing);
                await([&] { return cancelWaits || interrupting; });
                break;
            case Moment::LockTaken:
                reach(cancelWaits);
                break;
            case Moment::Interrupting:
                reach(interrupting);
                await([&] { return closed; });
                ADD_FAILURE() << "cancel() interrupts a connection that was closed under it";
                break;
        }
    });
    reader.start([&] { return db::detail::Session::openReader(spec); }, [](sqlite3*) {},
                 [&](std::optional<AppError>) { reach(closed); });
    await([&] { return closing; });
    reader.cancel();
    reader.join();
    EXPECT_TRUE(cancelWaits);
}

// A reader reads once: a second start() or open() is refused and the first reading goes on.
TEST(DbBackgroundReader, ASecondStartOrOpenIsRefused) {
    dbtest::Fixture fx;
    fx.createTable(QStringLiteral("test.mdb"), {{1, "31", "Food", 1.0, 0}});
    const db::detail::Session::ReaderSpec spec = fx.open().session()->readerSpec();
    const auto open = [&] { return db::detail::Session::openReader(spec); };
    const QString count = QStringLiteral("select count(*) from T");

    std::promise<void> refused;
    int ended = 0;
    bool secondWorked = false;
    qint64 counted = -1;
    {
        BackgroundReader reader;
        reader.start(
            open,
            [&](sqlite3* h) {
                refused.get_future().wait();
                counted = countOf(h, count);
            },
            [&](std::optional<AppError>) { ++ended; });
        EXPECT_THROW(reader.start(
                         open, [&](sqlite3*) { secondWorked = true; },
                         [&](std::optional<AppError>) { ++ended; }),
                     std::logic_error);
        EXPECT_THROW(reader.open(open), std::logic_error);
        refused.set_value();
        reader.join();
    }
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(secondWorked);
    EXPECT_EQ(counted, 1);

    BackgroundReader here;
    here.open(open);
    sqlite3* const first = here.handle();
    EXPECT_THROW(here.open(open), std::logic_error);
    EXPECT_THROW(here.start(open, {}, {}), std::logic_error);
    EXPECT_EQ(here.handle(), first);
    EXPECT_EQ(countOf(here.handle(), count), 1);
}
