/*
 * Tests the database connection layer against files the fixture builds. It covers opening from
 * connection text and the error numbers and messages of failed opens, refusing what is not a
 * regular file, following links, quoting the Data Source value, read-only mode, bound parameters,
 * nested transactions, and checking names against the schema. It also covers the query functions
 * the session's rewrite provides, and damaged files. Each test makes its own temporary folder
 * through dbtest::Fixture, and several read results back through scalar.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/db/Database.h"
#include "platform/db/DbFixture.h"
#include "platform/db/JetSql.h"
#include "platform/db/Recordset.h"
#include "platform/db/Session.h"
#include "platform/db/Sqlite.h"
#include "support/Fifo.h"

using dbtest::errorText;

namespace {

// Runs the session's rewritten form of sql directly on its sqlite handle and returns the first
// column of the first row; -999 marks a statement that gave no row, a value no count here can
// take.
qlonglong scalar(db::Connection& cn, const QString& sql) {
    auto h = cn.session()->handle();
    db::sqlite::Statement s(h, cn.session()->rewrite(sql));
    return s.step() ? s.value(0).toLongLong() : -999;
}

}  // namespace

TEST(DbConnection, OpensFromConnectionTextAndCloses) {
    dbtest::Fixture fx;
    fx.createTable(QStringLiteral("test.mdb"), {{1, "A", "x", 1.5, -1}});
    db::Connection cn;
    EXPECT_EQ(cn.state(), db::ObjectState::Closed);
    cn.setCursorLocation(db::CursorLocation::Client);
    // An unknown PROVIDER and an extra Mode key do not stop the open, and the Async option still
    // leaves the connection open when open() returns.
    cn.open(QStringLiteral("PROVIDER=Whatever;Data Source=%1;Mode=Share").arg(fx.path()),
            db::ConnectOption::Async);
    EXPECT_TRUE(cn.isOpen()) << "an asynchronous connect is usable at once";
    EXPECT_EQ(cn.dataSource(), fx.path());
    EXPECT_EQ(scalar(cn, QStringLiteral("select count(*) from t")), 1);
    // The mode cannot change while the connection is open.
    EXPECT_EQ(errorOf([&] { cn.setMode(db::ConnectMode::Read); }), err::ObjectOpen);
    cn.close();
    EXPECT_EQ(cn.state(), db::ObjectState::Closed);
    // A second close passes quietly; only use after close raises ObjectClosed.
    cn.close();
    EXPECT_EQ(errorOf([&] { cn.execute(QStringLiteral("delete from t")); }), err::ObjectClosed);
}

TEST(DbConnection, OpenFailuresCarryTheirNumbersAndCreateNothing) {
    dbtest::Fixture fx;
    const QString missing = fx.path(QStringLiteral("missing.mdb"));
    db::Connection cn;
    // The missing path is opened twice, once for the number and once to check that the message
    // names the path; neither attempt may leave a file behind.
    EXPECT_EQ(errorOf([&] { cn.open(dbtest::connectionText(missing)); }), err::ProviderFailure);
    EXPECT_TRUE(errorText([&] { cn.open(dbtest::connectionText(missing)); }).contains(missing));
    EXPECT_FALSE(QFile::exists(missing)) << "opening never creates a file";

    // The defaults fit the malformed files, which all give ProviderFailure with the
    // unrecognized-format text; only the empty file overrides both.
    struct Case {
        const char* name;
        QByteArray content;
        long number = err::ProviderFailure;
        QString text = QStringLiteral("Unrecognized database format '%1'.");
    };
    QByteArray good;
    {
        // A real database is built and read into memory so that cut-down copies of it can be
        // written below.
        fx.createTable(QStringLiteral("good.mdb"), {{1, "A", "x", 1.0, 0}});
        QFile f(fx.path(QStringLiteral("good.mdb")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        good = f.readAll();
    }
    // Each expected text gets the written file's path through arg() before the comparison.
    const Case cases[] = {
        // A published file emptied by a broken copy is damaged, not a new database.
        {"empty.mdb", QByteArray(), err::DatabaseDamaged,
         QStringLiteral("'%1' is damaged or not a database this program can read: the file is "
                        "empty.")},
        {"text.mdb", QByteArray("Standard Jet DB\nnot really")},
        {"truncated.mdb", good.left(good.size() / 2)},
        {"header.mdb", good.left(100)},
    };
    for (const Case& c : cases) {
        const QString p = fx.path(QString::fromLatin1(c.name));
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.content);
        f.close();
        // One Connection is reused for every case, and each failed open must leave it closed.
        EXPECT_EQ(errorOf([&] { cn.open(dbtest::connectionText(p)); }), c.number) << c.name;
        EXPECT_EQ(errorText([&] { cn.open(dbtest::connectionText(p)); }), c.text.arg(p)) << c.name;
        EXPECT_FALSE(cn.isOpen());
    }
}

// A FIFO or a link to one would block the open for ever: refused at once as not a file.
TEST(DbConnection, RefusesWhatIsNotARegularFile) {
    dbtest::Fixture fx;
    const QString fifo = fx.path(QStringLiteral("fifo.mdb"));
    const Fifo made(fifo);
    ASSERT_TRUE(made.made());
    const QString link = fx.path(QStringLiteral("link.mdb"));
    // The link points at the FIFO, so it must be refused as well, not followed into a blocking
    // open.
    ASSERT_TRUE(QFile::link(fifo, link));
    for (const QString& path : {fifo, link}) {
        db::Connection cn;
        EXPECT_EQ(errorOf([&] { cn.open(dbtest::connectionText(path)); }), err::PathFileAccess);
        EXPECT_EQ(errorText([&] { cn.open(dbtest::connectionText(path)); }),
                  QStringLiteral("'%1' is not a regular file.").arg(path));
        EXPECT_FALSE(cn.isOpen());
    }
}

// A data file reached through a link (a disc folder linked into place) opens as the file.
TEST(DbConnection, OpensADatabaseThroughALink) {
    dbtest::Fixture fx;
    fx.createTable(QStringLiteral("real.mdb"), {{1, "A", "x", 1.5, -1}});
    const QString link = fx.path(QStringLiteral("link.mdb"));
    // The link targets a real database, and reading table t through it must find its one row.
    ASSERT_TRUE(QFile::link(fx.path(QStringLiteral("real.mdb")), link));
    db::Connection cn;
    cn.open(dbtest::connectionText(link));
    ASSERT_TRUE(cn.isOpen());
    EXPECT_EQ(scalar(cn, QStringLiteral("select count(*) from t")), 1);
}

// Folder and file names may hold ";", quotes and "=": the Data Source value is quoted.
TEST(DbConnection, DataSourceQuotedWhateverTheNameHolds) {
    dbtest::Fixture fx;
    // The names hold ";", quotes and "=", which would split an unquoted value; "plain" checks that
    // ordinary names still work.
    for (const QString& name : {QStringLiteral("semi;colon"), QStringLiteral("it's \"q\"; a=b"),
                                QStringLiteral("plain")}) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(QDir(fx.dir()).mkpath(name));
        const QString file = name + QStringLiteral("/x.mdb");
        fx.createTable(file, {{1, "A", "x", 1.0, 0}});
        // The key is looked up as "data source" against text written "Data Source", so a match
        // shows the lookup ignores case; Mode after the quoted value must still be found.
        const QString text = QStringLiteral("PROVIDER=Engine;Data Source=") +
                             db::quoteConnectionValue(fx.path(file)) + QStringLiteral(";Mode=Read");
        EXPECT_EQ(db::connectionValue(text, QStringLiteral("data source")), fx.path(file));
        EXPECT_EQ(db::connectionValue(text, QStringLiteral("Mode")), QStringLiteral("Read"));
        db::Connection cn;
        cn.open(text);
        EXPECT_EQ(cn.hostPath(), fx.path(file));
    }
}

TEST(DbConnection, ReadOnlyModeRefusesWrites) {
    dbtest::Fixture fx;
    fx.createTable(QStringLiteral("test.mdb"), {{1, "A", "x", 1.0, 0}});
    // In Read mode the delete is refused, and the count of 1 afterwards shows the row is still
    // there.
    db::Connection ro = fx.open(QStringLiteral("test.mdb"), db::ConnectMode::Read);
    EXPECT_EQ(errorOf([&] { ro.execute(QStringLiteral("delete from T")); }), err::ProviderFailure);
    EXPECT_EQ(scalar(ro, QStringLiteral("select count(*) from T")), 1);
}

TEST(DbConnection, ExecuteBindsParametersAndRefusesASecondStatement) {
    dbtest::Fixture fx;
    fx.createTable(QStringLiteral("test.mdb"), {});
    db::Connection cn = fx.open();
    // The value mixes a single quote, double quotes, LIKE wildcards, a semicolon and non-ASCII
    // letters.
    const QString odd = QStringLiteral("O'Brien \"x\" 50% a_b; é ü 中");
    // One row is stored through a bound parameter and one through db::quote; a count of 2 for the
    // quoted comparison shows both stored the same text.
    EXPECT_EQ(cn.execute(QStringLiteral("INSERT INTO T (ID, NAME) VALUES (?, ?)"), {1, odd}), 1);
    EXPECT_EQ(
        cn.execute(QStringLiteral("INSERT INTO T (ID, NAME) VALUES (2, %1)").arg(db::quote(odd))),
        1);
    EXPECT_EQ(
        scalar(cn, QStringLiteral("select count(*) from T where NAME = %1").arg(db::quote(odd))),
        2);
    // Two statements in one call are refused as a whole: the count stays 2, so even the DELETE of
    // ID 1 did not run.
    EXPECT_EQ(
        errorOf([&] { cn.execute(QStringLiteral("DELETE FROM T WHERE ID = 1; DROP TABLE T")); }),
        err::ProviderFailure);
    EXPECT_EQ(scalar(cn, QStringLiteral("select count(*) from T")), 2);
    // A statement with a placeholder and no value for it is refused.
    EXPECT_EQ(errorOf([&] { cn.execute(QStringLiteral("INSERT INTO T (ID) VALUES (?)"), {}); }),
              err::ProviderFailure);
}

TEST(DbConnection, TransactionsCommitAndRollBack) {
    dbtest::Fixture fx;
    fx.createTable(QStringLiteral("test.mdb"), {});
    db::Connection cn = fx.open();
    // beginTrans returns the new nesting level, here 1 and then 2.
    EXPECT_EQ(cn.beginTrans(), 1);
    auto insert = cn.prepare(QStringLiteral("INSERT INTO T (ID) VALUES (?)"));
    for (int i = 0; i < 1000; ++i) {
        insert.execute({i});
    }
    EXPECT_EQ(cn.beginTrans(), 2);
    cn.execute(QStringLiteral("DELETE FROM T"));
    // Rolling back the inner level undoes only the DELETE; committing the outer level keeps all
    // 1000 inserts.
    cn.rollbackTrans();
    cn.commitTrans();
    EXPECT_EQ(scalar(cn, QStringLiteral("select count(*) from T")), 1000);
    cn.beginTrans();
    cn.execute(QStringLiteral("DELETE FROM T"));
    cn.rollbackTrans();
    EXPECT_EQ(scalar(cn, QStringLiteral("select count(*) from T")), 1000);
    // With no transaction left open, commitTrans fails with ProviderFailure.
    EXPECT_EQ(errorOf([&] { cn.commitTrans(); }), err::ProviderFailure);
}

TEST(DbConnection, CheckedNamesUseTheSchemaSpelling) {
    dbtest::Fixture fx;
    fx.createTable(QStringLiteral("test.mdb"), {});
    db::Connection cn = fx.open();
    // Names given in any case come back in the schema's spelling inside double quotes; text that
    // names nothing in the schema is refused, not passed on.
    EXPECT_EQ(cn.checkedTable(QStringLiteral("t")), QStringLiteral("\"T\""));
    EXPECT_EQ(cn.checkedField(QStringLiteral("t"), QStringLiteral("name")),
              QStringLiteral("\"NAME\""));
    EXPECT_EQ(errorOf([&] { cn.checkedTable(QStringLiteral("T; drop table T")); }),
              err::TableNotFound);
    EXPECT_EQ(errorOf([&] { cn.checkedField(QStringLiteral("T"), QStringLiteral("x\"y")); }),
              err::ItemNotFound);
}

TEST(DbDatabase, CreatedTablesCompareTextWithoutCaseAndReportTypes) {
    dbtest::Fixture fx;
    fx.createTable(QStringLiteral("test.mdb"), {{1, "ab", "Name", 2.5, -1}});
    db::Connection cn = fx.open();
    // CODE holds "ab" yet matches 'AB', and FLAG stored as -1 matches TRUE.
    EXPECT_EQ(scalar(cn, QStringLiteral("select count(*) from T where CODE = 'AB' and FLAG = "
                                        "TRUE")),
              1);
    // Creating over an existing file fails, and a table name that differs from T only in case
    // counts as existing.
    EXPECT_EQ(errorOf([&] { db::createDatabase(fx.path()); }), err::ProviderFailure);
    EXPECT_EQ(
        errorOf([&] { db::createTable(fx.path(), QStringLiteral("t"), {{QStringLiteral("X")}}); }),
        err::ObjectExists);
    // Fields come back in creation order, with the TEXT(10) size kept on CODE.
    const auto fields = db::tableFields(fx.path(), QStringLiteral("t"));
    ASSERT_EQ(fields.size(), 5);
    EXPECT_EQ(fields[0].type, db::type::Integer);
    EXPECT_EQ(fields[1].type, db::type::Text);
    EXPECT_EQ(fields[1].size, 10);
    EXPECT_EQ(fields[3].type, db::type::Double);
    EXPECT_EQ(fields[4].type, db::type::YesNo);
    EXPECT_EQ(db::tableNames(fx.path()), QStringList{QStringLiteral("T")});
}

TEST(DbDialect, FunctionsOfTheQueries) {
    dbtest::Fixture fx;
    fx.createTable(QStringLiteral("test.mdb"), {});
    db::Connection cn = fx.open();
    struct Case {
        const char* expression;
        QVariant expected;
    };
    // Results are compared as strings. mid counts from 1, so mid('031110', 2, 3) is "311", and val
    // reads digits past spaces until a letter, so ' 12 34abc' gives 1234.
    const Case cases[] = {
        {"len('Éclair')", 6},
        {"mid('031110', 2, 3)", "311"},
        {"mid('abc', 2)", "bc"},
        {"left('0400000US01', 7)", "0400000"},
        {"right('0400000US01', 2)", "01"},
        {"ucase('éa')", "ÉA"},
        {"lcase('ÉA')", "éa"},
        {"val(' 12 34abc')", 1234},
        {"val('1.5e2x')", 150},
        {"val('x')", 0},
        {"cstr(2.5)", "2.5"},
        {"iif(1 = 1, 'y', 'n')", "y"},
        {"len(NULL) IS NULL", 1},
        {"'31' like '3*'", 1},
        {"'a_b' like 'a!_b' escape '!'", 1},
    };
    for (const Case& c : cases) {
        // Each expression is rewritten by the session before sqlite prepares it.
        db::sqlite::Statement s(
            cn.session()->handle(),
            cn.session()->rewrite(QStringLiteral("SELECT ") + QString::fromUtf8(c.expression)));
        ASSERT_TRUE(s.step());
        EXPECT_EQ(s.value(0).toString(), c.expected.toString()) << c.expression;
    }
    // mid with a start of 0 fails with ProviderFailure, whether at prepare or at step.
    EXPECT_EQ(errorOf([&] {
                  db::sqlite::Statement s(cn.session()->handle(),
                                          QStringLiteral("SELECT mid('a', 0)"));
                  s.step();
              }),
              err::ProviderFailure);
}

TEST(DbConnection, DamagedFilesRaiseErrorsAndNeverCrash) {
    dbtest::Fixture fx;
    QList<QVariantList> rows;
    // 2000 rows give a file long enough for many damage offsets.
    for (int i = 0; i < 2000; ++i) {
        rows.append({i, QString::number(i % 50), QStringLiteral("name %1").arg(i), i * 1.5, 0});
    }
    fx.createTable(QStringLiteral("good.mdb"), rows);
    QFile good(fx.path(QStringLiteral("good.mdb")));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray bytes = good.readAll();
    int failures = 0;
    // From byte 100 on, every 1531 bytes, 48 bytes are overwritten with (i * 37) & 0xff; qMin
    // stops the last block at the end of the file.
    for (qsizetype offset = 100; offset < bytes.size(); offset += 1531) {
        QByteArray damaged = bytes;
        for (qsizetype i = offset; i < qMin(offset + 48, damaged.size()); ++i) {
            damaged[i] = char((i * 37) & 0xff);
        }
        const QString path = fx.path(QStringLiteral("damaged.mdb"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(damaged);
        f.close();
        // Each damaged copy is opened, sorted, filtered, moved to its last row and read; any error
        // counts as one failure, while a crash would end the test.
        failures += errorOf([&] {
                        db::Connection cn = fx.open(QStringLiteral("damaged.mdb"));
                        db::Recordset rs;
                        rs.open(QStringLiteral("select * from T order by NAME"), cn,
                                db::CursorType::Static);
                        rs.setFilter(QStringLiteral("CODE = '7'"));
                        rs.moveLast();
                        rs.field(2).value();
                    }) != 0;
    }
    // At least one damaged copy must raise an error.
    EXPECT_GT(failures, 0);
}
