#include <gtest/gtest.h>

#include "core/EmpSize.h"
#include "reports/ReportCells.h"
#include "support/ErrorOf.h"
#include "support/QStringPrinter.h"

namespace {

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
    for (const CellCase& c : cases) {
        EXPECT_EQ(CleanData(c.value, QString::fromLatin1(c.flag), c.useClasses),
                  QString::fromLatin1(c.text))
            << c.value.toString().toStdString() << " '" << c.flag << "'";
    }
}

TEST(CleanData, AValueThatMustShowButCannot) {
    FillEmpSizeTable();
    EXPECT_EQ(errorOf([] { CleanData(QVariant(), QString(), true); }), err::InvalidUseOfNull);
    EXPECT_EQ(errorOf([] { CleanData(QVariant(), QStringLiteral("r"), false); }),
              err::InvalidUseOfNull);
    EXPECT_EQ(errorOf([] { CleanData(QStringLiteral("n/a"), QString(), false); }), 13);
}

}  // namespace
