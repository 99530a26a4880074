#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <functional>

#include "jet/JetChecks.h"

namespace {

using jetcopy::ColumnEntry;
using jetcopy::Definition;

// ID (a Long at the start of the fixed part), NAME and NOTE (variable-length, the first and the
// second).
Definition people() {
    Definition d;
    d.variableColumns = 2;
    d.columns = {{jetcopy::kind::Int32, 0, 0, true, 0, 4, "ID"},
                 {jetcopy::kind::Text, 1, 0, false, 0, 50, "NAME"},
                 {jetcopy::kind::Memo, 2, 1, false, 0, 0, "NOTE"}};
    return d;
}

// A row of ID 1, NAME "Ab", NOTE Null, as Jet 3 and Jet 4 write it: the count of columns, the
// fixed part, NAME's bytes, then the end of the data, NOTE's and NAME's offsets, their count and
// the Null mask (a byte: ID and NAME hold values).
QByteArray row(bool jet3) {
    return jet3 ? QByteArray::fromHex(
                      "03"
                      "01000000"
                      "4162"
                      "07"
                      "07"
                      "05"
                      "02"
                      "03")
                : QByteArray::fromHex(
                      "0300"
                      "01000000"
                      "4162"
                      "0800"
                      "0800"
                      "0600"
                      "0200"
                      "03");
}

// A row checked against its definition: a value its own count of variable-length values does
// not reach, a Null value with bytes, the variable-length values not starting where the fixed
// part ends; a row of more fixed columns than the definition (one deleted since) may keep
// their bytes.
TEST(JetChecks, ARowContradictingItsDefinition) {
    struct Case {
        const char* what;
        std::function<void(QByteArray&, bool jet3)> change;
        const char* fault;
    };
    const auto at = [](const QByteArray& r, int fromEnd) { return int(r.size()) - fromEnd; };
    const QList<Case> cases = {
        {"whole", [](QByteArray&, bool) {}, ""},
        {"NAME's bit cleared", [&](QByteArray& r, bool) { r[at(r, 1)] = 0x01; },
         "'NAME' is Null and holds 2 bytes"},
        {"no variable-length values counted",
         [&](QByteArray& r, bool jet3) { r[at(r, jet3 ? 2 : 3)] = 0; },
         "'NAME' holds a value its count of 0 variable-length values does not reach"},
        {"NAME one byte further",
         [&](QByteArray& r, bool jet3) {
             r[at(r, jet3 ? 3 : 5)] = char(r[at(r, jet3 ? 3 : 5)] + 1);
         },
         "its variable-length values start at "},
    };
    for (const bool jet3 : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(jet3 ? "Jet 3, " : "Jet 4, ") + c.what);
            QByteArray r = row(jet3);
            c.change(r, jet3);
            const std::string fault =
                jetcopy::rowFault(r.toStdString(), jetcopy::layoutOf(jet3), people());
            EXPECT_TRUE(*c.fault ? fault.starts_with(c.fault) : fault.empty()) << fault;
        }
    }
    // Four columns in the row (a fixed one deleted since), its two bytes kept before NAME.
    QByteArray wider = QByteArray::fromHex(
        "04"
        "01000000"
        "0000"
        "4162"
        "09"
        "09"
        "07"
        "02"
        "03");
    EXPECT_EQ(jetcopy::rowFault(wider.toStdString(), jetcopy::Jet3Layout, people()), "");
}

// The catalogue's rows against each other and the file: the user tables listed, the system ones
// not; a table's row of no kind of object, of another object's id or of an id that can be no
// page leaves it out; a name that is no text lists nothing.
TEST(JetChecks, TheTablesOfTheCatalogue) {
    using Row = jetcopy::CatalogueRow;
    struct Case {
        const char* what;
        std::vector<Row> rows;
        const char* tables;
        const char* damaged;
        const char* fault;
    };
    const Row system{2, 1, 0x80000002, "MSysObjects"};
    const Row query{0x0F000001, 5, 0, "Query1"};
    const QList<Case> cases = {
        {"whole",
         {system, query, {4, 1, 0, "People"}, {9, 1, 0, "Orders"}},
         "People@4 Orders@9",
         "",
         ""},
        {"no kind",
         {system, {4, 0, 0, "People"}, {9, 1, 0, "Orders"}},
         "Orders@9",
         "People",
         "the row of 'People' is of no kind of object"},
        {"one id twice",
         {system, {9, 1, 0, "People"}, {9, 1, 0, "Orders"}},
         "",
         "People Orders",
         "the row of 'People' has the id of another object"},
        {"a query's id",
         {{0x0F000001, 1, 0, "People"}, query},
         "",
         "People",
         "the row of 'People' has the id of another object"},
        {"an id of four bytes",
         {system, {0x01000004, 1, 0, "People"}, {12, 1, 0, "Orders"}},
         "Orders@12",
         "People",
         "the row of 'People' has an id no table's definition can have"},
        {"no text",
         {system, {4, 1, 0, "Peo\x01ple"}, {9, 1, 0, "Orders"}},
         "Orders@9",
         "",
         "it names an object 'Peo%01ple'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const jetcopy::TableList list = jetcopy::listTables(c.rows);
        std::string tables;
        for (const auto& t : list.tables) {
            tables += (tables.empty() ? "" : " ") + t.name + '@' + std::to_string(t.definitionPage);
        }
        EXPECT_EQ(tables, c.tables);
        std::string damaged;
        for (const std::string& name : list.damaged) {
            damaged += (damaged.empty() ? "" : " ") + name;
        }
        EXPECT_EQ(damaged, c.damaged);
        EXPECT_EQ(list.fault, c.fault);
    }
}

}  // namespace
