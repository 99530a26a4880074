#include <gtest/gtest.h>

#include <chrono>
#include <new>
#include <stdexcept>

#include "platform/base/CurrentError.h"
#include "platform/db/DbFixture.h"
#include "platform/db/KeyFetch.h"

using db::detail::KeyFetch;

// A failure in the reading thread that is no error of the program's own ended the process;
// here the owner's notification fails: the fetch ends with the failure as its error.
TEST(DbKeyFetch, AnyFailureInTheThreadEndsTheFetchWithItsError) {
    dbtest::Fixture fx;
    fx.createTable(QStringLiteral("test.mdb"),
                   {{1, "31", "Food", 1.0, 0}, {2, "42", "Trade", 2.0, 0}});
    const db::Connection cn = fx.open();
    KeyFetch::Source source;
    source.reader = cn.session()->readerSpec();

    struct Case {
        const char* name;
        std::function<void()> fault;
        long number;
        QString description;
    };
    const Case cases[] = {
        {"std::exception", [] { throw std::runtime_error("notify failed"); }, err::InternalError,
         "notify failed"},
        {"allocation", [] { throw std::bad_alloc(); }, err::OutOfMemory, "Out of memory"},
        {"not an exception class", [] { throw 42; }, err::InternalError, "Internal error"},
        {"the program's own", [] { throw AppError(err::DiskOrNetwork, "gone"); },
         err::DiskOrNetwork, "gone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<KeyFetch> fetch = KeyFetch::start(
            source, QStringLiteral("select ID from T"), 1, 1, [&c](quint64) { c.fault(); });
        {
            std::unique_lock lock(fetch->mutex);
            ASSERT_TRUE(fetch->arrived.wait_for(lock, std::chrono::minutes(1),
                                                [&] { return fetch->done; }));
            ASSERT_TRUE(fetch->error.has_value());
            EXPECT_EQ(fetch->error->number(), c.number);
            EXPECT_EQ(fetch->error->description(), c.description);
        }
        fetch->stop();
    }
}
