#include <gtest/gtest.h>

#include "platform/base/AppError.h"
#include "platform/report/Selection.h"
#include "support/QStringPrinter.h"

namespace {

using report::FieldIndex;
using report::Record;
using report::Selection;

struct Case {
    const char* formula;
    int expected;  // 1 selected, 0 not, -1 the formula is refused
};

class SelectionFormula : public ::testing::TestWithParam<Case> {};

// One row of table T: CODE "31-33", NAME "O'Brien & Sons", EMPTY "", NUL Null; and one of
// table U: KEY "ab".
TEST_P(SelectionFormula, SelectsOrRefuses) {
    FieldIndex fields;
    fields.add(QStringLiteral("T"), QStringLiteral("CODE"));
    fields.add(QStringLiteral("T"), QStringLiteral("NAME"));
    fields.add(QStringLiteral("T"), QStringLiteral("EMPTY"));
    fields.add(QStringLiteral("T"), QStringLiteral("NUL"));
    fields.add(QStringLiteral("U"), QStringLiteral("KEY"));
    const Record row{QStringLiteral("31-33"), QStringLiteral("O'Brien & Sons"), QString(""),
                     QVariant(), QStringLiteral("ab")};
    const Case c = GetParam();
    const QString formula = QString::fromUtf8(c.formula);
    if (c.expected < 0) {
        try {
            Selection::parse(formula, fields, QStringLiteral("T"));
            FAIL() << "accepted: " << c.formula;
        } catch (const AppError& e) {
            EXPECT_EQ(e.number(), err::SyntaxError);
            EXPECT_TRUE(e.description().startsWith(
                QStringLiteral("Error in the record selection formula at character ")))
                << qPrintable(e.description());
        }
        return;
    }
    EXPECT_EQ(Selection::parse(formula, fields, QStringLiteral("T")).matches(row), c.expected == 1)
        << c.formula;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SelectionFormula,
    ::testing::Values(
        Case{"", 1}, Case{"   ", 1},
        // equality and inequality, letter case ignored both ways
        Case{"{T.CODE} = '31-33'", 1}, Case{"{t.code} = '31-33'", 1}, Case{"{CODE} = '31'", 0},
        Case{"{T.NAME} = 'o''brien & sons'", 1}, Case{"{T.NAME} <> 'O''BRIEN & SONS'", 0},
        Case{"{T.CODE} <> '31'", 1}, Case{"'31-33' = {T.CODE}", 1}, Case{"{T.EMPTY} = ''", 1},
        Case{"{U.KEY} = 'AB'", 1},
        // like: "*" any run, other pattern characters literal
        Case{"{T.CODE} like '31*'", 1}, Case{"{T.CODE} LIKE '3*3'", 1},
        Case{"{T.CODE} like '*'", 1}, Case{"{T.CODE} like '32*'", 0}, Case{"{T.CODE} like '31'", 0},
        Case{"{T.NAME} like 'o''b*'", 1}, Case{"{T.CODE} like '3?-33'", 0},
        Case{"{T.CODE} like '3_-33'", 0}, Case{"{T.CODE} like '[3]1*'", 0},
        Case{"{T.CODE} like '31-3#'", 0},
        // Null satisfies no comparison
        Case{"{T.NUL} = ''", 0}, Case{"{T.NUL} <> 'x'", 0}, Case{"{T.NUL} like '*'", 0},
        // and, parentheses
        Case{"{T.CODE} = '31-33' and {U.KEY} = 'ab'", 1},
        Case{"({T.CODE} = '31-33' AND {U.KEY} = 'zz')", 0},
        Case{"( {T.CODE} = '31-33') and (({U.KEY} like 'a*') and {T.EMPTY} <> 'x')", 1},
        // a quoted text holding formula words stays a text
        Case{"{T.NAME} = ' and {T.CODE} = '", 0},
        // refused: unknown field, broken texts and brackets, missing parts, other words
        Case{"{T.NOPE} = 'x'", -1}, Case{"{V.CODE} = 'x'", -1}, Case{"{T.CODE = 'x'", -1},
        Case{"{T.CODE} = 'x", -1}, Case{"{T.CODE} = ", -1}, Case{"{T.CODE} 'x'", -1},
        Case{"({T.CODE} = 'x'", -1}, Case{"{T.CODE} = 'x')", -1}, Case{"()", -1},
        Case{"{T.CODE} = 'x' or {T.CODE} = 'y'", -1}, Case{"{T.CODE} = 'x' and", -1},
        Case{"{T.CODE} = x", -1}, Case{"{T.CODE} likes 'x'", -1}));

}  // namespace
