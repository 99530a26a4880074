/*
 * Checks `Collection<T>`, a keyed container that keeps insertion order. Keys ignore case,
 * including non-ASCII letters such as "É", and positions count from 1. Failures are thrown as
 * `AppError` numbers and read back with `errorOf`. A copy keeps its own entries while the original
 * changes on another thread.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/base/Collection.h"
#include "support/ErrorOf.h"

TEST(Collection, KeepsOrderAndIgnoresCaseOfKeys) {
    Collection<QString> c;
    c.add(QStringLiteral("b"), QStringLiteral("two"));
    c.add(QStringLiteral("A"), QStringLiteral("one"));
    c.add(QStringLiteral("Étude"), QStringLiteral("three"));
    EXPECT_EQ(c.count(), 3);
    EXPECT_EQ(c.item(QStringLiteral("B")), "two");
    EXPECT_EQ(c.item(QStringLiteral("a")), "one");
    EXPECT_EQ(c.item(QStringLiteral("éTUDE")), "three");
    // Positions follow insertion order, starting at 1: item(1) is "b", the first one added, not
    // the first in sort order.
    EXPECT_EQ(c.item(1), "two");
    EXPECT_EQ(c.item(2), "one");
    QStringList order;
    for (const auto& e : c) {
        order << e.item;
    }
    EXPECT_EQ(order, (QStringList{"two", "one", "three"}));
}

TEST(Collection, ErrorsCarryTheNumbersCallersSkip) {
    Collection<int> c;
    c.add(QStringLiteral("GEO"), 1);
    // "geo" collides with "GEO" once case is ignored, so the add throws `DuplicateKey` and the
    // stored 1 is left in place.
    EXPECT_EQ(errorOf([&] { c.add(QStringLiteral("geo"), 2); }), err::DuplicateKey);
    EXPECT_EQ(c.item(QStringLiteral("GEO")), 1) << "a refused add leaves the first entry";
    EXPECT_EQ(c.count(), 1);
    EXPECT_EQ(errorOf([&] { c.item(QStringLiteral("missing")); }), err::InvalidArgument);
    // Both 0 and count + 1 (2 here) are out of range, which shows the range is 1..count.
    EXPECT_EQ(errorOf([&] { c.item(0); }), err::SubscriptOutOfRange);
    EXPECT_EQ(errorOf([&] { c.item(2); }), err::SubscriptOutOfRange);
    // `tryAdd` reports the same duplicate by returning false instead of throwing.
    EXPECT_FALSE(c.tryAdd(QStringLiteral("Geo"), 3));
    // `value` returns the given default for a missing key, whereas `item` throws.
    EXPECT_EQ(c.value(QStringLiteral("none"), -1), -1);
}

TEST(Collection, RemoveKeepsTheOtherKeysReachable) {
    Collection<int> c;
    c.add(QStringLiteral("x"), 1);
    c.add(QStringLiteral("y"), 2);
    c.add(QStringLiteral("z"), 3);
    // Removing by "X" takes out "x". "y" moves down to position 1, and a re-added "x" goes to the
    // end at position 3.
    c.remove(QStringLiteral("X"));
    EXPECT_EQ(c.item(QStringLiteral("z")), 3);
    EXPECT_EQ(c.item(1), 2);
    EXPECT_FALSE(c.contains(QStringLiteral("x")));
    c.add(QStringLiteral("x"), 4);
    EXPECT_EQ(c.item(3), 4);
}

// A copy taken for another thread keeps what it held while the original changes on its own
// thread: each change leaves the copy's entries alone.
TEST(Collection, ACopyKeepsItsEntriesWhileTheOriginalChanges) {
    Collection<QString> original;
    for (int i = 0; i < 1000; ++i) {
        original.add(QString::number(i), QStringLiteral("title %1").arg(i));
    }
    // The copy is taken before the thread starts. The reader only reads `copy` while the main
    // thread assigns through `item()`, removes entries and finally clears `original`.
    const Collection<QString> copy = original;
    std::thread reader([&copy] {
        for (int pass = 0; pass < 50; ++pass) {
            for (int i = 0; i < 1000; ++i) {
                ASSERT_EQ(copy.value(QString::number(i)), QStringLiteral("title %1").arg(i));
            }
        }
    });
    for (int i = 0; i < 200; ++i) {
        original.item(QString::number(i)) = QStringLiteral("changed");
        original.remove(QString::number(999 - i));
    }
    original.clear();
    reader.join();
    EXPECT_EQ(copy.count(), 1000);
    EXPECT_TRUE(original.isEmpty());
}
