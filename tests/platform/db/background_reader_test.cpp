#include <gtest/gtest.h>

#include <future>
#include <random>
#include <stdexcept>
#include <thread>

#include "platform/db/BackgroundReader.h"
#include "platform/db/DbFixture.h"
#include "platform/db/Session.h"

using db::detail::BackgroundReader;

namespace {

// Runs long enough for a cancel to land inside it, and ends so that a lost cancel shows as a
// count instead of a hang.
const QString LongCount = QStringLiteral(
    "with recursive n(i) as (select 1 union all select i + 1 from n where i < 3000000) "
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
        fx.path(QStringLiteral("gone.mdb")), QStringLiteral("gone.mdb"), {}, {}};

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
