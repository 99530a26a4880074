/*
 * Checks the db layer against real database files made in a fixture's temporary directory: linking
 * a table from another file, querying a table by its file path, compacting in place, writing rows
 * in the persisted rowset XML form, resolving Windows drive paths and keeping long text and
 * decimal types. Each test builds its files with dbtest::Fixture, opens db::Connection and
 * db::Recordset objects on them and compares counts, values, types or raw file bytes. Failing
 * calls are turned into their error code or message by errorOf and errorText, so a test can expect
 * a failure without stopping.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

#include "platform/db/Database.h"
#include "platform/db/DbFixture.h"
#include "platform/db/JetSql.h"
#include "platform/db/PersistXml.h"
#include "platform/db/Recordset.h"
#include "platform/db/RecordsetRowWalk.h"
#include "platform/fs/Drives.h"
#include "platform/output/OutputPipeline.h"
#include "support/RowsetXml.h"

using dbtest::errorText;

namespace {

// An unreadable or missing file gives an empty array, so a missing file and an empty one compare
// equal here.
QByteArray contentOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Reads the first field of the first row, so the query must return at least one row; a count(*)
// always does.
qlonglong count(db::Connection& cn, const QString& sql) {
    db::Recordset rs;
    rs.open(sql, cn);
    return rs.field(0).value().toLongLong();
}

}  // namespace

TEST(DbDatabase, LinkedTableIsSeenByLaterConnectionsAndLeavesTheFileAlone) {
    dbtest::Fixture fx;
    // T's single row has CODE "GEOTYPE", the upper-case one of the two fldname values added below.
    fx.createTable(QStringLiteral("field.mdb"), {{1, "GEOTYPE", "x", 0.0, 0}});
    db::createDatabase(fx.path(QStringLiteral("valid.mdb")));
    db::createTable(fx.path(QStringLiteral("valid.mdb")), QStringLiteral("DD_VALIDVAL"),
                    {{QStringLiteral("fldname"), db::type::Text, 20},
                     {QStringLiteral("fldvalue"), db::type::Text, 10}});
    {
        // The braces end src before the file is made read-only and its bytes are taken.
        db::Connection src = fx.open(QStringLiteral("valid.mdb"));
        src.execute(
            QStringLiteral("insert into DD_VALIDVAL values ('geotype', '01'), "
                           "('GEOTYPE', '02')"));
    }
    const QString target = fx.path(QStringLiteral("field.mdb"));
    // With the target read-only, the link and later reads must not need to write it; the bytes
    // taken next are compared at the end.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    const QByteArray before = contentOf(target);

    // The link's name and the source table's name differ only in case.
    db::linkTable(target, QStringLiteral("DD_VALIDVAL"), fx.path(QStringLiteral("valid.mdb")),
                  QStringLiteral("dd_validval"));
    db::Connection cn = fx.open(QStringLiteral("field.mdb"), db::ConnectMode::Read);
    // "geotype" and "GEOTYPE" both match T.CODE "GEOTYPE", so the count is 2 only if text is
    // compared without case.
    EXPECT_EQ(count(cn, QStringLiteral("select count(*) from T inner join dd_validval v on "
                                       "v.fldname = T.CODE")),
              2)
        << "the link joins with the target's tables, text compared without case";
    db::Recordset rs;
    rs.open(QStringLiteral("DD_VALIDVAL"), cn, db::CursorType::Static, db::LockType::ReadOnly,
            db::OpenOption::AsyncFetch);
    EXPECT_EQ(rs.recordCount(), 2) << "the background reader sees the link too";
    EXPECT_EQ(contentOf(target), before);

    // "dd_validVAL" clashes with the link made above, so existing names are compared without case.
    EXPECT_EQ(errorOf([&] {
                  db::linkTable(target, QStringLiteral("dd_validVAL"),
                                fx.path(QStringLiteral("valid.mdb")),
                                QStringLiteral("DD_VALIDVAL"));
              }),
              err::ObjectExists);
    // The message quotes the name as it was asked for ("t"), not the existing table's "T".
    EXPECT_EQ(errorText([&] {
                  db::linkTable(target, QStringLiteral("t"), fx.path(QStringLiteral("valid.mdb")),
                                QStringLiteral("DD_VALIDVAL"));
              }),
              QStringLiteral("Object 't' already exists."));
    EXPECT_EQ(errorOf([&] {
                  db::linkTable(target, QStringLiteral("X"), fx.path(QStringLiteral("no.mdb")),
                                QStringLiteral("DD_VALIDVAL"));
              }),
              err::ProviderFailure);
    EXPECT_EQ(errorOf([&] {
                  db::linkTable(target, QStringLiteral("X"), fx.path(QStringLiteral("valid.mdb")),
                                QStringLiteral("NOPE"));
              }),
              err::TableNotFound);
}

TEST(DbDatabase, QueriesReachATableOfAnotherFileByItsPath) {
    dbtest::Fixture fx;
    fx.createTable(QStringLiteral("data.mdb"), {{1, "31", "a", 1.0, 0}, {2, "42", "b", 2.0, 0}});
    fx.createTable(QStringLiteral("DD_X.mdb"), {{7, "31", "Manufacturing", 0.0, 0}});
    db::Connection cn = fx.open(QStringLiteral("data.mdb"), db::ConnectMode::Read);
    // The bracketed part is the other file's path with no ".mdb", followed by the table name.
    const QString external = QStringLiteral("[%1/DD_X].T").arg(fx.dir());
    db::Recordset rs;
    rs.open(QStringLiteral("SELECT distinct T.CODE, X.NAME from T left join %1 X on T.CODE = "
                           "X.CODE order by T.CODE")
                .arg(external),
            cn, db::CursorType::Static, db::LockType::ReadOnly, db::OpenOption::AsyncFetch);
    // The left join keeps both T rows: "31" finds "Manufacturing", "42" finds nothing.
    EXPECT_EQ(rs.recordCount(), 2);
    // Field names are looked up without case ("name" here, "NAME" below).
    EXPECT_EQ(rs.field(QStringLiteral("name")).value().toString(), QStringLiteral("Manufacturing"));
    rs.moveNext();
    // The unmatched row's NAME is Null, which reads as an invalid QVariant.
    EXPECT_FALSE(rs.field(QStringLiteral("NAME")).value().isValid());
    EXPECT_EQ(
        errorOf([&] { rs.open(QStringLiteral("select * from [%1/missing].T").arg(fx.dir()), cn); }),
        err::ProviderFailure);
}

TEST(DbDatabase, CompactShrinksInPlaceAndAFailureLeavesTheOriginal) {
    dbtest::Fixture fx;
    QList<QVariantList> rows;
    // 5000 rows with a 30-character NAME each give the file enough size that deleting most of them
    // leaves room to shrink.
    for (int i = 0; i < 5000; ++i) {
        rows.append({i, "c", QString(30, QLatin1Char('x')), 1.0, 0});
    }
    fx.createTable(QStringLiteral("QuickRpt.mdb"), rows);
    {
        db::Connection cn = fx.open(QStringLiteral("QuickRpt.mdb"));
        // Keeps IDs 0 to 9, so 10 rows remain; compaction must bring the file below a quarter of
        // its size.
        cn.execute(QStringLiteral("delete from T where ID >= 10"));
    }
    const QString path = fx.path(QStringLiteral("QuickRpt.mdb"));
    const qint64 before = QFileInfo(path).size();
    db::compactDatabase(path);
    EXPECT_LT(QFileInfo(path).size(), before / 4);
    db::Connection cn = fx.open(QStringLiteral("QuickRpt.mdb"));
    EXPECT_EQ(count(cn, QStringLiteral("select count(*) from T")), 10);

    const QString broken = fx.path(QStringLiteral("broken.mdb"));
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 5000 'z' bytes are not a database, so compaction must fail and leave them as they were.
    f.write(QByteArray(5000, 'z'));
    f.close();
    EXPECT_EQ(errorOf([&] { db::compactDatabase(broken); }), err::ProviderFailure);
    EXPECT_EQ(contentOf(broken), QByteArray(5000, 'z'));
    EXPECT_EQ(errorOf([&] { db::compactDatabase(fx.path(QStringLiteral("none.mdb"))); }),
              err::ProviderFailure);
    // Only QuickRpt.mdb and broken.mdb may remain; hidden files are counted, so a leftover
    // temporary copy would show up.
    EXPECT_EQ(QDir(fx.dir()).entryList(QDir::Files | QDir::Hidden).size(), 2)
        << "no copy left behind";
}

// The persisted rowset form, read by its namespaces: every field with its data type, size,
// precision and scale and whether it may be Null, numbered in order; the rows' values in the
// form their types read, markup and line ends escaped, a Null left out where an empty text
// keeps its attribute (also as a row's first cell).
TEST(DbDatabase, WritesTheRowsInThePersistedRowsetForm) {
    dbtest::Fixture fx;
    const QString file = fx.path(QStringLiteral("types.mdb"));
    db::createDatabase(file);
    db::Connection cn;
    cn.open(dbtest::connectionText(file));
    cn.execute(QStringLiteral(
        "CREATE TABLE T (ID LONG NOT NULL, CODE TEXT(10), NAME TEXT(40), AMOUNT DOUBLE, "
        "FLAG YESNO, N SMALLINT, PAY CURRENCY, SHARE DECIMAL(9,1), DAY DATETIME, NOTE LONGTEXT, "
        "RATIO SINGLE, B BYTE, BIG BIGINT)"));
    cn.execute(
        QStringLiteral("INSERT INTO T VALUES (1, '31', 'A & <B> ''c\"', 0.1, -1, -7, "
                       "1234.5, 12.3, '2002-01-31 00:00:00', 'two\nlines', 0.75, 255, "
                       "9007199254740993)"));
    // Row 2 leaves AMOUNT and the later columns Null while CODE is an empty text.
    cn.execute(QStringLiteral("INSERT INTO T (ID, CODE, NAME, FLAG) VALUES (2, '', 'Ünï', 0)"));
    db::Recordset rs;
    rs.open(QStringLiteral("select ID, CODE, NAME as [Full Name], AMOUNT, FLAG, N, PAY, SHARE, "
                           "DAY, NOTE, RATIO, B, BIG from T"),
            cn, db::CursorType::Static);
    // Sorting by ID DESC puts row 2 first, so moveLast lands on ID 1 at position 2; the writer
    // must walk from the start and put that position back.
    rs.setSort(QStringLiteral("ID DESC"));
    rs.moveLast();
    const QString out = fx.path(QStringLiteral("out.xml"));
    db::RecordsetRowWalk walk(rs);
    db::XmlRowsetWriter writer;
    // writeRows writes into the file out.
    ASSERT_TRUE(output::writeRows(out, walk, writer).written());
    EXPECT_EQ(rs.absolutePosition(), 2) << "the current row stays";

    // An empty string from lint means the file passed its checks.
    EXPECT_EQ(rowset::lint(out), QString());
    const rowset::File read = rowset::read(out);
    ASSERT_EQ(read.error, QString());
    EXPECT_EQ(read.fieldLines(),
              (QStringList{"ID c0 int 4", "CODE c1 string 10 null", "Full Name c2 string 40 null",
                           "AMOUNT c3 float 8 null", "FLAG c4 boolean 2 null", "N c5 i2 2 null",
                           "PAY c6 i8/currency 8 null", "SHARE c7 number/numeric 19 9,1 null",
                           "DAY c8 dateTime/variantdate 16 null", "NOTE c9 string 536870910 null",
                           "RATIO c10 r4 4 null", "B c11 ui1 1 null", "BIG c12 i8 8 null"}));
    for (int i = 0; i < read.fields.size(); ++i) {
        EXPECT_EQ(read.fields[i].number, i + 1);
    }
    // Row 2 has no AMOUNT entry because it is Null, yet CODE= stays because an empty text is still
    // a value. BIG is 2^53 + 1, which a double cannot hold exactly, so the expected text shows it
    // was not read as a double.
    EXPECT_EQ(read.rowLines(),
              (QStringList{"ID=2|CODE=|Full Name=Ünï|FLAG=False",
                           "ID=1|CODE=31|Full Name=A & <B> 'c\"|AMOUNT=0.1|FLAG=True|N=-7|"
                           "PAY=1234.5|SHARE=12.3|DAY=2002-01-31T00:00:00|NOTE=two\nlines|"
                           "RATIO=0.75|B=255|BIG=9007199254740993"}));

    db::Recordset first;
    // CODE comes first here, so the empty text is the row's first cell; NOTE is Null.
    first.open(QStringLiteral("select CODE, NOTE, ID from T where ID = 2"), cn,
               db::CursorType::Static);
    db::RecordsetRowWalk firstWalk(first);
    ASSERT_TRUE(output::writeRows(out, firstWalk, writer).written());
    // Numbering follows column position, not the attributes written: CODE is c0 and ID is c2, and
    // the Null NOTE (c1) is left out.
    EXPECT_TRUE(contentOf(out).contains("\n\t<z:row c0='' c2='2'/>\n"));
}

TEST(DbDatabase, WindowsPathsResolveThroughTheDriveTable) {
    dbtest::Fixture fx;
    QDir(fx.dir()).mkpath(QStringLiteral("Auxil"));
    fx.createTable(QStringLiteral("data.mdb"), {{1, "31", "a", 1.0, 0}, {2, "42", "b", 2.0, 0}});
    fx.createTable(QStringLiteral("Auxil/DD_X.mdb"), {{7, "31", "Manufacturing", 0.0, 0}});
    // The test expects that, while drive lives, a path on q: is read from the fixture directory.
    const dbtest::DriveQ drive(fx.dir());
    db::Connection cn;
    // The drive letter and file name differ in case from the files on disk ("q:", "DATA.mdb").
    cn.open(QStringLiteral("Data Source=q:\\DATA.mdb;"));
    // The same external table is named both in brackets and bare, with path case that differs from
    // the disk; each must join exactly one row, CODE "31".
    const QStringList joins = {QStringLiteral("[Q:\\auxil\\dd_x].T"),
                               QStringLiteral("Q:\\AUXIL\\DD_X.T")};
    for (const QString& external : joins) {
        db::Recordset rs;
        rs.open(QStringLiteral("select T.CODE, X.NAME from T inner join %1 X on T.CODE = X.CODE")
                    .arg(external),
                cn, db::CursorType::Static);
        EXPECT_EQ(rs.recordCount(), 1) << external.toStdString();
    }
    db::Connection other;
    // R: is not in the drive table, which fails before any file is looked at.
    EXPECT_EQ(errorOf([&] { other.open(QStringLiteral("Data Source=R:\\Auxil\\DD_X.mdb")); }),
              err::DeviceUnavailable);
    // Q: resolves, but the file does not exist, so the failure comes from the provider instead.
    EXPECT_EQ(errorOf([&] { other.open(QStringLiteral("Data Source=Q:\\Auxil\\None.mdb")); }),
              err::ProviderFailure);
}

// Long text keeps what was written ("00501" is not the number 501); decimals have their own
// type code.
TEST(DbDatabase, LongTextStaysTextAndDecimalsKeepTheirType) {
    dbtest::Fixture fx;
    const QString file = fx.path(QStringLiteral("types.mdb"));
    db::createDatabase(file);
    db::createTable(
        file, QStringLiteral("T"),
        {{QStringLiteral("NOTE"), db::type::Memo}, {QStringLiteral("AMOUNT"), db::type::Decimal}});
    db::Connection cn;
    cn.open(dbtest::connectionText(file));
    cn.execute(QStringLiteral("CREATE TABLE N (A NUMERIC, B DECIMAL(10, 2))"));
    // Each text is bound to the ? parameter, so "00501" or "1e3" reaches the memo column as text
    // and not as a number.
    for (const QString& text : {QStringLiteral("00501"), QStringLiteral("1.50"),
                                QStringLiteral("1e3"), QStringLiteral("Note")}) {
        cn.execute(QStringLiteral("INSERT INTO T VALUES (?, 2.5)"), {text});
    }
    db::Recordset rs;
    rs.open(QStringLiteral("T"), cn, db::CursorType::Static);
    QStringList notes;
    for (; !rs.eof(); rs.moveNext()) {
        // Every value is read back as a QString, so the leading zeros and the exponent keep their
        // form.
        EXPECT_EQ(rs.field(0).value().typeId(), QMetaType::QString);
        notes << rs.field(0).value().toString();
    }
    EXPECT_EQ(notes, QStringList({"00501", "1.50", "1e3", "Note"}));
    EXPECT_EQ(rs.field(0).type(), db::type::Memo);
    EXPECT_EQ(rs.field(1).type(), db::type::Decimal);
    // The type is checked in the table's stored definition as well as on the open recordset.
    EXPECT_EQ(db::tableFields(file, QStringLiteral("T")).at(1).type, db::type::Decimal);
    db::Recordset declared;
    declared.open(QStringLiteral("N"), cn, db::CursorType::Static);
    // Both NUMERIC and DECIMAL(10, 2) read back as the decimal type.
    EXPECT_EQ(declared.field(0).type(), db::type::Decimal);
    EXPECT_EQ(declared.field(1).type(), db::type::Decimal);
}
