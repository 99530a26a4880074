#include <gtest/gtest.h>

#include <QSignalSpy>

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
    ASSERT_TRUE(counted.wait(5000));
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
