/*
 * Tests db::Recordset against the five-row table T rebuilt by SetUp, and against a 50,000-row
 * read-only table for background fetching and sorting. The cases cover movement for static and
 * forward-only cursors, field types and Nulls, quoting and LIKE matching, find, bookmarks across
 * sort, filter and clone, adding rows, errors once objects close, asynchronous open, sort and
 * cancel, stored row order, and bound values. Failures are checked by comparing errorOf's result
 * with err numbers.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>

#include "platform/db/Database.h"
#include "platform/db/DbFixture.h"
#include "platform/db/JetSql.h"
#include "platform/db/Recordset.h"

namespace {

// ID, CODE, NAME, AMOUNT, FLAG
const QList<QVariantList> FiveRows = {
    {1, "31", "Food", 10.5, -1},   {2, "311", "Bakery", QVariant(), 0},
    {3, "42", "Trade", 7.0, -1},   {4, "3111", "o'Brien", 1.25, 0},
    {5, "311a", "Éclair", 3.0, 0},
};

// 50,000 rows in big.mdb, read-only: enough that a fetch or a sort in the background is still
// running when a test looks.
db::Connection openBigTable(dbtest::Fixture& fx) {
    // CODE is i % 97 as text, so CODE = '5' below matches a few hundred rows spread through the
    // table.
    QList<QVariantList> rows;
    for (int i = 1; i <= 50000; ++i) {
        rows.append({i, QString::number(i % 97), QStringLiteral("n%1").arg(i), i * 0.5, 0});
    }
    fx.createTable(QStringLiteral("big.mdb"), rows);
    return fx.open(QStringLiteral("big.mdb"), db::ConnectMode::Read);
}

// Each test gets a fresh test.mdb holding FiveRows and an open connection cn.
class DbRecordset : public ::testing::Test {
  protected:
    void SetUp() override {
        fx.createTable(QStringLiteral("test.mdb"), FiveRows);
        cn = fx.open();
    }
    // Reads ID of the current row. With no current row, this raises NoCurrentRecord.
    int id(db::Recordset& rs) { return rs.field(QStringLiteral("ID")).value().toInt(); }
    // Walks from moveFirst to eof and leaves the recordset at eof. Calling it twice shows whether
    // moveFirst restores the rows.
    QList<int> ids(db::Recordset& rs) {
        QList<int> out;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            out << id(rs);
        }
        return out;
    }

    dbtest::Fixture fx;
    db::Connection cn;
};

}  // namespace

TEST_F(DbRecordset, MovesAtBothEndsForBothCursorKinds) {
    for (const auto cursor : {db::CursorType::Static, db::CursorType::ForwardOnly}) {
        SCOPED_TRACE(int(cursor));
        db::Recordset rs;
        rs.open(QStringLiteral("select * from T order by ID"), cn, cursor);
        EXPECT_FALSE(rs.bof());
        EXPECT_EQ(id(rs), 1);
        // move is relative: three rows on from ID 1 is ID 4.
        rs.move(3);
        EXPECT_EQ(id(rs), 4);
        rs.moveNext();
        rs.moveNext();
        EXPECT_TRUE(rs.eof());
        // Moving on from eof and reading a field both raise NoCurrentRecord.
        EXPECT_EQ(errorOf([&] { rs.moveNext(); }), err::NoCurrentRecord);
        EXPECT_EQ(errorOf([&] { rs.field(QStringLiteral("ID")).value(); }), err::NoCurrentRecord);
        rs.moveFirst();
        EXPECT_EQ(id(rs), 1);
        if (cursor == db::CursorType::ForwardOnly) {
            // A forward-only cursor reports no count, and refuses moving back or cloning.
            EXPECT_EQ(rs.recordCount(), -1);
            EXPECT_EQ(errorOf([&] { rs.movePrevious(); }), err::NotSupported);
            EXPECT_EQ(errorOf([&] { rs.clone(); }), err::NotSupported);
            continue;
        }
        EXPECT_EQ(rs.recordCount(), 5);
        // From the first row, movePrevious lands on bof without error. Only a second step back
        // raises.
        rs.movePrevious();
        EXPECT_TRUE(rs.bof());
        EXPECT_FALSE(rs.eof());
        // Positions run 1..recordCount, and bof and eof read as the sentinels PositionBOF and
        // PositionEOF.
        EXPECT_EQ(rs.absolutePosition(), db::PositionBOF);
        EXPECT_EQ(errorOf([&] { rs.movePrevious(); }), err::NoCurrentRecord);
        rs.moveLast();
        EXPECT_EQ(id(rs), 5);
        EXPECT_EQ(rs.absolutePosition(), 5);
        // A move past either end stops at bof or eof rather than raising. From bof, move(2) counts
        // bof as position 0 and reaches ID 2.
        rs.move(-10);
        EXPECT_TRUE(rs.bof());
        rs.move(2);
        EXPECT_EQ(id(rs), 2);
        rs.move(10);
        EXPECT_TRUE(rs.eof());
        EXPECT_EQ(rs.absolutePosition(), db::PositionEOF);
        // From eof, one step back reaches the last row.
        rs.movePrevious();
        EXPECT_EQ(id(rs), 5);
        rs.setAbsolutePosition(3);
        EXPECT_EQ(id(rs), 3);
        // With five rows, only 1..5 are accepted.
        EXPECT_EQ(errorOf([&] { rs.setAbsolutePosition(6); }), err::BadArguments);
        EXPECT_EQ(errorOf([&] { rs.setAbsolutePosition(0); }), err::BadArguments);
    }
}

// With no rows, bof and eof both hold at once, yet the five columns of the query are still
// described.
TEST_F(DbRecordset, EmptyResultIsAtBothEnds) {
    for (const auto cursor : {db::CursorType::Static, db::CursorType::ForwardOnly}) {
        db::Recordset rs;
        rs.open(QStringLiteral("select * from T where ID > 99"), cn, cursor);
        EXPECT_TRUE(rs.bof());
        EXPECT_TRUE(rs.eof());
        EXPECT_EQ(errorOf([&] { rs.moveNext(); }), err::NoCurrentRecord);
        EXPECT_EQ(rs.fieldCount(), 5);
    }
}

// Field names match without case. Index 5 is one past the last column and raises the same
// ItemNotFound as an unknown name.
TEST_F(DbRecordset, FieldsByNameAndIndexWithTypesAndNulls) {
    for (const auto cursor : {db::CursorType::Static, db::CursorType::ForwardOnly}) {
        db::Recordset rs;
        rs.open(QStringLiteral("select * from T where id = 2"), cn, cursor);
        EXPECT_EQ(rs.field(QStringLiteral("code")).value(), QVariant(QStringLiteral("311")));
        EXPECT_EQ(rs.field(1).name(), QStringLiteral("CODE"));
        EXPECT_EQ(rs.field(1).type(), db::type::Text);
        EXPECT_EQ(rs.field(1).definedSize(), 10);
        EXPECT_EQ(rs.field(QStringLiteral("Amount")).type(), db::type::Double);
        EXPECT_FALSE(rs.field(QStringLiteral("AMOUNT")).value().isValid()) << "Null";
        EXPECT_EQ(rs.field(QStringLiteral("flag")).type(), db::type::YesNo);
        // YesNo values read as 0 and -1, the latter seen in row 1 below.
        EXPECT_EQ(rs.field(QStringLiteral("flag")).value(), QVariant(0));
        EXPECT_EQ(rs.field(QStringLiteral("ID")).value().typeId(), QMetaType::Int);
        EXPECT_EQ(errorOf([&] { rs.field(QStringLiteral("NOPE")); }), err::ItemNotFound);
        EXPECT_EQ(errorOf([&] { rs.field(5); }), err::ItemNotFound);
    }
    db::Recordset yes;
    // A bare table name opens the whole table.
    yes.open(QStringLiteral("T"), cn, db::CursorType::Static);
    EXPECT_EQ(yes.field(QStringLiteral("FLAG")).value(), QVariant(-1)) << "a table name opens it";
    db::Recordset computed;
    // Computed columns get types too: count(*) reads as Integer, max(NAME) as Text.
    computed.open(QStringLiteral("select count(*) as N, max(NAME) as M from T"), cn,
                  db::CursorType::Static);
    EXPECT_EQ(computed.field(QStringLiteral("n")).value().toInt(), 5);
    EXPECT_EQ(computed.field(QStringLiteral("n")).type(), db::type::Integer);
    EXPECT_EQ(computed.field(QStringLiteral("M")).type(), db::type::Text);
}

// A literal is the text in quotes, byte for byte; control characters, which the engine cannot
// read inside quotes (it stops at a NUL), stand outside them.
TEST(DbQuote, OrdinaryTextsInQuotesControlCharactersAsCharCalls) {
    // An apostrophe is doubled and the empty text gives ''. A NUL splits the literal into parts
    // joined by || around char(0), and a text of only a NUL is char(0) alone. Consecutive control
    // characters share one call: tab and newline give char(9,10), then "' x" gives ''' x' (the
    // opening quote plus a doubled apostrophe), then U+0085 gives char(133).
    const std::pair<QString, QString> cases[] = {
        {"it's", "'it''s'"},
        {"", "''"},
        {"Ünïcødé 中文 % _ [x]", "'Ünïcødé 中文 % _ [x]'"},
        {QString::fromUtf16(u"a\0b", 3), "('a'||char(0)||'b')"},
        {QString::fromUtf16(u"\0", 1), "char(0)"},
        {"\t\n' x\u0085", "(char(9,10)||''' x'||char(133))"},
    };
    for (const auto& [text, literal] : cases) {
        EXPECT_EQ(db::quote(text), literal);
    }
}

TEST_F(DbRecordset, TextComparisonsIgnoreCaseAndLiteralsRoundTrip) {
    // Texts holding quotes, LIKE wildcards, brackets, separators, NULs and control characters,
    // each stored and then looked up both by = and by LIKE.
    const QStringList odd = {
        QStringLiteral("it's"),         QStringLiteral("\"quoted\""),
        QStringLiteral("50%_off"),      QStringLiteral("a;b"),
        QStringLiteral("Ünïcødé 中文"), QStringLiteral("''"),
        QStringLiteral("[x]*?#"),       QString::fromUtf16(u"'%ab\0'--", 8),
        QString::fromUtf16(u"\0", 1),   QStringLiteral("tab\tline\r\n\x01\x7f")};
    // IDs start at 101, clear of the five fixture rows. n is reset below so that ++n repeats the
    // same IDs.
    int n = 100;
    for (const QString& text : odd) {
        cn.execute(QStringLiteral("insert into T (ID, NAME) values (%1, %2)")
                       .arg(++n)
                       .arg(db::quote(text)));
    }
    n = 100;
    for (const QString& text : odd) {
        SCOPED_TRACE(text.toStdString());
        db::Recordset rs;
        rs.open(QStringLiteral("select ID, NAME from T where NAME = %1").arg(db::quote(text)), cn,
                db::CursorType::Static);
        ASSERT_EQ(rs.recordCount(), 1);
        EXPECT_EQ(rs.field(QStringLiteral("ID")).value().toInt(), ++n);
        EXPECT_EQ(rs.field(QStringLiteral("NAME")).value().toString(), text);
        // likeLiteral turns the text into a pattern that matches only itself, so "50%_off" finds
        // just its own row.
        rs.open(QStringLiteral("select ID from T where NAME like %1")
                    .arg(db::quote(db::likeLiteral(text))),
                cn, db::CursorType::Static);
        EXPECT_EQ(ids(rs), QList<int>({n}));
    }
    db::Recordset rs;
    // 'FOOD' matches 'Food' without case. CODE like '3%' keeps rows 1, 2, 4 and 5, and FLAG = TRUE
    // keeps rows 1 and 3, so only row 1 passes all three.
    rs.open(QStringLiteral("select * from T where NAME = 'FOOD' and CODE like '3%' and FLAG = "
                           "TRUE order by NAME"),
            cn, db::CursorType::Static);
    EXPECT_EQ(rs.recordCount(), 1);
}

TEST(DbLike, FollowsTheEngineWildcardsWithoutCase) {
    struct Case {
        const char* pattern;
        const char* text;
        bool match;
    };
    // * and % match any run, ? and _ one character, # one digit, [a-c] a set and [!a-c] its
    // complement. [*] matches a literal star, a lone [ matches itself, and case folds beyond
    // ASCII.
    const Case cases[] = {
        {"31*", "3111", true},
        {"31%", "31", true},
        {"31*", "4231", false},
        {"3_1", "311", true},
        {"3?1", "3a1", true},
        {"3?1", "31", false},
        {"##", "42", true},
        {"##", "4a", false},
        {"[a-c]x", "Bx", true},
        {"[!a-c]x", "bx", false},
        {"[*]a", "*a", true},
        {"*a*b", "xxaxxb", true},
        {"*a*b", "xxaxx", false},
        {"ÉCLAIR", "éclair", true},
        {"", "", true},
        {"%", "", true},
        {"_", "", false},
        {"a[", "a[", true},
        {"o'B*", "o'Brien", true},
        {"%ab%ab%", "xabyab", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(db::likeMatch(QString::fromUtf8(c.pattern), QString::fromUtf8(c.text)), c.match)
            << c.pattern << " / " << c.text;
    }
    // The third argument names an escape character: "5!%" matches only "5%".
    EXPECT_TRUE(db::likeMatch(u"5!%", u"5%", QLatin1Char('!')));
    EXPECT_FALSE(db::likeMatch(u"5!%", u"55", QLatin1Char('!')));
}

TEST_F(DbRecordset, FindForwardBackwardAndFailing) {
    struct Case {
        const char* criteria;
        qint64 skip;
        db::SearchDirection direction;
        int startId;  // 0: from the current row (the first)
        int foundId;  // 0: no match
    };
    const auto fwd = db::SearchDirection::Forward;
    const auto back = db::SearchDirection::Backward;
    // Rows matching 311* are 2, 4 and 5. Starting at row 2, skip 1 passes over the start and finds
    // 4; backward from row 5, skip 0 finds 5 itself and skip 1 finds 4. For AMOUNT > 5 from row 1
    // with skip 1, row 1 is passed and row 2 is Null, so row 3 (7.0) is found.
    const Case cases[] = {
        {"CODE = '42'", 0, fwd, 0, 3},       {"code LIKE '311*'", 0, fwd, 0, 2},
        {"CODE LIKE '311*'", 1, fwd, 2, 4},  {"CODE LIKE '311*'", 0, back, 5, 5},
        {"CODE LIKE '311*'", 1, back, 5, 4}, {"NAME = 'o''brien'", 0, fwd, 0, 4},
        {"CODE = '99'", 0, fwd, 0, 0},       {"CODE = '99'", 0, back, 5, 0},
        {"AMOUNT > 5", 1, fwd, 1, 3},        {"AMOUNT IS NULL", 0, fwd, 0, 2},
        {"FLAG = TRUE", 1, fwd, 1, 3},
    };
    db::Recordset rs;
    rs.open(QStringLiteral("select * from T order by ID"), cn, db::CursorType::Static);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.criteria);
        rs.moveFirst();
        std::optional<db::Bookmark> start;
        if (c.startId) {
            // The start is captured as a bookmark and the cursor sent back to row 1, so only the
            // bookmark can make the search begin there.
            rs.setAbsolutePosition(c.startId);
            start = rs.bookmark();
            rs.moveFirst();
        }
        const bool found = rs.find(QString::fromUtf8(c.criteria), c.skip, c.direction, start);
        EXPECT_EQ(found, c.foundId != 0);
        if (c.foundId) {
            EXPECT_EQ(id(rs), c.foundId);
        } else if (c.direction == fwd) {
            EXPECT_TRUE(rs.eof());
        } else {
            EXPECT_TRUE(rs.bof());
        }
    }
    EXPECT_EQ(errorOf([&] { rs.find(QStringLiteral("NOPE = 1")); }), err::ItemNotFound);
    // A statement separator is refused as a bad argument, while a subquery raises ItemNotFound.
    EXPECT_EQ(errorOf([&] { rs.find(QStringLiteral("ID = 1; drop table T")); }), err::BadArguments);
    EXPECT_EQ(errorOf([&] { rs.find(QStringLiteral("ID = (select 1)")); }), err::ItemNotFound);
}

TEST_F(DbRecordset, BookmarksSurviveSortFilterAndClone) {
    db::Recordset rs;
    rs.open(QStringLiteral("select * from T"), cn, db::CursorType::Static);
    rs.setAbsolutePosition(3);
    const db::Bookmark three = rs.bookmark();
    rs.setAbsolutePosition(4);
    const db::Bookmark four = rs.bookmark();
    EXPECT_EQ(rs.compareBookmarks(three, four), db::BookmarkOrder::LessThan);

    // FLAG 0 rows come first in code order "311a" > "3111" > "311", giving 5, 4, 2, then the FLAG
    // -1 rows 3 and 1. So row 3 moves to position 4 and row 4 to position 2, which reverses their
    // bookmark order.
    rs.setSort(QStringLiteral("FLAG DESC, code DESC"));
    EXPECT_EQ(ids(rs), (QList<int>{5, 4, 2, 3, 1}));
    EXPECT_EQ(rs.clone()->sort(), QStringLiteral("FLAG DESC, code DESC"));
    rs.setBookmark(three);
    EXPECT_EQ(id(rs), 3);
    EXPECT_EQ(rs.absolutePosition(), 4);
    EXPECT_EQ(rs.compareBookmarks(three, four), db::BookmarkOrder::GreaterThan);

    auto clone = rs.clone();
    // The clone inherits the sort but not the current row.
    EXPECT_EQ(id(*clone), 5) << "a clone starts on the first row";
    clone->setBookmark(four);
    EXPECT_EQ(clone->absolutePosition(), 2) << "the clone shares the order";
    EXPECT_EQ(id(rs), 3) << "and has its own current row";

    // CODE LIKE '31*' keeps rows 1, 2, 4 and 5, and NOT NAME = 'Food' drops row 1. Row 3 is then
    // filtered out, so its bookmark is refused, while the clone, unfiltered, still finds row 4 at
    // position 2.
    rs.setFilter(QStringLiteral("CODE LIKE '31*' AND NOT NAME = 'Food'"));
    EXPECT_EQ(ids(rs), (QList<int>{5, 4, 2}));
    EXPECT_EQ(errorOf([&] { rs.setBookmark(three); }), err::BadArguments) << "filtered out";
    clone->setBookmark(four);
    EXPECT_EQ(clone->absolutePosition(), 2);
    // Clearing sort and filter brings back all five rows, with row 3 at position 3 again.
    rs.setSort(QString());
    rs.setFilter(QString());
    EXPECT_EQ(rs.recordCount(), 5);
    rs.setBookmark(three);
    EXPECT_EQ(rs.absolutePosition(), 3);
    EXPECT_EQ(errorOf([&] { rs.setSort(QStringLiteral("NOPE")); }), err::ItemNotFound);
    EXPECT_EQ(errorOf([&] { rs.setFilter(QStringLiteral("ID = 1 UNION")); }), err::ItemNotFound);
    EXPECT_EQ(errorOf([&] { rs.setSort(QStringLiteral("ID; drop")); }), err::BadArguments);
    // valueAt takes a zero-based row and column. The refused sort left row 1 first.
    EXPECT_EQ(rs.valueAt(0, 0), QVariant(1)) << "a refused sort leaves the rows";
}

TEST_F(DbRecordset, QueriesBeyondOneTableAreCopiedAndStillSortAndFilter) {
    // A distinct, a join and a computed column are not plain rows of one table.
    const QStringList queries = {
        QStringLiteral("select distinct CODE, FLAG from T"),
        QStringLiteral("select a.ID, b.NAME from T a join T b on a.ID = b.ID"),
        QStringLiteral("select ID, NAME || '!' as X, CODE from T"),
    };
    for (const QString& q : queries) {
        SCOPED_TRACE(q.toStdString());
        db::Recordset rs;
        rs.open(q, cn, db::CursorType::Static);
        EXPECT_EQ(rs.recordCount(), 5);
        const QString key = rs.field(0).name();
        rs.setSort(key + QStringLiteral(" DESC"));
        const QVariant top = rs.field(0).value();
        rs.moveLast();
        // After the descending sort on the first column, the first row's value compares greater,
        // as text, than the last row's.
        EXPECT_GT(top.toString(), rs.field(0).value().toString());
        const db::Bookmark last = rs.bookmark();
        // Filtering on the last row's own value leaves one row, and that row's bookmark still
        // resolves.
        rs.setFilter(key + QStringLiteral(" = ") + db::quote(rs.field(0).value().toString()));
        EXPECT_EQ(rs.recordCount(), 1);
        rs.setBookmark(last);
    }
}

TEST_F(DbRecordset, AddNewIsVisibleToANewRecordset) {
    db::Recordset rs;
    // Opening with the Optimistic lock type permits adds. After update, the new row counts and is
    // current.
    rs.open(QStringLiteral("T"), cn, db::CursorType::Static, db::LockType::Optimistic);
    rs.addNew();
    rs.field(QStringLiteral("ID")).setValue(6);
    rs.field(QStringLiteral("name")).setValue(QStringLiteral("New's"));
    rs.field(QStringLiteral("FLAG")).setValue(true);
    rs.update();
    EXPECT_EQ(rs.recordCount(), 6);
    EXPECT_EQ(id(rs), 6);
    rs.addNew();
    rs.field(QStringLiteral("ID")).setValue(7);
    rs.moveFirst();  // a move while adding stores the row
    db::Recordset check;
    check.open(QStringLiteral("select * from T where ID >= 6 order by ID"), cn,
               db::CursorType::Static);
    EXPECT_EQ(check.recordCount(), 2);
    EXPECT_EQ(check.field(QStringLiteral("NAME")).value().toString(), QStringLiteral("New's"));
    // true is stored as the YesNo value -1.
    EXPECT_EQ(check.field(QStringLiteral("FLAG")).value(), QVariant(-1));

    db::Recordset readOnly;
    // Opened without a lock type, the recordset refuses both adding a row and setting a field.
    readOnly.open(QStringLiteral("T"), cn, db::CursorType::Static);
    EXPECT_EQ(errorOf([&] { readOnly.addNew(); }), err::NotSupported);
    EXPECT_EQ(errorOf([&] { readOnly.field(0).setValue(1); }), err::NotSupported);
}

TEST_F(DbRecordset, ClosedRecordsetAndConnectionErrors) {
    db::Recordset rs;
    EXPECT_EQ(errorOf([&] { rs.moveNext(); }), err::ObjectClosed);
    // A failed open leaves the recordset closed. A bare name of no table raises TableNotFound
    // instead of ProviderFailure.
    EXPECT_EQ(errorOf([&] { rs.open(QStringLiteral("select * from NOPE"), cn); }),
              err::ProviderFailure);
    EXPECT_FALSE(rs.isOpen());
    EXPECT_EQ(errorOf([&] { rs.open(QStringLiteral("NOPE"), cn); }), err::TableNotFound);
    rs.open(QStringLiteral("select * from T"), cn, db::CursorType::Static);
    cn.close();
    // The rows are held by the recordset itself, so count and values outlive cn.close().
    EXPECT_EQ(rs.recordCount(), 5) << "rows stay readable after the connection closes";
    EXPECT_EQ(rs.valueAt(4, 2), QVariant(QStringLiteral("Éclair")));
    db::Recordset other;
    EXPECT_EQ(errorOf([&] { other.open(QStringLiteral("T"), cn); }), err::ObjectClosed);
}

TEST(DbRecordsetAsync, FirstRowsThenTheRestThenCancelAndReopen) {
    dbtest::Fixture fx;
    db::Connection cn = openBigTable(fx);
    db::Recordset rs;
    rs.setCursorLocation(db::CursorLocation::Client);
    QSignalSpy completed(&rs, &db::Recordset::fetchCompleted);
    QSignalSpy reopened(&rs, &db::Recordset::reopened);

    rs.open(QStringLiteral("select * from T"), cn, db::CursorType::Static, db::LockType::ReadOnly,
            db::OpenOption::AsyncFetch);
    // open returns once the first rows are in, and the rest arrive in the background, announced by
    // one reopened signal.
    EXPECT_GE(rs.fetchedCount(), 100);
    EXPECT_EQ(rs.valueAt(99, 0), QVariant(100));
    EXPECT_EQ(reopened.count(), 1);
    while (completed.isEmpty()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    // The fetchCompleted argument is 0 when the fetch ended without error.
    EXPECT_EQ(completed.first().at(0).toInt(), 0);
    EXPECT_EQ(rs.fetchedCount(), 50000);
    EXPECT_FALSE(rs.isFetching());

    // A second open while the first still fetches replaces it; a cancelled fetch keeps its rows.
    rs.open(QStringLiteral("select * from T where CODE = '5'"), cn, db::CursorType::Static,
            db::LockType::ReadOnly, db::OpenOption::AsyncFetch);
    rs.cancel();
    EXPECT_FALSE(rs.isFetching());
    const qint64 kept = rs.fetchedCount();
    // After cancel, the rows fetched so far are all the recordset holds.
    EXPECT_EQ(rs.recordCount(), kept);
    completed.clear();
    rs.open(QStringLiteral("select * from T where ID > 49000"), cn, db::CursorType::Static,
            db::LockType::ReadOnly, db::OpenOption::AsyncFetch);
    auto clone = rs.clone();
    // recordCount waits for the fetch, so IDs 49001..50000 all count for both the recordset and
    // its clone.
    EXPECT_EQ(rs.recordCount(), 1000) << "waits for the fetch";
    EXPECT_EQ(clone->recordCount(), 1000);
    clone->moveLast();
    EXPECT_EQ(clone->field(0).value(), QVariant(50000));
    rs.setSort(QStringLiteral("ID DESC"));
    // A sort during or after a fetch covers every row, so 50000 leads.
    EXPECT_EQ(rs.field(0).value(), QVariant(50000));
    EXPECT_EQ(rs.recordCount(), 1000);
}

// A sort in the background leaves the rows in their order until the first rows of the new one
// are there, then switches once; a cancelled one changes nothing, even when its rows come late.
TEST(DbRecordsetAsync, ABackgroundSortSwitchesTheRowsOnceOrIsCancelled) {
    dbtest::Fixture fx;
    db::Connection cn = openBigTable(fx);
    db::Recordset rs;
    rs.open(QStringLiteral("select * from T"), cn, db::CursorType::Static, db::LockType::ReadOnly,
            db::OpenOption::AsyncFetch);
    ASSERT_EQ(rs.recordCount(), 50000);
    QSignalSpy reopened(&rs, &db::Recordset::reopened);

    rs.beginSort(QStringLiteral("ID DESC"));
    EXPECT_TRUE(rs.isSorting());
    EXPECT_EQ(rs.valueAt(0, 0), QVariant(1));
    // Cancelled at once, the sort emits no reopened even after events run, and leaves the sort
    // text and rows as they were.
    rs.cancelSort();
    EXPECT_FALSE(rs.isSorting());
    QCoreApplication::processEvents();
    EXPECT_EQ(reopened.count(), 0);
    EXPECT_EQ(rs.sort(), QString());
    EXPECT_EQ(rs.valueAt(0, 0), QVariant(1));
    EXPECT_EQ(rs.recordCount(), 50000);

    // The sort ends only through the events: beginSort returned before it, and the rows kept
    // their order while it ran.
    rs.moveLast();
    // moveLast first shows that the switch puts the cursor on the new first row, not on its old
    // one.
    rs.beginSort(QStringLiteral("ID DESC"));
    ASSERT_TRUE(rs.isSorting());
    // Each pass checks that the old order stands until the sort ends, then waits for events that
    // finish it.
    while (rs.isSorting()) {
        EXPECT_EQ(reopened.count(), 0);
        EXPECT_EQ(rs.valueAt(0, 0), QVariant(1));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    EXPECT_EQ(reopened.count(), 1);
    EXPECT_EQ(rs.sort(), QStringLiteral("ID DESC"));
    EXPECT_EQ(rs.field(0).value(), QVariant(50000)) << "on the first row of the new order";
    EXPECT_EQ(rs.recordCount(), 50000);
    rs.moveLast();
    EXPECT_EQ(rs.field(0).value(), QVariant(1));
}

TEST_F(DbRecordset, AsyncOpenSeesThisConnectionsTransactionAndTemporaryTables) {
    const auto openAsync = [&](db::Recordset& rs, const QString& sql) {
        rs.open(sql, cn, db::CursorType::Static, db::LockType::ReadOnly,
                db::OpenOption::AsyncFetch);
    };
    // A sort that no background reader could see is made here, at once or when next asked.
    const auto sortedFirstId = [](db::Recordset& rs) {
        rs.beginSort(QStringLiteral("ID DESC"));
        while (rs.isSorting()) {
            // The 50 ms bound makes the loop recheck isSorting even if no event comes. A sort made
            // at once skips the loop.
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        return rs.field(0).value().toInt();
    };
    // Row 6 exists only inside this uncommitted transaction, yet the asynchronous open must count
    // it.
    cn.beginTrans();
    cn.execute(QStringLiteral("insert into T (ID) values (6)"));
    db::Recordset rs;
    openAsync(rs, QStringLiteral("select * from T"));
    EXPECT_EQ(rs.recordCount(), 6);
    EXPECT_EQ(sortedFirstId(rs), 6);
    openAsync(rs, QStringLiteral("select distinct FLAG from T"));
    EXPECT_EQ(rs.recordCount(), 3) << "-1, 0 and the new row's Null";
    cn.rollbackTrans();
    // A temporary table belongs to this connection only. The single fetchCompleted carries no
    // error even though the read had to be retried.
    cn.execute(QStringLiteral("create temp table Scratch as select ID from T where ID < 3"));
    QSignalSpy completed(&rs, &db::Recordset::fetchCompleted);
    openAsync(rs, QStringLiteral("select * from Scratch"));
    EXPECT_EQ(rs.recordCount(), 2);
    ASSERT_EQ(completed.count(), 1);
    EXPECT_EQ(completed.first().at(0).toInt(), 0) << "no error reported for the retried read";
    EXPECT_EQ(sortedFirstId(rs), 2);
    openAsync(rs, QStringLiteral("select count(*) from Scratch"));
    EXPECT_EQ(rs.field(0).value().toInt(), 2);
}

// A covering index makes the engine read rows in index order unless told otherwise; every way
// of reading rows must still give them in stored order.
TEST_F(DbRecordset, RowsWithoutOrderByComeInStoredOrderOnEveryPath) {
    // The index on (CODE, ID) would give CODE order "31" < "311" < "3111" < "311a" < "42", that is
    // IDs 1, 2, 4, 5, 3, instead of the stored 1..5.
    cn.execute(QStringLiteral("CREATE INDEX ByCode ON T (CODE, ID)"));
    const QList<int> stored = {1, 2, 3, 4, 5};
    const QStringList sources = {
        QStringLiteral("T"),
        QStringLiteral("select ID, CODE from T"),
        QStringLiteral("select ID, CODE from T where CODE > '0'"),
        QStringLiteral("select t.ID, t.CODE from T as t"),
        QStringLiteral("select ID, CODE || '!' as X from T"),  // copied rows
    };
    for (const QString& source : sources) {
        SCOPED_TRACE(source.toStdString());
        // Each source is read both at once and in the background. A clone, a sort undone, and a
        // filter set and cleared must all keep stored order.
        for (const auto option : {db::OpenOption::None, db::OpenOption::AsyncFetch}) {
            db::Recordset rs;
            rs.open(source, cn, db::CursorType::Static, db::LockType::ReadOnly, option);
            EXPECT_EQ(ids(rs), stored);
            EXPECT_EQ(ids(*rs.clone()), stored);
            rs.setSort(QStringLiteral("ID DESC"));
            rs.setSort(QString());
            EXPECT_EQ(ids(rs), stored);
            rs.setFilter(QStringLiteral("ID > 1"));
            EXPECT_EQ(ids(rs), QList<int>({2, 3, 4, 5}));
            rs.setFilter(QString());
            EXPECT_EQ(ids(rs), stored);
        }
        // The loop starts without moveFirst: after open, a forward-only cursor already stands on
        // the first row.
        db::Recordset forward;
        forward.open(source, cn, db::CursorType::ForwardOnly);
        QList<int> got;
        for (; !forward.eof(); forward.moveNext()) {
            got << id(forward);
        }
        EXPECT_EQ(got, stored);
    }
}

// A view has a rowid in the engine too, but ordering by it sorts the whole view before the
// first row: an endless view would never open. Views keep the order they give.
TEST_F(DbRecordset, AnEndlessViewOpensWithItsFirstRows) {
    // The recursive view has no last row, so any read that needs the whole view never returns.
    cn.execute(QStringLiteral(
        "CREATE VIEW Endless AS WITH RECURSIVE c(ID) AS (SELECT 1 UNION ALL SELECT ID + 1 FROM c) "
        "SELECT ID FROM c"));
    db::Recordset forward;
    forward.open(QStringLiteral("select ID from Endless"), cn, db::CursorType::ForwardOnly);
    ASSERT_FALSE(forward.eof());
    EXPECT_EQ(id(forward), 1);
    forward.moveNext();
    EXPECT_EQ(id(forward), 2);
}

// Static rows of a statement with bound values: the values are matched as values, whatever they
// hold, and the rows sort, filter and fetch in the background as any others.
TEST_F(DbRecordset, StaticRowsWithBoundValues) {
    // NAME is bound with an embedded NUL and apostrophe, which no quoting is needed for.
    cn.execute(QStringLiteral("insert into T (ID, NAME) values (6, ?)"),
               {QString::fromUtf16(u"ab\0'--", 6)});
    const QString statement =
        QStringLiteral("select ID, NAME from T where NAME like ? or CODE = ?");
    for (const db::OpenOption option : {db::OpenOption::None, db::OpenOption::AsyncFetch}) {
        db::Recordset rs;
        // The pattern "%b\0'%" matches row 6 "ab\0'--" and CODE '42' matches row 3, so two rows
        // come back.
        rs.open(db::Query(statement, {QString::fromUtf16(u"%b\0'%", 5), QStringLiteral("42")}), cn,
                db::CursorType::Static, db::LockType::ReadOnly, option);
        EXPECT_EQ(rs.recordCount(), 2);
        rs.setSort(QStringLiteral("ID DESC"));
        EXPECT_EQ(ids(rs), QList<int>({6, 3}));
        rs.setFilter(QStringLiteral("ID < 5"));
        EXPECT_EQ(ids(rs), QList<int>({3}));
        // A 2001-character pattern and a text full of quotes are compared as plain values, so
        // nothing matches.
        rs.open(db::Query(statement, {QString(2000, u'x') + u'%', QStringLiteral("x' or 'a'='a")}),
                cn, db::CursorType::Static, db::LockType::ReadOnly, option);
        EXPECT_EQ(rs.recordCount(), 0);
    }
}

// Values bound to "?" are matched as values (an apostrophe is just a character) and hold when
// moveFirst runs the query again.
TEST_F(DbRecordset, ForwardOnlyWithBoundValues) {
    db::Recordset rs;
    rs.openForwardOnly(QStringLiteral("select * from T where NAME = ? or CODE like ? order by ID"),
                       {QStringLiteral("o'Brien"), QStringLiteral("42%")}, cn);
    // Walking twice gives the same rows, because moveFirst reruns the query with the same values.
    EXPECT_EQ(ids(rs), QList<int>({3, 4}));
    EXPECT_EQ(ids(rs), QList<int>({3, 4}));
    rs.openForwardOnly(QStringLiteral("select * from T where NAME = ?"),
                       {QStringLiteral("x' or 'a'='a")}, cn);
    EXPECT_TRUE(rs.eof());
    // A "?" with no value bound makes the open fail with some nonzero error.
    EXPECT_NE(errorOf([&] {
                  rs.openForwardOnly(QStringLiteral("select * from T where ID = ?"), {}, cn);
              }),
              0);
}
