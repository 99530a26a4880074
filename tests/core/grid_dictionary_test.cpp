/*
 * Covers the grid data-dictionary helpers against a SampleDisc. CountRows and OpenGridRecordset
 * run on a connection to a sample data file, and LoadFileFlags reads catalogue flags for a table.
 * LoadStubValueItems fills a grid column's value list from a stub table, and ValueColumnFormat
 * builds number formats from a decimals count. SampleDisc::start is called before the catalogue
 * and stub loads.
 */
#include <gtest/gtest.h>

#include "core/FileFlags.h"
#include "core/GridRecordsets.h"
#include "core/InitGridColumns.h"
#include "core/StubValueItems.h"
#include "platform/base/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/grid/DataGrid.h"
#include "support/ErrorOf.h"
#include "support/QStringPrinter.h"
#include "support/SampleDisc.h"
#include "support/ScriptedDialogs.h"

namespace {

// Pairs each value item's stored value, as text, with its display text, so lists can be compared
// and checked for sort order.
std::vector<std::pair<QString, QString>> itemsOf(const ui::GridColumn& column) {
    std::vector<std::pair<QString, QString>> items;
    for (const ui::ValueItem& item : column.valueItems()) {
        items.emplace_back(item.value.toString(), item.displayValue);
    }
    return items;
}

}  // namespace

TEST(GridRecordsets, CountsOpensAndChecksTheTable) {
    SampleDisc disc;
    disc.addDataFile("Sector42", "VL0242A1");
    const QString host = disc.hostDataFile("Sector42", "VL0242A1");
    db::Connection cn;
    cn.open(QStringLiteral("Data Source=") + host);
    // The table name is matched without case, and the condition is passed with its leading space
    // and where keyword.
    EXPECT_EQ(CountRows(cn, "VL0242A1", ""),
              dictfixture::queryText(host, "select count(*) from VL0242A1").toLong());
    EXPECT_EQ(CountRows(cn, "vl0242a1", " where GEO_ID = '01000US'"), 28);
    EXPECT_EQ(CountRows(cn, "VL0242A1", " where GEO_ID = 'nowhere'"), 0);
    // A name from outside never reaches the statement unchecked.
    EXPECT_EQ(errorOf([&] { CountRows(cn, "VL0242A1; drop table VL0242A1", ""); }),
              err::TableNotFound);
    EXPECT_EQ(errorOf([&] { CountRows(cn, "VL0242B1", ""); }), err::TableNotFound);

    ui::DataGrid grid;
    db::Recordset rs;
    // OpenGridRecordset returns the row count. With no rows it still binds the grid, so the grid's
    // field count matches the recordset's.
    EXPECT_EQ(
        OpenGridRecordset(grid, cn, rs, QStringLiteral("select * from VL0242A1 where ESTAB < 0")),
        0);
    EXPECT_EQ(grid.dataSource()->fieldCount(), rs.fieldCount());
    EXPECT_EQ(OpenGridRecordset(grid, cn, rs,
                                QStringLiteral("select * from VL0242A1 where GEO_ID = '01000US'")),
              28);
    // After the open the recordset stands on its first row.
    EXPECT_EQ(rs.absolutePosition(), 1);

    // A second background open while the first still fetches shows only the new rows.
    OpenGridRecordsetAsync(grid, cn, rs, "select * from VL0242A1");
    OpenGridRecordsetAsync(grid, cn, rs, "select * from VL0242A1 where ST = '06'");
    EXPECT_EQ(rs.recordCount(), CountRows(cn, "VL0242A1", " where ST = '06'"));
    EXPECT_NE(errorOf([&] { OpenGridRecordsetAsync(grid, cn, rs, "select * from nothing"); }), 0);
    EXPECT_FALSE(rs.isOpen());
}

TEST(FileFlags, FromTheCatalogueRow) {
    SampleDisc disc;
    disc.start();
    FileFlags flags;
    // The sector, programme and publication series come from the catalogue row for the table, and
    // each Has flag reads -1 for this table.
    LoadFileFlags(flags, QStringLiteral("VL0244A1"));
    EXPECT_EQ(flags.Sector, QStringLiteral("44"));
    EXPECT_EQ(flags.Program, QStringLiteral("VL"));
    EXPECT_EQ(flags.PubSer, QStringLiteral("GA"));
    EXPECT_EQ(flags.HasUS, -1);
    EXPECT_EQ(flags.HasSt, -1);
    EXPECT_EQ(flags.HasCo, -1);

    // A table the catalogue does not list, also one with an apostrophe, changes nothing.
    const FileFlags before = flags;
    LoadFileFlags(flags, QStringLiteral("XX0200A1"));
    LoadFileFlags(flags, QStringLiteral("VL0244A1' or '1'='1"));
    EXPECT_EQ(flags, before);
}

