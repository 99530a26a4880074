/*
 * Runs the SELECT, filter, sort, find and update forms that windows and reports use against a
 * seven-row table T, checking Jet meanings: like wildcards, text compared without letter case, and
 * Jet functions. Each fixture test starts from SetUp, which creates test.mdb from Rows and opens a
 * connection. column gathers the first field of a statement's rows, and ids walks a recordset's ID
 * field from the top. Further tests cover recordsets that keep fetching through close, clone or
 * loss of the connection, and a join to a table in another file named by its path.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "platform/db/Database.h"
#include "platform/db/DbFixture.h"
#include "platform/db/JetSql.h"
#include "platform/db/Recordset.h"

// The statement forms the program's windows and reports write, run through a static recordset
// with the engine's meaning.
namespace {

// ID, CODE, NAME, AMOUNT, FLAG
const QList<QVariantList> Rows = {
    {1, "31", "Food", 10.5, -1},    {2, "311", "bakery", QVariant(), 0},
    {3, "42", "Trade", 7.0, -1},    {4, "3111", "o'Brien", 1.25, 0},
    {5, "311a", "FOOD", 3.0, 0},    {6, "31-33", "Manufacturing", 2.0, -1},
    {7, "3[1]", "Bracket", 1.0, 0},
};

class DbJetQueries : public ::testing::Test {
  protected:
    void SetUp() override {
        fx.createTable(QStringLiteral("test.mdb"), Rows);
        cn = fx.open();
    }
    // The first column of every row, in order, as text.
    QStringList column(const QString& sql, db::CursorType cursor = db::CursorType::Static) {
        db::Recordset rs;
        rs.open(sql, cn, cursor);
        QStringList out;
        // The loop starts wherever open leaves the cursor and stops at eof, so an empty result
        // gives an empty list.
        for (; !rs.eof(); rs.moveNext()) {
            out << rs.field(0).value().toString();
        }
        return out;
    }
    QStringList ids(db::Recordset& rs) {
        QStringList out;
        // Moving to the first row before walking makes the list start at the top whatever row the
        // recordset was on, and the list follows the current filter and sort.
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            out << rs.field(QStringLiteral("ID")).value().toString();
        }
        return out;
    }

    dbtest::Fixture fx;
    db::Connection cn;
};

QStringList list(const char* text) {
    // Empty text gives an empty list, because splitting an empty string would give a list holding
    // one empty string.
    return text[0] ? QString::fromUtf8(text).split(QLatin1Char(' ')) : QStringList();
}

}  // namespace

TEST_F(DbJetQueries, SelectFormsOfTheWindowsAndReports) {
    // Besides the wildcards, the cases check that text is compared without letter case: NAME =
    // 'food' matches Food and FOOD, and NAME < 'C' keeps bakery and Bracket. Sum over the FLAG =
    // -1 rows is 10.5 + 7.0 + 2.0 = 19.5, and Val reads the leading 31 of 31-33, giving 32.
    struct Case {
        const char* sql;
        const char* expected;  // first column of the rows, blank-separated
    };
    // The CODE values are 31, 311, 42, 3111, 311a, 31-33 and 3[1]. # takes one digit, so '31#'
    // matches only 311. * and % both take any run. ? and _ take one character, so '___' keeps only
    // the three-character 311. [a-c] and [!a-c] take or refuse one character of the range, and [[]
    // matches a literal bracket, giving 3[1].
    const Case cases[] = {
        {"select ID from T where CODE like '31#' order by ID", "2"},
        {"select ID from T where ((CODE like '##-*') or (CODE like "
         "'##') or (CODE like '## *')) order by ID",
         "1 3 6"},
        {"select ID from T where CODE like '31*' order by ID", "1 2 4 5 6"},
        {"select ID from T where CODE like '31%' order by ID", "1 2 4 5 6"},
        {"select ID from T where CODE like '3?1' order by ID", "2"},
        {"select ID from T where CODE like '___' order by ID", "2"},
        {"select ID from T where CODE like '311[a-c]' order by ID", "5"},
        {"select ID from T where CODE like '311[!a-c]' order by ID", "4"},
        {"select ID from T where CODE like '3[[]1]' order by ID", "7"},
        {"select ID from T where CODE in ('42', '311') order by ID", "2 3"},
        {"select ID from T where CODE not in ('31', '42') and FLAG=-1 order by ID", "6"},
        {"select ID from T where FLAG = -1 order by ID", "1 3 6"},
        {"select ID from T where NAME = 'food' order by ID", "1 5"},
        {"select ID from T where NAME < 'C' order by ID", "2 7"},
        {"select NAME from T where ID in (1, 2, 3) order by NAME", "bakery Food Trade"},
        {"select distinct NAME from T where NAME like 'f*'", "Food"},
        {"select count(*) from T where NAME = 'FOOD'", "2"},
        {"select NAME, count(*) from T group by NAME having count(*) > 1", "Food"},
        {"select Sum(AMOUNT) from T where FLAG = -1", "19.5"},
        {"select ID from T where (len(CODE) <= 2 Or mid$(CODE, 3, 1) = '-') order by ID", "1 3 6"},
        {"select ID from T where Mid(CODE, 1, 2) = '31' and Len(CODE) = 4 order by ID", "4 5"},
        {"select UCase(NAME) from T where ID = 2", "BAKERY"},
        {"select Trim(' x ') || 'y' from T where ID = 1", "xy"},
        {"select IIf(FLAG = -1, 'Y', 'N') from T where ID = 1", "Y"},
        {"select Val(CODE) + 1 from T where ID = 6", "32"},
        {"select a.ID from T a inner join T b on a.CODE = b.CODE where b.NAME = 'TRADE'", "3"},
        {"select ID as [Field Name] from T where [NAME] = 'Trade'", "3"},
        {"select ID from T where CODE = '31' Order By  ID", "1"},
    };
    // Each statement fails on its own: an AppError becomes a failure traced to its SQL, and the
    // loop goes on.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        try {
            EXPECT_EQ(column(QString::fromUtf8(c.sql)), list(c.expected));
        } catch (const AppError& e) {
            ADD_FAILURE() << e.description().toStdString();
        }
    }
}

TEST_F(DbJetQueries, AliasedFieldsAndForwardOnlyCounts) {
    db::Recordset rs;
    rs.open(QStringLiteral("select CODE as naics, NAME, [ID] from T where FLAG = -1 and CODE not "
                           "in ('00', '11') order by CODE"),
            cn, db::CursorType::Static);
    // The filter names the alias as NAICS and the field as [name], in a different case from the
    // statement. Of the FLAG = -1 rows 1, 3 and 6, only 1 and 6 have a CODE starting 31, and row
    // 1's Food equals 'FOOD' without case, leaving 6.
    rs.setFilter(QStringLiteral("NAICS like '31*' and [name] <> 'FOOD'"));
    EXPECT_EQ(ids(rs), list("6"));
    // A forward-only cursor still counts: rows 1 (31) and 6 (31-33) match, giving 2.
    EXPECT_EQ(column(QStringLiteral("Select count(*) from T  where (CODE like '31%') and "
                                    "(FLAG=-1)"),
                     db::CursorType::ForwardOnly),
              list("2"));
}

TEST_F(DbJetQueries, FilterSortPositionsAndClones) {
    db::Recordset rs;
    rs.open(QStringLiteral("select * from T"), cn, db::CursorType::Static, db::LockType::ReadOnly,
            db::OpenOption::AsyncFetch);
    // The clone is taken before any filter, yet below it sees the filter and sort later set on rs.
    auto clone = rs.clone();
    // IN keeps rows 2 (311) and 3 (42), and the four-underscore like keeps 3111, 311a and 3[1].
    // FLAG = 0 then drops row 3, leaving 2 4 5 7.
    rs.setFilter(QStringLiteral("(CODE in ('311', '42') or CODE like '____') and (FLAG = 0)"));
    EXPECT_EQ(ids(rs), list("2 4 5 7"));
    EXPECT_EQ(rs.recordCount(), 4);
    rs.setSort(QStringLiteral("NAME DESC, ID ASC"));
    EXPECT_EQ(ids(rs), list("4 5 7 2")) << "o'Brien, FOOD, Bracket, bakery: no letter case";
    rs.moveLast();
    // Positions count from 1, so the last of four rows is 4.
    EXPECT_EQ(rs.absolutePosition(), 4);
    EXPECT_EQ(clone->recordCount(), 4) << "a clone shares filter and order";
    // Position 2 in the order 4 5 7 2 is row 5.
    clone->setAbsolutePosition(2);
    EXPECT_EQ(clone->field(QStringLiteral("ID")).value().toInt(), 5);
    // A bookmark taken from the clone is valid on rs and moves it to the same row.
    rs.setBookmark(clone->bookmark());
    EXPECT_EQ(rs.absolutePosition(), 2);

    // Rows 1, 3 and 5 match. Under NAME DESC, Trade comes first, and Food and FOOD tie without
    // case, so ID ASC puts 1 before 5.
    rs.setFilter(QStringLiteral("NAME = 'food' OR AMOUNT >= 7"));
    EXPECT_EQ(ids(rs), list("3 1 5")) << "the sort stays";
    rs.setFilter(QString());
    // FLAG -1 sorts before 0. Within -1, CODE DESC gives 42, 31-33, 31. Within 0, 3[1] comes first
    // because [ sorts after the digit 1, then 311a, 3111 and 311.
    rs.setSort(QStringLiteral("FLAG, CODE DESC"));
    EXPECT_EQ(ids(rs), list("3 6 1 7 5 4 2"));
}

// Text compares without case but whole: values that differ only after a NUL are not equal, in
// Filter and Find, on a table's own fields and on computed ones.
TEST_F(DbJetQueries, ValuesDifferingAfterANulStayApart) {
    // nul joins two Latin-1 parts with a NUL character between them, so nul("N", "B") is N, NUL,
    // B.
    const auto nul = [](const char* before, const char* after) {
        return QString::fromLatin1(before) + QChar(0) + QString::fromLatin1(after);
    };
    fx.createTable(QStringLiteral("nul.mdb"), {{1, nul("N", "B"), "a", 1.0, 0},
                                               {2, nul("n", "b"), "b", 1.0, 0},
                                               {3, nul("N", "C"), "c", 1.0, 0},
                                               {4, "N", "d", 1.0, 0},
                                               {5, nul("N", "BX"), "e", 1.0, 0}});
    cn = fx.open(QStringLiteral("nul.mdb"));
    // The same checks run on the stored CODE and on CODE || '', a computed column under the same
    // name.
    for (const char* sql : {"select * from T", "select ID, CODE || '' as CODE from T"}) {
        SCOPED_TRACE(sql);
        db::Recordset rs;
        rs.open(QString::fromLatin1(sql), cn, db::CursorType::Static);
        const struct {
            QString filter;
            const char* expected;
        } cases[] = {
            {"CODE = '" + nul("N", "B") + "'", "1 2"},
            {"CODE in ('" + nul("N", "C") + "', 'N')", "3 4"},
            {"CODE <> '" + nul("n", "B") + "'", "3 4 5"},
            {"CODE > '" + nul("N", "B") + "'", "3 5"},
        };
        // = N NUL B keeps rows 1 and 2, which differ only in case. It drops row 4, which ends
        // before the NUL, and row 5, which goes on with X. > N NUL B keeps 3, whose C follows B,
        // and 5, which is longer.
        for (const auto& c : cases) {
            rs.setFilter(c.filter);
            EXPECT_EQ(ids(rs), list(c.expected));
        }
        // The filter is cleared so that find searches all five rows from the first.
        rs.setFilter(QString());
        rs.moveFirst();
        ASSERT_TRUE(rs.find("CODE = '" + nul("N", "C") + "'"));
        EXPECT_EQ(rs.field(QStringLiteral("ID")).value().toInt(), 3);
    }
}

TEST_F(DbJetQueries, ComputedTextColumnsCompareWithoutCase) {
    db::Recordset rs;
    rs.open(QStringLiteral("select ID, NAME || '' as N, ucase(CODE) as U from T where ID <= 5"), cn,
            db::CursorType::Static);
    // N = 'FOOD' finds rows 1 and 5 without case, and row 5 also matches through its uppercased
    // 311A.
    rs.setFilter(QStringLiteral("N = 'FOOD' or U like '311A'"));
    EXPECT_EQ(ids(rs), list("1 5"));
    rs.setFilter(QString());
    // Sorting N without case gives bakery, Food, FOOD, o'Brien, Trade: IDs 2 1 5 4 3.
    rs.setSort(QStringLiteral("N"));
    EXPECT_EQ(ids(rs), list("2 1 5 4 3"));
    rs.moveFirst();
    EXPECT_TRUE(rs.find(QStringLiteral("N = 'TRADE'")));
    EXPECT_EQ(rs.field(QStringLiteral("ID")).value().toInt(), 3);
}

TEST_F(DbJetQueries, ReportTableEmptiedAndRefilled) {
    // The delete reports how many rows it removed, all seven.
    EXPECT_EQ(cn.execute(QStringLiteral("delete * from T")), 7);
    db::Recordset rs;
    // Opened by table name with a dynamic cursor and optimistic locking so that addNew and update
    // can write. Only ID and NAME are set on each new row.
    rs.open(QStringLiteral("T"), cn, db::CursorType::Dynamic, db::LockType::Optimistic);
    for (int i = 1; i <= 2; ++i) {
        rs.addNew();
        rs.field(QStringLiteral("ID")).setValue(i);
        rs.field(QStringLiteral("NAME")).setValue(QStringLiteral("Not Available"));
        rs.update();
    }
    EXPECT_EQ(column(QStringLiteral("select ID from T order by ID")), list("1 2"));
    // Only one row has ID 1, so the delete reports one.
    EXPECT_EQ(cn.execute(QStringLiteral("DELETE FROM T WHERE ID = 1")), 1);
}

TEST(DbJetConcurrency, CloseOrDropTheConnectionWhileFetching) {
    dbtest::Fixture fx;
    QList<QVariantList> rows;
    // Enough rows that the steps below happen while the fetch is still going, as the test's name
    // says.
    for (int i = 1; i <= 20000; ++i) {
        rows.append({i, QString::number(i % 50), QStringLiteral("n%1").arg(i), i * 0.5, 0});
    }
    fx.createTable(QStringLiteral("big.mdb"), rows);
    const auto openAsync = [](db::Recordset& rs, const QString& sql, const db::Connection& cn) {
        rs.open(sql, cn, db::CursorType::Static, db::LockType::ReadOnly,
                db::OpenOption::AsyncFetch);
    };
    // Read by the table's keys, and copied into a scratch table.
    const std::pair<QString, QString> queries[] = {
        {QStringLiteral("select * from T"), QStringLiteral("select * from T where ID <= 10")},
        {QStringLiteral("select a.ID, b.NAME from T a join T b on a.ID = b.ID"),
         QStringLiteral("select a.ID, b.NAME from T a join T b on a.ID = b.ID where a.ID <= 10")},
    };
    // Each query gets three scenes, each with its own connection to big.mdb.
    for (const auto& [sql, tenRows] : queries) {
        SCOPED_TRACE(sql.toStdString());
        {
            db::Connection cn = fx.open(QStringLiteral("big.mdb"));
            db::Recordset rs;
            openAsync(rs, sql, cn);
            // Closing mid-fetch must leave rs closed and ready for the same open right away, which
            // then gets every row.
            rs.close();
            EXPECT_FALSE(rs.isOpen());
            openAsync(rs, sql, cn);  // and reopened at once
            EXPECT_EQ(rs.recordCount(), 20000);
        }
        {
            // A clone made and released while the rows arrive leaves the original's fetch.
            db::Connection cn = fx.open(QStringLiteral("big.mdb"));
            db::Recordset rs;
            openAsync(rs, sql, cn);
            auto clone = rs.clone();
            clone->setAbsolutePosition(50);
            clone.reset();
            EXPECT_EQ(rs.recordCount(), 20000);
            auto another = rs.clone();
            another->close();
            rs.moveLast();
            // With the clones gone, rs still reaches the last row, ID 20000.
            EXPECT_EQ(rs.field(0).value().toInt(), 20000);
        }
        // Declared outside the block so that both recordsets outlive the connection.
        db::Recordset first, second;
        {
            db::Connection cn = fx.open(QStringLiteral("big.mdb"));
            openAsync(first, sql, cn);
            openAsync(second, tenRows, cn);
        }  // the connection goes while both fetch
        // Both still give their full counts, 20000 and 10, after the connection is gone.
        EXPECT_EQ(first.recordCount(), 20000);
        EXPECT_EQ(second.recordCount(), 10);
        first.moveLast();
        EXPECT_EQ(first.field(0).value().toInt(), 20000);
    }
}

TEST(DbJetQueriesAcrossFiles, SynonymSearchJoinsATableOfAnotherFileByItsPath) {
    dbtest::Fixture fx;
    // Both files live in an Auxil subfolder of the fixture's folder.
    QDir(fx.dir()).mkpath(QStringLiteral("Auxil"));
    db::createDatabase(fx.path(QStringLiteral("Auxil/Syn.mdb")));
    db::createTable(fx.path(QStringLiteral("Auxil/Syn.mdb")), QStringLiteral("naicssyn"),
                    {{QStringLiteral("NAICS"), db::type::Text, 6},
                     {QStringLiteral("ndxtext"), db::type::Text, 80}});
    db::createDatabase(fx.path(QStringLiteral("Auxil/DD_NAICS2002.mdb")));
    db::createTable(fx.path(QStringLiteral("Auxil/DD_NAICS2002.mdb")),
                    QStringLiteral("DD_NAICS2002"),
                    {{QStringLiteral("NAICS2002"), db::type::Text, 6},
                     {QStringLiteral("short_ttl"), db::type::Text, 80}});
    // While drive lives, the statements below reach that folder through paths starting Q:\\.
    const dbtest::DriveQ drive(fx.dir());
    db::Connection cn;
    cn.open(QStringLiteral("Data Source=Q:\\Auxil\\Syn.mdb;"));
    // All three synonyms start with Bakeries in differing case, and 999999 has no row in the
    // dictionary file.
    cn.execute(
        QStringLiteral("insert into naicssyn values ('311811', 'Bakeries, retail'), "
                       "('311812', 'bakeries, commercial'), ('999999', 'Bakeries, none')"));
    {
        // A separate connection, closed at the end of the block, fills the dictionary file before
        // the join reads it.
        db::Connection dd;
        dd.open(QStringLiteral("Data Source=Q:\\Auxil\\DD_NAICS2002.mdb;"));
        dd.execute(
            QStringLiteral("insert into DD_NAICS2002 values ('311811', 'Retail Bakeries'), "
                           "('311812', 'Commercial Bakeries')"));
    }
    // The other file's table is named by path and table. like 'BAKERIES%' matches all three
    // synonyms without case, and the left join keeps 999999 with null dictionary fields.
    const QString statement = QStringLiteral(
        "SELECT DD_NAICS2002.short_ttl as [Naics Industy], DD_NAICS2002.NAICS2002 as [Naics "
        "Code], naicssyn.ndxtext as [Naics Description] FROM naicssyn left JOIN "
        "Q:\\Auxil\\DD_NAICS2002.DD_NAICS2002 ON DD_NAICS2002.NAICS2002 = NAICSSYN.NAICS "
        "where naicssyn.ndxtext like 'BAKERIES%' order by naicssyn.ndxtext");
    // The same rows must come back both with and without AsyncFetch.
    for (const auto option : {db::OpenOption::None, db::OpenOption::AsyncFetch}) {
        db::Recordset rs;
        rs.open(statement, cn, db::CursorType::Static, db::LockType::ReadOnly, option);
        ASSERT_EQ(rs.recordCount(), 3);
        EXPECT_EQ(rs.fieldNames(),
                  (QStringList{QStringLiteral("Naics Industy"), QStringLiteral("Naics Code"),
                               QStringLiteral("Naics Description")}));
        // Field names are looked up without case. Ordered by ndxtext without case, "Bakeries,
        // commercial" comes first, so its 311812 is on the first row.
        EXPECT_EQ(rs.field(QStringLiteral("naics code")).value().toString(),
                  QStringLiteral("311812"))
            << "text ordered without letter case";
        // Position 2 is "Bakeries, none", the 999999 row, whose dictionary fields are null.
        rs.setAbsolutePosition(2);
        EXPECT_FALSE(rs.field(0).value().isValid()) << "no dictionary row: Null";
    }
}
