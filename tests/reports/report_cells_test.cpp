/*
 * Checks how report cells turn a stored value and its flag into text: CleanData on its own against
 * fixed cases, then ValueCells as it writes whole rows through a ReportRow. The first two tests
 * call CleanData directly. The third stores each literal in six columns of different types, once
 * for each of six flags. It walks those rows through ValueCells into a text table and compares
 * every written cell with CleanData's result for the same value and flag. Each test fills the
 * employment-size table before any cell is made.
 */
#include <gtest/gtest.h>

#include "core/EmpSize.h"
#include "platform/db/DbFixture.h"
#include "platform/db/Recordset.h"
#include "platform/db/RowWalk.h"
#include "reports/ReportCells.h"
#include "reports/ReportRow.h"
#include "support/ErrorOf.h"
#include "support/QStringPrinter.h"

namespace {

// One expectation: a value, its flag text, whether employment-size classes are on, and the text
// CleanData must return.
struct CellCase {
    QVariant value;
    const char* flag;
    bool useClasses;
    const char* text;
};

TEST(CleanData, CellTexts) {
    FillEmpSizeTable();
    const CellCase cases[] = {
        {1234567, "", false, "1,234,567"},
        {1234567, " ", true, "1,234,567"},
        {1234567, "r", false, "1,234,567r"},
        {1234567.0, "p", true, "1,234,567p"},
        {12, "q", false, "12q"},
        {12, "s", true, "12s"},
        {0, "", false, "0"},
        {2.5, "", false, "3"},  // halves away from zero
        {-1234.5, "", false, "-1,235"},
        {-12, "r", false, "-12r"},
        {1e15, "", false, "1,000,000,000,000,000"},
        {QStringLiteral("4321"), "", false, "4,321"},
        // A flag that replaces the value: unchanged, or as an employment-size class.
        {5, "D", false, "D"},
        {5, "D", true, "D"},
        {5, "a", true, "0-19"},
        {5, "m", true, "100000+"},
        {5, "n", true, "N"},
        {5, "a", false, "a"},
        {5, "P", false, "P"},  // upper case is no qualifier
        {5, "P", true, " "},
        {5, "S", true, " "},
        {5, "pq", false, "pq"},
        // The flag decides first: a Null value under a replacing flag is no error.
        {QVariant(), "D", false, "D"},
        {QVariant(), "b", true, "20-99"},
        {QVariant(), "X", true, " "},
    };
    // The value and the flag are streamed with any failure, so the failing row of the table can be
    // found.
    for (const CellCase& c : cases) {
        EXPECT_EQ(CleanData(c.value, QString::fromLatin1(c.flag), c.useClasses),
                  QString::fromLatin1(c.text))
            << c.value.toString().toStdString() << " '" << c.flag << "'";
    }
}

// With no replacing flag, a Null value raises InvalidUseOfNull. Text that does not read as a
// number, such as "n/a", raises error 13.
TEST(CleanData, AValueThatMustShowButCannot) {
    FillEmpSizeTable();
    EXPECT_EQ(errorOf([] { CleanData(QVariant(), QString(), true); }), err::InvalidUseOfNull);
    EXPECT_EQ(errorOf([] { CleanData(QVariant(), QStringLiteral("r"), false); }),
              err::InvalidUseOfNull);
    EXPECT_EQ(errorOf([] { CleanData(QStringLiteral("n/a"), QString(), false); }), 13);
}

}  // namespace

namespace {

// The cells a build writes take a short way for stored whole numbers; whatever the stored
// value and its field's type, they must read as CleanData makes the field's value.
TEST(ValueCells, WriteWhatCleanDataMakesOfEachStoredValue) {
    FillEmpSizeTable();
    dbtest::Fixture fx;
    fx.createTable(QStringLiteral("test.mdb"), {});
    db::Connection cn = fx.open();
    // V holds the same literal under six column types, from integer and double to text and yes/no.
    // F is the flag column, at most five characters.
    cn.execute(
        QStringLiteral("CREATE TABLE V (I INTEGER, N NUM, D DOUBLE, S TEXT(30), "
                       "B BIGINT, Y YESNO, F TEXT(5))"));
    cn.execute(
        QStringLiteral("CREATE TABLE R (C1 TEXT, C2 TEXT, C3 TEXT, C4 TEXT, C5 TEXT, "
                       "C6 TEXT)"));
    // The literals include whole numbers just below and above the largest a double holds exactly,
    // the largest 64-bit integer, halves, and quoted text, so each column type converts them in
    // its own way.
    const QStringList values{"0",
                             "7",
                             "-7",
                             "999",
                             "1000",
                             "-1000",
                             "1234567",
                             "-1234567",
                             "9007199254740991",
                             "9007199254740993",
                             "-9007199254740993",
                             "9223372036854775807",
                             "2.5",
                             "-0.4",
                             "1e20",
                             "'4,321'",
                             "' 12 '"};
    const QStringList flags{"NULL", "''", "' '", "'p'", "'D'", "'a'"};
    cn.beginTrans();
    for (const QString& v : values) {
        for (const QString& f : flags) {
            // Each value is inserted once for each flag, value by value, so rowid order is
            // value-major: 17 values × 6 flags = 102 rows.
            cn.execute(
                QStringLiteral("INSERT INTO V VALUES (%1, %1, %1, %1, %1, %1, %2)").arg(v, f));
        }
    }
    cn.commitTrans();
    // Each of the six value columns is paired with F under a flgData alias, so every cell in a row
    // has the same flag.
    const QString source = QStringLiteral(
        "SELECT I AS fldData1, N AS fldData2, D AS fldData3, S AS fldData4, B AS fldData5, "
        "Y AS fldData6, F AS flgData1, F AS flgData2, F AS flgData3, F AS flgData4, "
        "F AS flgData5, F AS flgData6 FROM V ORDER BY rowid");
    for (const bool useClasses : {false, true}) {
        // R is emptied on each pass so its rowid order again matches the order of the source rows.
        cn.execute(QStringLiteral("DELETE FROM R"));
        db::Recordset walked;
        walked.openForwardOnly(source, {}, cn);
        ValueCells cells(walked, 6, useClasses);
        db::Command insert = cn.prepare(QStringLiteral("INSERT INTO R VALUES (?, ?, ?, ?, ?, ?)"));
        ReportRow row(insert);
        db::RowWalk walk(walked);
        while (walk.next()) {
            cells.append(walk, row);
            row.write();
        }

        db::Recordset expected;
        expected.openForwardOnly(source, {}, cn);
        db::Recordset written;
        written.open(QStringLiteral("SELECT * FROM R ORDER BY rowid"), cn);
        int rows = 0;
        // A second forward-only pass over the same query supplies the expected values. Its field 6
        // is the first flag column, and a Null flag is passed as a null QString.
        while (!expected.eof()) {
            ASSERT_FALSE(written.eof());
            const QVariant flag = expected.field(6).value();
            for (int c = 0; c < 6; ++c) {
                // Because the rows are value-major, rows / 6 gives the value index and rows % 6
                // the flag index. For example, row 13 is value "-7" with flag "''".
                EXPECT_EQ(written.field(c).value().toString(),
                          CleanData(expected.field(c).value(),
                                    flag.isNull() ? QString() : flag.toString(), useClasses))
                    << "value " << values[rows / flags.size()].toStdString() << ", flag "
                    << flags[rows % flags.size()].toStdString() << ", column " << c + 1;
            }
            expected.moveNext();
            written.moveNext();
            ++rows;
        }
        EXPECT_EQ(rows, values.size() * flags.size());
    }
}

}  // namespace
