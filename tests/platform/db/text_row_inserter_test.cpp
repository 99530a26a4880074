#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <array>
#include <optional>

#include "platform/base/AppError.h"
#include "platform/db/Sqlite.h"
#include "platform/db/TextRowInserter.h"

namespace {

struct Target {
    QTemporaryDir dir;
    db::sqlite::Handle h;
    Target() {
        h = db::sqlite::openEmptyFile(dir.filePath(QStringLiteral("t.mdb")));
        db::sqlite::exec(h.get(), QStringLiteral("CREATE TABLE T (A TEXT, B TEXT, C TEXT); BEGIN"));
    }
};

}  // namespace

// Rows across several blocks and a block's end of fewer rows than a statement takes come back
// in order with their texts, empty and null texts stored as empty texts.
TEST(DbTextRowInserter, EveryRowArrivesInOrderWithItsTexts) {
    Target t;
    constexpr int Rows = 25000;
    const auto rowOf = [](int i, QByteArray& number) {
        number = QByteArray::number(i);
        return std::array<QByteArrayView, 3>{
            number, i % 7 == 0 ? QByteArrayView("") : QByteArrayView("ab"),
            i % 11 == 0 ? QByteArrayView() : QByteArrayView("\xc3\xa9 \xc3\xbc")};
    };
    {
        db::TextRowInserter inserter(t.h.get(), QStringLiteral("T"), 3);
        QByteArray number;
        for (int i = 0; i < Rows; ++i) {
            inserter.add(rowOf(i, number));
        }
        inserter.finish();
    }
    db::sqlite::exec(t.h.get(), QStringLiteral("COMMIT"));

    db::sqlite::Statement read(t.h.get(),
                               QStringLiteral("SELECT A, B, C, typeof(C) FROM T ORDER BY rowid"));
    int i = 0;
    QByteArray number;
    for (; read.step(); ++i) {
        const auto expected = rowOf(i, number);
        ASSERT_EQ(read.value(0).toByteArray(), expected[0].toByteArray()) << i;
        ASSERT_EQ(read.value(1).toByteArray(), expected[1].toByteArray()) << i;
        ASSERT_EQ(read.value(2).toString(), QString::fromUtf8(expected[2])) << i;
        ASSERT_EQ(read.value(3).toString(), QStringLiteral("text")) << i;
    }
    EXPECT_EQ(i, Rows);
}

// The engine failing on the inserting thread (here a database grown to its page limit) reaches
// the caller as the engine's error, at a later row or at the end, and never hangs; an inserter
// given up with rows still waiting goes at once, the connection the caller's again.
TEST(DbTextRowInserter, TheThreadsFailureReachesTheCallerAndGivingUpEndsIt) {
    Target t;
    db::sqlite::exec(t.h.get(), QStringLiteral("PRAGMA max_page_count = 20"));
    const QByteArray text(200, 'x');
    const std::array<QByteArrayView, 3> row{text, text, text};
    std::optional<AppError> failure;
    try {
        db::TextRowInserter inserter(t.h.get(), QStringLiteral("T"), 3);
        for (int i = 0; i < 100000; ++i) {
            inserter.add(row);
        }
        inserter.finish();
    } catch (const AppError& error) {
        failure = error;
    }
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->number(), err::DiskFull) << failure->description().toStdString();

    Target stopped;
    {
        db::TextRowInserter inserter(stopped.h.get(), QStringLiteral("T"), 3);
        for (int i = 0; i < 20000; ++i) {
            inserter.add(std::array<QByteArrayView, 3>{"a", "b", "c"});
        }
    }
    db::sqlite::Statement count(stopped.h.get(), QStringLiteral("SELECT count(*) FROM T"));
    ASSERT_TRUE(count.step());
    EXPECT_LT(count.int64(0), 20000);
}