TEST(StubValueItems, ListsFromTheStubTables) {
    SampleDisc disc;
    // Blanking the text of GEOTYPE 03 before start shows that an item without text displays its
    // code.
    SampleDisc::exec(disc.auxil("DD_VALIDVAL"),
                     {"update DD_VALIDVAL set lscname = '  ' where fldname = 'GEOTYPE' and "
                      "fldvalue = '03'"});
    disc.start();
    ui::DataGrid grid;
    for (const char* caption : {"Units", "Geo types", "Geography", "Other"}) {
        grid.addColumn(grid.columnCount()).setCaption(QString::fromLatin1(caption));
    }
    ScriptedDialogs dialogs;
    // The unit list comes back sorted with 10 entries, and the column is set to translate values.
    // The later "geo TYPES" call shows captions are matched without regard to case.
    LoadStubValueItems(grid, "dd_units", "UNIT", "Units", "42");
    const auto units = itemsOf(grid.column(0));
    ASSERT_EQ(units.size(), 10u);
    EXPECT_EQ(units.front(), std::make_pair(QString("BBL"), QString("Barrels")));
    EXPECT_TRUE(std::is_sorted(units.begin(), units.end()));
    EXPECT_TRUE(grid.column(0).translate());

    LoadStubValueItems(grid, "DD_VALIDVAL", "GEOTYPE", "geo TYPES", "42");
    const auto geoTypes = itemsOf(grid.column(1));
    EXPECT_EQ(geoTypes.at(0), std::make_pair(QString("01"), QString("United States")));
    EXPECT_EQ(geoTypes.at(2), std::make_pair(QString("03"), QString("03")));  // no text
    EXPECT_TRUE(grid.column(1).translate());

    // DD_GEOREF yields no items, the column does not translate, and no message box appears.
    LoadStubValueItems(grid, "DD_GEOREF", "GEO_ID", "Geography", "42");
    EXPECT_TRUE(grid.column(2).valueItems().empty());
    EXPECT_FALSE(grid.column(2).translate());
    EXPECT_TRUE(dialogs.shown().empty());

    // Two stub columns under one caption: each gets its own field's list.
    ui::GridColumn& same1 = grid.addColumn(grid.columnCount());
    same1.setCaption(QStringLiteral("Same"));
    ui::GridColumn& same2 = grid.addColumn(grid.columnCount());
    same2.setCaption(QStringLiteral("Same"));
    // The overload taking a column fills only that column, so two columns with the same caption
    // can hold separate lists.
    LoadStubValueItems(same2, "DD_UNITS", "UNIT", "42");
    EXPECT_TRUE(same1.valueItems().empty());
    EXPECT_EQ(same2.valueItems().size(), 10u);

    // An unknown stub table shows one OK box titled Tarvo02 naming the table and field, and the
    // column stays empty.
    dialogs.expectMsgBox(ui::Answer::OK);
    LoadStubValueItems(grid, "DD_MISC", "CODE", "Other", "42");
    EXPECT_EQ(dialogs.last().text, QStringLiteral("DD_MISC stubfile not found for field - CODE"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Tarvo02"));
    EXPECT_TRUE(grid.column(3).valueItems().empty());
}

TEST(InitGridColumns, NumberFormatsFromDecimals) {
    // Decimals 0 to 2 give that many places. 10, 11, negative, non-numeric, empty and fractional
    // text all give the ten-place format.
    const std::pair<const char*, const char*> cases[] = {
        {"0", "#,##0"},
        {"1", "#,##0.0"},
        {"2", "#,##0.00"},
        {"10", "#,##0.0000000000"},
        {"11", "#,##0.0000000000"},
        {"-1", "#,##0.0000000000"},
        {"x", "#,##0.0000000000"},
        {"", "#,##0.0000000000"},
        {"1.5", "#,##0.0000000000"},
    };
    for (const auto& [decimals, format] : cases) {
        EXPECT_EQ(ValueColumnFormat(QString::fromLatin1(decimals)), QString::fromLatin1(format))
            << decimals;
    }
}
