#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>

#include "platform/db/BackgroundCount.h"
#include "platform/db/DbFixture.h"
#include "support/ErrorOf.h"

// ID, CODE, NAME, AMOUNT, FLAG
TEST(DbBackgroundCount, CountsOffTheThreadRefusesBadStatementsAndStopsWhenCancelled) {
    dbtest::Fixture fx;
    fx.createTable(
        QStringLiteral("test.mdb"),
        {{1, "31", "Food", 1.0, 0}, {2, "42", "Trade", 2.0, 0}, {3, "42", "Sale", 3.0, 0}});
    const db::Connection cn = fx.open();

    db::BackgroundCount count(cn, QStringLiteral("select count(*) from T where CODE = '42'"));
    QSignalSpy counted(&count, &db::BackgroundCount::counted);
    ASSERT_TRUE(counted.wait(60'000));
    EXPECT_EQ(counted.first().first().toLongLong(), 2);
    EXPECT_FALSE(count.isRunning());

    EXPECT_NE(
        errorOf([&] { db::BackgroundCount(cn, QStringLiteral("select count(*) from Nope")); }), 0);

    // A count that would never end: cancelled, it says nothing more and goes at once.
    auto endless = std::make_unique<db::BackgroundCount>(
        cn, QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n) "
                           "select count(*) from n"));
    QSignalSpy never(endless.get(), &db::BackgroundCount::counted);
    EXPECT_TRUE(endless->isRunning());
    endless->cancel();
    EXPECT_FALSE(endless->isRunning());
    EXPECT_FALSE(never.wait(200));
    endless.reset();
}

// A count that has ended is handed over when asked, before the event loop comes to it, and once:
// a window shown meanwhile paints it; asked while it runs, nothing.
TEST(DbBackgroundCount, AnEndedCountIsHandedOverWhenAskedAndOnce) {
    dbtest::Fixture fx;
    fx.createTable(QStringLiteral("test.mdb"),
                   {{1, "31", "Food", 1.0, 0}, {2, "42", "Trade", 2.0, 0}});
    const db::Connection cn = fx.open();

    auto endless = std::make_unique<db::BackgroundCount>(
        cn, QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n) "
                           "select count(*) from n"));
    QSignalSpy early(endless.get(), &db::BackgroundCount::counted);
    endless->deliverIfEnded();
    EXPECT_EQ(early.count(), 0);
    endless.reset();

    db::BackgroundCount count(cn, QStringLiteral("select count(*) from T"));
    QSignalSpy counted(&count, &db::BackgroundCount::counted);
    QElapsedTimer waited;
    waited.start();
    while (count.isRunning() && waited.elapsed() < 60'000) {
        QThread::msleep(1);  // no event loop: the queued hand-over cannot come
    }
    ASSERT_FALSE(count.isRunning());
    EXPECT_EQ(counted.count(), 0);
    count.deliverIfEnded();
    ASSERT_EQ(counted.count(), 1);
    EXPECT_EQ(counted.first().first().toLongLong(), 2);
    count.deliverIfEnded();
    QCoreApplication::processEvents();
    EXPECT_EQ(counted.count(), 1);
}
