/*
 * Checks the grid's number formatting against a table of value, format and expected text. The
 * table covers grouping, rounding halves away from zero, fixed decimals, named formats, sections,
 * literal text and values that do not read as numbers. A second test requires the whole-number
 * path, where appendUtf8 writes bytes straight from a qint64, to produce the same text that
 * format() makes from that value as a double. It runs every listed format against the edges around
 * 2^53 and the qint64 limits. A last check confirms that separators come from the locale passed
 * in.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/ui/grid/NumberFormat.h"

namespace {

// One row of the table: the value may be a number, a string or a null QVariant, and the expected
// text must match exactly, empty where nothing is to show.
struct Case {
    QVariant value;
    const char* format;
    const char* expected;
};

// gtest calls this to name a parameter in its output, so a failure shows the value's text and the
// format rather than the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.value.toString().toStdString() << " with " << c.format;
}

class NumberFormatCases : public ::testing::TestWithParam<Case> {};

TEST_P(NumberFormatCases, Formats) {
    const Case& c = GetParam();
    // The format is passed as text on every call; the streamed message repeats value and format,
    // so the failing row is found without counting parameter indexes.
    EXPECT_EQ(ui::formatNumber(c.value, QString::fromUtf8(c.format)).toStdString(), c.expected)
        << c.value.toString().toStdString() << " with " << c.format;
}

INSTANTIATE_TEST_SUITE_P(
    Grid, NumberFormatCases,
    ::testing::Values(
        // whole numbers with groups
        Case{1234, "#,##0", "1,234"}, Case{1234567.0, "#,##0", "1,234,567"}, Case{0, "#,##0", "0"},
        Case{999, "#,##0", "999"}, Case{-1234, "#,##0", "-1,234"},
        Case{QStringLiteral("1234"), "#,##0", "1,234"},
        Case{QStringLiteral(" 1,234.4 "), "#,##0", "1,234"},
        // halves away from zero, also where the binary double lies just below the half
        Case{0.5, "#,##0", "1"}, Case{1.5, "#,##0", "2"}, Case{2.5, "#,##0", "3"},
        Case{-2.5, "#,##0", "-3"}, Case{1234.6, "#,##0", "1,235"}, Case{2.675, "#,##0.00", "2.68"},
        Case{1.005, "#,##0.00", "1.01"}, Case{-0.125, "#,##0.00", "-0.13"},
        Case{999.95, "#,##0.0", "1,000.0"}, Case{-0.4, "#,##0", "0"},
        // "#,##0." followed by zeros, as the dictionary's decimals make them
        Case{1234.5, "#,##0.0", "1,234.5"}, Case{1234, "#,##0.00", "1,234.00"},
        Case{0.1234567891234, "#,##0.0000000000", "0.1234567891"}, Case{1234, "#,##0.", "1,234."},
        Case{-0.05, "#,##0.0", "-0.1"},
        // plain and named formats
        Case{1234.5, "0", "1235"}, Case{7.25, "0.0", "7.3"},
        Case{1234.5, "General Number", "1234.5"}, Case{1234.567, "Standard", "1,234.57"},
        Case{0.1234, "Percent", "12.34%"}, Case{0.00125, "Percent", "0.13%"}, Case{5, "#.##", "5."},
        // population mask: zero shows nothing
        Case{1000, "###,###,###,###", "1,000"}, Case{0, "###,###,###,###", ""},
        // literal suffix, sections
        Case{1234.6, "###,###,###,###,##0p", "1,235p"}, Case{-5, "0;(0)", "(5)"},
        Case{0, "0;(0);\"nil\"", "nil"},
        // what does not read as a number passes through
        Case{QStringLiteral("D"), "#,##0", "D"}, Case{QStringLiteral("1,234q"), "#,##0", "1,234q"},
        Case{QStringLiteral("31-33"), "#,##0", "31-33"}, Case{QStringLiteral(""), "#,##0", ""},
        Case{QVariant(), "#,##0", ""}, Case{QStringLiteral("inf"), "#,##0", "inf"},
        Case{QStringLiteral("nan"), "0", "nan"}));

// Whole numbers are formatted from their digits: the text must be the one of the same value
// through the general rule, on both sides of the groups, signs, sections and 2^53.
TEST(GridNumberFormat, WholeNumbersReadAsTheirDoubles) {
    // Below 2^53 every integer has an exact double; above it the conversion rounds, so exact + 1
    // becomes 9007199254740992 as a double, and appendUtf8 must print that same rounded value.
    constexpr qint64 exact = qint64(1) << 53;
    const qint64 values[] = {0,
                             1,
                             -1,
                             9,
                             999,
                             1000,
                             -1000,
                             99999,
                             100000,
                             999999,
                             1000000,
                             -1234567,
                             exact - 1,
                             exact,
                             -exact,
                             exact + 1,
                             -exact - 1,
                             std::numeric_limits<qint64>::max(),
                             std::numeric_limits<qint64>::min()};
    // The formats span grouping, decimals, a bare trailing point, a mask that shows nothing for
    // zero, a literal suffix, percent, zero padding, sections with quoted zero text, a quoted
    // prefix and suffix, and forty-digit padding wider than any qint64.
    const char* formats[] = {"#,##0",
                             "0",
                             "#,##0.00",
                             "#,##0.",
                             "###,###,###,###",
                             "###,###,###,###,##0p",
                             "0.00%",
                             "Percent",
                             "Standard",
                             "000000",
                             "#,##0;(#,##0)",
                             "0;(0);\"nil\"",
                             "\"$\"#,##0\" k\"",
                             "#.##",
                             "General Number",
                             "0000000000000000000000000000000000000000"};
    for (const char* text : formats) {
        // One NumberFormat is built per format text and reused for every value, so a parsed format
        // must stay correct across repeated calls.
        const ui::NumberFormat format{QString::fromUtf8(text)};
        for (const qint64 value : values) {
            QByteArray whole;
            // appendUtf8 appends to what the array already holds; a fresh array for each value
            // keeps each comparison to one value's text.
            format.appendUtf8(whole, value);
            EXPECT_EQ(whole.toStdString(),
                      format.format(QVariant(double(value))).toUtf8().toStdString())
                << value << " with " << text;
        }
    }
}

TEST(GridNumberFormat, UsesTheSeparatorsOfTheLocaleGiven) {
    // German groups digits with a point and marks decimals with a comma, so 1234.56 rounded to one
    // decimal reads 1.234,6, not 1,234.6.
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(ui::formatNumber(1234.56, QStringLiteral("#,##0.0"), german), "1.234,6");
}

}  // namespace
