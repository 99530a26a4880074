/*
 * Checks the employment-size table. FillEmpSizeTable loads 14 rows into the global lookups, and
 * LookupEmpSize maps a letter to its range text, searching only the first count rows.
 */
#include <gtest/gtest.h>

#include "core/EmpSize.h"

TEST(EmpSize, LettersGiveTheirRanges) {
    FillEmpSizeTable();
    ASSERT_EQ(lookups().gEmpSizeCount, 14);
    // Lookups are exact and case-sensitive. Lowercase, empty, unknown and two-letter codes all
    // give a single space, while D and N map to themselves.
    const std::pair<const char*, const char*> cases[] = {
        {"A", "0-19"}, {"C", "100-249"}, {"D", "D"}, {"E", "250-499"}, {"M", "100000+"},
        {"N", "N"},    {"a", " "},       {"", " "},  {"Z", " "},       {"AB", " "},
    };
    for (const auto& [letter, text] : cases) {
        EXPECT_EQ(LookupEmpSize(lookups().gEmpSize, lookups().gEmpSizeCount, QLatin1String(letter)),
                  QLatin1String(text))
            << letter;
    }
}

// A count of 0 or 2 stops before the row sought. 99, above the 14 rows filled, still finds N.
TEST(EmpSize, RowCountLimitsTheSearch) {
    FillEmpSizeTable();
    EXPECT_EQ(LookupEmpSize(lookups().gEmpSize, 0, QStringLiteral("A")), " ");
    EXPECT_EQ(LookupEmpSize(lookups().gEmpSize, 2, QStringLiteral("C")), " ");
    EXPECT_EQ(LookupEmpSize(lookups().gEmpSize, 99, QStringLiteral("N")), "N");
}
