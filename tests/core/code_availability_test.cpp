/*
 * Checks CodeAvailabilityText against a list of cases, each a dictionary table name, a code, one
 * dictionary row and the exact text expected back. The helper textFor maps the table name through
 * AvailabilityTableOf and gives the row to the function as a column lookup, so each case decides
 * which columns hold values and which read as Null.
 */
#include <gtest/gtest.h>

#include <QVariantHash>

#include "core/CodeAvailability.h"

namespace {

// A dictionary row; columns not named are Null.
QString textFor(const QString& table, const QString& code, const QVariantHash& row) {
    // Keys are stored upper-cased and each requested name is upper-cased too, so "NonEmp" in a
    // case matches whatever case the function asks in; a column the row lacks comes back as a
    // default QVariant, the Null the comment above promises.
    QVariantHash upper;
    for (auto it = row.begin(); it != row.end(); ++it) {
        upper.insert(it.key().toUpper(), it.value());
    }
    return CodeAvailabilityText(AvailabilityTableOf(table), code,
                                [&](const QString& c) { return upper.value(c.toUpper()); });
}

}  // namespace

TEST(CodeAvailability, ResultLayouts) {
    struct Case {
        const char* table;
        const char* code;
        QVariantHash row;
        const char* expected;
    };
    // The values include -1, 0, 1, true, "" and a null INDLEVEL, and the names include the
    // lower-case "dd_naics2002" and DD_VALIDVAL_X, so each expected text pins how that kind of
    // input is treated.
    const Case cases[] = {
        {"DD_NAICS2002",
         "313",
         {{"SECTOR31", -1}, {"INDLEVEL", "3"}, {"NonEmp", -1}},
         "313'VL','ZQ'!"},
        {"DD_NAICS2002",
         "3241",
         {{"SECTOR31", -1}, {"INDLEVEL", "4"}, {"IA", -1}},
         "314'VL','IA'!"},
        {"dd_naics2002",
         "4521",
         {{"SECTOR44", 1}, {"INDLEVEL", "4"}, {"ADV", -1}},
         "444'VL','VL'!"},
        {"DD_NAICS1997", "4931", {{"INDLEVEL", "4"}, {"BDG", -1}, {"ADV", 0}}, "484'VL'!"},
        {"DD_NAICS2002", "72", {{"INDLEVEL", "2"}, {"SECTOR72", 0}}, "722!"},
        {"DD_NAICS2002", "42", {{"INDLEVEL", QVariant()}, {"PLX", true}}, "420'PL'!"},
        {"DD_NAICS2002", "3311", {{"INDLEVEL", "4"}, {"KSM", ""}}, "314!"},
        {"DD_FIELD",
         "RCPTOT",
         {{"SECTOR42", -1}, {"PLX", -1}, {"NonEmp", -1}},
         "000'VL','PL','ZQ'!"},
        {"DD_FIELD", "X", {{"ADV", -1}, {"KSM", -1}}, "000'KS'!"},
        {"DD_PRODSERV",
         "311111",
         {{"SECTOR31", -1}, {"SECTOR42", -1}, {"INDLEVEL", "6"}, {"PLX", -1}},
         "006'VL'!'31','42'"},
        {"DD_PRODSERV", "500", {{"IA", -1}, {"INDLEVEL", "7"}, {"SECTOR23", -1}}, "007'IA'!"},
        // The finder reads the level from the third character: a ten-digit product's "10"
        // must not push the programme list along.
        {"DD_PRODSERV", "3111111101", {{"SECTOR31", -1}, {"INDLEVEL", "10"}}, "000'VL'!'31'"},
        {"DD_VALIDVAL", "1100", {{"SECTOR23", -1}}, "230'VL'!"},
        {"DD_VALIDVAL", "99", {{"SECTOR23", 0}}, "230!"},
        {"DD_VALIDVAL_X", "A", {{"SECTOR23", -1}}, "000'XX'"},
    };
    // All cases fail on this one line, so the stream adds table and code to tell them apart.
    for (const Case& c : cases) {
        EXPECT_EQ(textFor(QLatin1String(c.table), QLatin1String(c.code), c.row),
                  QLatin1String(c.expected))
            << c.table << " " << c.code;
    }
}
