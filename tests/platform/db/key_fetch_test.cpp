/*
 * Tests the background key reader. In the first test, a KeyFetch's notification callback throws
 * each kind of failure, and the test checks, under the fetch's mutex once done is set, which error
 * the fetch ends with. In the second, scratch tables are filled with runs of rowids, and
 * collectKeys must hand back every key in order. Only a whole-table read of gapless rowids may
 * come in exactly two batches: the first of 100, then all the rest.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <new>
#include <stdexcept>

#include "platform/base/CurrentError.h"
#include "platform/db/DbFixture.h"
#include "platform/db/KeyFetch.h"
#include "platform/db/Sqlite.h"

using db::detail::KeyFetch;

// A failure in the reading thread that is no error of the program's own ended the process;
// here the owner's notification fails: the fetch ends with the failure as its error.
TEST(DbKeyFetch, AnyFailureInTheThreadEndsTheFetchWithItsError) {
    dbtest::Fixture fx;
    fx.createTable(QStringLiteral("test.mdb"),
                   {{1, "31", "Food", 1.0, 0}, {2, "42", "Trade", 2.0, 0}});
    const db::Connection cn = fx.open();
    KeyFetch::Source source;
    // The fetch reads through the reader spec of the connection's session rather than through the
    // connection itself.
    source.reader = cn.session()->readerSpec();

    struct Case {
        const char* name;
        std::function<void()> fault;
        long number;
        QString description;
    };
    // A std::exception keeps its what() text under InternalError, bad_alloc becomes OutOfMemory, a
    // thrown int gets the generic InternalError text, and an AppError keeps its own number and
    // text.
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
        // The callback throws on the first notification, so the failure arises inside the reading
        // thread. c is captured by reference, which holds only because the fetch is stopped before
        // the loop moves on.
        std::unique_ptr<KeyFetch> fetch = KeyFetch::start(
            source, QStringLiteral("select ID from T"), 1, 1, [&c](quint64) { c.fault(); });
        {
            // done and error are read only while holding fetch->mutex. The predicate guards
            // against spurious wakeups, and the one-minute bound turns a hang into a failed
            // assertion.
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

// A table read whole in rowid order: rowids that run without a gap are written out after the
// first batch (one more batch for the rest here), others are stepped; the keys are the same.
TEST(DbKeyFetch, RowidsWithoutAGapAreWrittenOutAfterTheFirstBatch) {
    using db::detail::collectKeys;
    using db::detail::WholeTable;
    // With Max, a run can end exactly at the largest rowid.
    constexpr qint64 Max = std::numeric_limits<qint64>::max();
    struct Case {
        const char* name;
        std::vector<std::pair<qint64, qint64>> runs;  // first and last rowid of each run
        bool whole;
        bool writtenOut;
    };
    const Case cases[] = {
        {"from 1", {{1, 1000}}, true, true},
        {"far from 1", {{qint64(1) << 62, (qint64(1) << 62) + 999}}, true, true},
        {"around 0", {{-500, 499}}, true, true},
        {"up to the largest rowid", {{Max - 999, Max}}, true, true},
        {"from the smallest rowid",
         {{std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::min() + 999}},
         true,
         true},
        {"a gap in the first batch", {{1, 50}, {52, 1001}}, true, false},
        {"a gap after it", {{1, 200}, {300, 1099}}, true, false},
        {"not a whole table", {{1, 1000}}, false, false},
        {"fewer rows than a batch", {{7, 56}}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const db::sqlite::Handle db = db::sqlite::openScratch();
        // All inserts run in one transaction, closed by the COMMIT below.
        db::sqlite::exec(db.get(), QStringLiteral("CREATE TABLE T (V INTEGER); BEGIN"));
        std::vector<qint64> expected;
        {
            db::sqlite::Statement insert(db.get(),
                                         QStringLiteral("INSERT INTO T (rowid, V) VALUES (?1, 0)"));
            for (const auto& [first, last] : c.runs) {
                // id == last is tested after the insert and before ++id, so a run ending at Max
                // stops without overflowing qint64.
                for (qint64 id = first;; ++id) {
                    insert.bindInt64(1, id);
                    insert.step();
                    insert.reset();
                    expected.push_back(id);
                    if (id == last) {
                        break;
                    }
                }
            }
        }
        db::sqlite::exec(db.get(), QStringLiteral("COMMIT"));
        std::vector<qint64> keys;
        std::vector<size_t> batches;
        // The batch size is 100. The callback appends each batch to keys and records its size.
        collectKeys(
            db.get(), nullptr, QStringLiteral("SELECT q.rowid FROM T q ORDER BY q.rowid"), {}, 100,
            [&](std::vector<qint64>& batch) {
                keys.insert(keys.end(), batch.begin(), batch.end());
                batches.push_back(batch.size());
                return true;
            },
            c.whole ? std::optional(WholeTable{QStringLiteral("T q"), QStringLiteral("q.rowid")})
                    : std::nullopt);
        EXPECT_EQ(keys, expected);
        // For "from 1", the batches are {100, 900}: the second is 1000 - 100. A gap forces
        // stepping in batches of 100, so batches[1] is 100 rather than 900. Fifty rows give a
        // single batch.
        const bool writtenOut =
            batches.size() >= 2 && batches[0] == 100 && batches[1] == expected.size() - 100;
        EXPECT_EQ(writtenOut, c.writtenOut) << ::testing::PrintToString(batches);
    }
}
