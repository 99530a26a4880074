/*
 * Checks the helpers that turn cell values into text. OverlayFlag joins a value to its flag, or
 * gives a symbol's text in its place. NewColumn computes a computed column's value and writes the
 * rounded multiplier back into its argument. FieldValueText formats a raw field value by its field
 * type. The fixture saves the global symbol and symbol-text arrays, blanks them and fills the
 * first three slots with known pairs, so no result depends on what the program loaded. TearDown
 * puts the saved arrays back.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/SymbolArrays.h"
#include "platform/base/AppError.h"
#include "platform/db/FieldType.h"
#include "support/ErrorOf.h"
#include "support/QStringPrinter.h"
#include "tablewin/CellTexts.h"

namespace {

class CellTextsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Copied before the fill below, so TearDown can restore whatever the program or an earlier
        // test left there.
        m_symbols = lookups().gSymbols;
        m_texts = lookups().gSymbolTexts;
        // Every slot is blanked, not only the first three, so only the three pairs set below can
        // match a flag.
        lookups().gSymbols.fill(QString());
        lookups().gSymbolTexts.fill(QString());
        const char* const symbols[][2] = {
            {"a", "0 to 19 employees"}, {"b", "20 to 99 employees"}, {"m", "100,000 or more"}};
        // Row i puts the code in slot i of gSymbols and its text in the same slot of gSymbolTexts;
        // "a" lands in slot 0.
        for (size_t i = 0; i < std::size(symbols); ++i) {
            lookups().gSymbols[i] = QString::fromLatin1(symbols[i][0]);
            lookups().gSymbolTexts[i] = QString::fromLatin1(symbols[i][1]);
        }
    }
    void TearDown() override {
        lookups().gSymbols = m_symbols;
        lookups().gSymbolTexts = m_texts;
    }

  private:
    // The arrays as they were before SetUp; kSymbolCount fixes the length of both.
    std::array<QString, kSymbolCount> m_symbols;
    std::array<QString, kSymbolCount> m_texts;
};

}  // namespace

TEST_F(CellTextsTest, OverlayFlag) {
    struct Case {
        const char* value;
        const char* flag;
        const char* text;
    };
    // Each row is a cell value, its flag and the expected text. A flag is trimmed, so "  " acts as
    // none and " r " as "r". A number is grouped by thousands and rounded to a whole number:
    // 1234.6 with "s" gives "1,235s". An empty value leaves the flag alone. A symbol's flag
    // replaces the value with the symbol's text.
    const Case cases[] = {
        {"1234", "", "1234"},
        {"1234", "  ", "1234"},
        {"1234", "q", "1,234q"},
        {"1234.6", "s", "1,235s"},
        {"", "p", "p"},
        {"1234", " r ", "1,234r"},
        {"1234", "a", "0 to 19 employees"},  // the first symbol of the table
        {"1234", "m", "100,000 or more"},
        {"1234", "c", ""},  // no such symbol
        {"1234", "d", "d"},
        {"1234", "D", "D"},
        {"1234", "X", "X"},
        {"1234", "t", "t"},
        {"1234", "5", "5"},
        {"1234", "(", "("},
    };
    // SCOPED_TRACE names the value and the quoted flag in any failure, since the loop alone would
    // not show which row failed.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " / '" + c.flag + "'");
        EXPECT_EQ(OverlayFlag(QString::fromLatin1(c.value), QString::fromLatin1(c.flag)),
                  QString::fromLatin1(c.text));
    }
    // ConvertFlag matches case exactly: "B" does not find the stored "b", so it returns a null
    // text.
    EXPECT_EQ(ConvertFlag(QStringLiteral("B")), QString());  // letter case counts
}

TEST_F(CellTextsTest, NewColumn) {
    struct Case {
        const char* left;
        const char* op;
        const char* right;
        const char* multiplier;
        const char* text;
        const char* roundedMultiplier;
    };
    // Each row is left operand, operator, right operand, multiplier as passed, expected text and
    // the multiplier as it reads after the call. Division by zero gives "N". The multiplier rounds
    // half to even, 2.5 to 2 and 3.5 to 4. The result uses the rounded value: (1+1)*2 = 4 and
    // (1+1)*4 = 8.
    const Case cases[] = {
        {"10", "+", "5", "1", "15", "1"},
        {"10", "-", "25", "1", "-15", "1"},
        {"3", "*", "7", "1000", "21000", "1000"},
        {"1", "/", "4", "1", "0.25", "1"},
        {"1", "/", "0", "1", "N", "1"},
        {"1", "%", "4", "1", "0", "1"},
        {"1", "+", "1", "2.5", "4", "2"},  // halves to even
        {"1", "+", "1", "3.5", "8", "4"},
        // Double precision keeps every digit of a large total.
        {"16777217", "+", "0", "1", "16777217", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.left) + c.op + c.right + " x " + c.multiplier);
        // Held in a variable because NewColumn writes the rounded multiplier back into it.
        QString multiplier = QString::fromLatin1(c.multiplier);
        EXPECT_EQ(NewColumn(QString::fromLatin1(c.left), QString::fromLatin1(c.right),
                            QString::fromLatin1(c.op), multiplier),
                  QString::fromLatin1(c.text));
        EXPECT_EQ(multiplier, QString::fromLatin1(c.roundedMultiplier));
    }
    // A named variable for the same reason: the multiplier argument is written to.
    QString one = QStringLiteral("1");
    // An empty operand, or one that is not a number, raises an application error; errorOf turns it
    // into a nonzero code.
    EXPECT_NE(errorOf([&] { NewColumn("", "2", "+", one); }), 0);
    EXPECT_NE(errorOf([&] { NewColumn("1", "x", "+", one); }), 0);
}

// A fraction without a number format: the digits it has, its whole part grouped, or with its
// exponent past 30 digits (1E-300 was a cell of 325 characters); a Single at the precision it
// was stored with; other types and values as their text.
TEST(FieldValueText, FractionsWithTheDecimalsTheyHave) {
    struct Case {
        QVariant value;
        int type;
        const char* text;
    };
    // Single values are built through a float cast, so they carry float error. 0.15f shown as a
    // Single reads "0.15", but the same double shown as a Decimal shows every digit of the widened
    // float. 1e21 and 1e-29 are written out in full; 1e30 and 1e-300 take exponent form. A null
    // variant gives an empty text, and a text value passes through unchanged.
    const Case cases[] = {
        {double(0.15f), db::type::Single, "0.15"},
        {double(-1234567.5f), db::type::Single, "-1,234,567.5"},
        {double(16777216.0f), db::type::Single, "16,777,216"},
        {0.1 + 0.2, db::type::Double, "0.30000000000000004"},
        {-999.5, db::type::Double, "-999.5"},
        {1e21, db::type::Double, "1,000,000,000,000,000,000,000"},
        {0.0, db::type::Double, "0"},
        // Beyond 30 digits written out, with the exponent and every significant digit.
        {1e-300, db::type::Double, "1e-300"},
        {-1e-300, db::type::Double, "-1e-300"},
        {1.2345678901234567e-20, db::type::Double, "1.2345678901234567e-20"},
        {1e-29, db::type::Double, "0.00000000000000000000000000001"},
        {1.5e300, db::type::Double, "1.5e+300"},
        {1e30, db::type::Double, "1e+30"},
        {double(1e-40f), db::type::Single, "1e-40"},
        {std::numeric_limits<double>::denorm_min(), db::type::Double, "5e-324"},
        {double(0.15f), db::type::Decimal, "0.15000000596046448"},
        {QVariant(), db::type::Single, ""},
        {QStringLiteral("12.5x"), db::type::Text, "12.5x"},
    };
    for (const Case& c : cases) {
        // The expected text labels a failure, since the QVariant value itself is not printed.
        EXPECT_EQ(FieldValueText(c.value, c.type), QString::fromLatin1(c.text)) << c.text;
    }
}
