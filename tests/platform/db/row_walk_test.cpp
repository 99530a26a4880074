/*
 * Checks db::RowWalk against the recordset it walks: a walk must give the same bookmarks and
 * cells, in the same order, as the recordset's own per-row reads under its current sort and
 * filter. Each test builds a fresh five-row table T through the fixture. Separate tests step a
 * walk on a worker thread, read typed values and Nulls, keep the fetched rows after another
 * connection changes the table, see rows of an open transaction, stop on cancel, and continue a
 * forward-only recordset from the row it stands on.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/db/DbFixture.h"
#include "platform/db/Recordset.h"
#include "platform/db/RowWalk.h"

namespace {

// ID, CODE, NAME, AMOUNT, FLAG
const QList<QVariantList> Rows = {
    {1, "31", "Food", 10.5, -1},   {2, "311", "Bakery", QVariant(), 0},
    {3, "42", "Trade", 7.0, -1},   {4, "3111", "o'Brien", 1.25, 0},
    {5, "311a", "Éclair", 3.0, 0},
};

class DbRowWalk : public ::testing::Test {
  protected:
    void SetUp() override {
        // Every test starts from these five rows, and the connection is opened only after the
        // table exists.
        fx.createTable(QStringLiteral("test.mdb"), Rows);
        cn = fx.open();
    }

    // Each row walked: its bookmark and its cells as value() gives them.
    static QList<QVariantList> walked(const db::Recordset& rs) {
        db::RowWalk walk(rs);
        QList<QVariantList> out;
        while (walk.next()) {
            // The bookmark goes first, so a walked row has the same layout as a row from readByRow
            // and the two lists compare directly.
            QVariantList row{walk.bookmark()};
            for (int c = 0; c < walk.columnCount(); ++c) {
                row << walk.value(c);
            }
            out << row;
        }
        // Once next() returns false, row() must equal rowCount(), so a walk that ended early fails
        // here.
        EXPECT_EQ(walk.row(), walk.rowCount());
        return out;
    }
    // The same through the item-model reads.
    static QList<QVariantList> readByRow(const db::Recordset& rs) {
        QList<QVariantList> out;
        // recordCount() and valueAt() follow the sort and filter set on the recordset, so this
        // list is the expected order.
        for (qint64 r = 0; r < rs.recordCount(); ++r) {
            QVariantList row{rs.bookmarkAt(r)};
            for (int c = 0; c < rs.fieldCount(); ++c) {
                row << rs.valueAt(r, c);
            }
            out << row;
        }
        return out;
    }

    dbtest::Fixture fx;
    db::Connection cn;
};

}  // namespace

TEST_F(DbRowWalk, GivesWhatRowReadsGiveInTheCurrentOrder) {
    struct Case {
        const char* source;
        const char* sort;
        const char* filter;
    };
    const Case cases[] = {
        {"T", "", ""},
        {"select ID, NAME from T where ID <> 3", "NAME", ""},
        {"select * from T order by CODE desc", "", "AMOUNT > 2"},
        {"select ID, NAME || '!' as X, AMOUNT from T", "X DESC", "ID > 1"},  // copied rows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        db::Recordset rs;
        // AsyncFetch is passed only here, so the walk must also match a recordset opened for
        // asynchronous fetching.
        rs.open(QString::fromUtf8(c.source), cn, db::CursorType::Static, db::LockType::ReadOnly,
                db::OpenOption::AsyncFetch);
        rs.setSort(QString::fromUtf8(c.sort));
        rs.setFilter(QString::fromUtf8(c.filter));
        const QList<QVariantList> expected = readByRow(rs);
        // Without this check, an empty recordset would make the comparison pass trivially.
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_EQ(walked(rs), expected);
    }
}

// Built on the recordset's thread, stepped on a worker as a background export would.
TEST_F(DbRowWalk, StepsOnAnotherThread) {
    for (const char* source : {"T", "select ID, NAME || '!' as X from T"}) {
        SCOPED_TRACE(source);
        db::Recordset rs;
        rs.open(QString::fromUtf8(source), cn, db::CursorType::Static);
        rs.setSort(QStringLiteral("ID DESC"));
        // The walk is built on the test thread; the worker only calls next() and int64(), and ids
        // is read only after join().
        db::RowWalk walk(rs);
        QList<qint64> ids;
        std::thread worker([&] {
            while (walk.next()) {
                ids << walk.int64(0);
            }
        });
        worker.join();
        // With "ID DESC" the five IDs come out 5, 4, 3, 2, 1, for both the table and the computed
        // query.
        EXPECT_EQ(ids, QList<qint64>({5, 4, 3, 2, 1}));
    }
}

TEST_F(DbRowWalk, TypedReadsAndNulls) {
    db::Recordset rs;
    // Row 2 has a Null AMOUNT and row 5 has a non-ASCII NAME, so one query covers both kinds of
    // read.
    rs.open(QStringLiteral("select ID, NAME, AMOUNT from T where ID in (2, 5)"), cn,
            db::CursorType::Static);
    db::RowWalk walk(rs);
    ASSERT_TRUE(walk.next());
    EXPECT_EQ(walk.int64(0), 2);
    EXPECT_TRUE(walk.isNull(2));
    // For a Null cell, value() gives an invalid QVariant, which agrees with isNull().
    EXPECT_FALSE(walk.value(2).isValid());
    ASSERT_TRUE(walk.next());
    EXPECT_EQ(walk.text(1), QStringLiteral("Éclair"));
    // utf8() gives the UTF-8 bytes of the same text that text() returns decoded.
    EXPECT_EQ(walk.utf8(1), QByteArrayView("\xc3\x89"
                                           "clair"));
    EXPECT_DOUBLE_EQ(walk.real(2), 3.0);
    EXPECT_FALSE(walk.next());
    // Calling next() again after the end stays false.
    EXPECT_FALSE(walk.next());
}

// Rows changed after the fetch: the walk keeps to the recordset's rows and their order.
TEST_F(DbRowWalk, KeepsTheFetchedRowsWhenTheTableChanges) {
    // The test runs once in fetch order and once sorted by CODE. CODE is text, so the sorted order
    // is "31", "311", "3111", "311a", "42".
    for (const QString& sort : {QString(), QStringLiteral("CODE")}) {
        SCOPED_TRACE(sort.toStdString());
        // The test uses its own file, so the fixture's connection and table are left alone.
        fx.createTable(QStringLiteral("changed.mdb"), Rows);
        db::Connection own = fx.open(QStringLiteral("changed.mdb"));
        db::Recordset rs;
        rs.open(QStringLiteral("select ID, CODE from T"), own, db::CursorType::Static);
        rs.setSort(sort);
        QList<qint64> order;
        // The order of IDs is recorded before the table changes; the walk must reproduce it.
        for (qint64 r = 0; r < rs.recordCount(); ++r) {
            order << rs.valueAt(r, 0).toLongLong();
        }
        // A second connection deletes ID 2, moves ID 5's CODE to '0' and adds ID 6. None of these
        // may change the walk's rows or their order.
        db::Connection other = fx.open(QStringLiteral("changed.mdb"));
        other.execute(QStringLiteral("DELETE FROM T WHERE ID = 2"));
        other.execute(QStringLiteral("UPDATE T SET CODE = '0' WHERE ID = 5"));
        other.execute(QStringLiteral("INSERT INTO T (ID, CODE) VALUES (6, '1')"));

        db::RowWalk walk(rs);
        QList<qint64> got;
        while (walk.next()) {
            got << (walk.isNull(0) ? -1 : walk.int64(0));
        }
        // The deleted row stays in its place but reads as Null and shows as -1. Row 6 does not
        // appear, and row 5 keeps its position.
        order.replace(order.indexOf(2), -1);  // gone: a row of Nulls in its place
        EXPECT_EQ(got, order);
        // The file is removed so the next pass creates it again from the same five rows.
        QFile::remove(fx.path(QStringLiteral("changed.mdb")));
    }
}

TEST_F(DbRowWalk, SeesTheOpenTransactionAndStopsOnCancel) {
    cn.beginTrans();
    cn.execute(QStringLiteral("INSERT INTO T (ID) VALUES (6)"));
    db::Recordset rs;
    // The recordset is opened inside the transaction, so it counts the uncommitted row: 5 + 1 = 6.
    rs.open(QStringLiteral("T"), cn, db::CursorType::Static);
    db::RowWalk walk(rs);
    EXPECT_EQ(walk.rowCount(), 6);
    ASSERT_TRUE(walk.next());
    // Cancelling after the first row makes the next call to next() return false, even though five
    // rows remain.
    walk.cancel();
    EXPECT_FALSE(walk.next());
    EXPECT_TRUE(walk.isCancelled());
    cn.rollbackTrans();
}

// A forward-only recordset is walked from the row it stands on and ends at EOF.
TEST_F(DbRowWalk, WalksAForwardOnlyRecordsetOnFromItsCurrentRow) {
    db::Recordset forward;
    // The parameter 1 selects IDs 2 to 5 in order, and the recordset starts on ID 2.
    forward.openForwardOnly(
        QStringLiteral("SELECT ID, NAME, AMOUNT, ID * 2 AS TWICE FROM T WHERE ID > ? ORDER BY ID"),
        {1}, cn);
    EXPECT_EQ(forward.field(1).value(), QVariant(QStringLiteral("Bakery")));
    // Moving on to ID 3 before the walk is built means the walk starts at ID 3, not at ID 2.
    forward.moveNext();
    db::RowWalk walk(forward);
    // A forward-only recordset has no known count, so rowCount() reports -1.
    EXPECT_EQ(walk.rowCount(), -1);
    QList<QVariantList> got;
    while (walk.next()) {
        got << QVariantList{walk.int64(0), walk.text(1), walk.real(2), walk.value(3),
                            walk.stored(1) == db::RowWalk::Stored::Text};
    }
    const QList<QVariantList> expected = {{3, "Trade", 7.0, 6, true},
                                          {4, "o'Brien", 1.25, 8, true},
                                          {5, QStringLiteral("Éclair"), 3.0, 10, true}};
    EXPECT_EQ(got, expected);
    // After the three rows from ID 3 to ID 5, row() reports 2.
    EXPECT_EQ(walk.row(), 2);
    EXPECT_FALSE(walk.next());
    // The walk moves the recordset itself, which is at EOF afterwards.
    EXPECT_TRUE(forward.eof());
    forward.moveFirst();
    // moveFirst() goes back to the query's first row (ID 2), not to the row where the walk began.
    EXPECT_EQ(forward.field(0).value().toInt(), 2);
}
