/*
 * Builds small database files whose texts differ only after an embedded NUL character. It checks
 * that each condition builder keeps those texts apart while still ignoring letter case. The first
 * test runs every condition against one table through a count query. The second puts such items
 * into the sample disc's dictionary, starts the disc and runs the finder's data-item search.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/DictFixture.h"
#include "core/DictQuery.h"
#include "finder/FinderSql.h"
#include "platform/db/Connection.h"
#include "platform/db/JetSql.h"
#include "platform/db/Recordset.h"
#include "support/QStringPrinter.h"
#include "support/SampleDisc.h"
#include "tablewin/GridViewSql.h"
#include "trees/GridGeoTree.h"

namespace {

// Joins two Latin-1 parts around QChar(0); a single C string literal would end at the NUL.
QString nul(const char* before, const char* after) {
    return QString::fromLatin1(before) + QChar(0) + QString::fromLatin1(after);
}

}  // namespace

// Every text condition compares the whole text, letter case aside: codes of a damaged table that
// differ only after a NUL stay apart in the finder's code condition, the compare window's
// industry condition and the area tree, as in the filter pane.
TEST(TextConditions, CodesDifferingAfterANulStayApart) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("t.mdb"));
    // Every column collates nocase, so letter case alone never separates rows. The four rows
    // differ in case, in what follows the NUL, or in having no NUL at all, and the expected counts
    // below rest on that.
    dictfixture::makeDb(
        file, {"create table T (GEO_ID text collate nocase, NAICS2002 text collate nocase, "
               "GEOTYPE text collate nocase, ST text collate nocase, COUNTY text collate nocase)",
               "insert into T values ('ZZ'||char(0)||'A', 'ZZ'||char(0)||'A', '03', "
               "char(0)||'A', '001')",
               "insert into T values ('zz'||char(0)||'a', 'zz'||char(0)||'a', '03', "
               "char(0)||'a', '001')",
               "insert into T values ('ZZ'||char(0)||'B', 'ZZ'||char(0)||'B', '03', "
               "char(0)||'B', '001')",
               "insert into T values ('ZZ', 'ZZ', '03', 'ZZ', '001')"});
    db::Connection cn;
    cn.open(QStringLiteral("Data Source=") + db::quoteConnectionValue(file));
    // Counts the rows of T that meet a condition. The finder and compare conditions bring their
    // own leading text; the others get " where " added in the table below.
    const auto rows = [&](const QString& condition) {
        db::Recordset rs;
        rs.open(QStringLiteral("select count(*) as n from T ") + condition, cn);
        return rs.field(QStringLiteral("n")).value().toLongLong();
    };
    // a matches the first two rows, which differ only in case. It matches neither the row with B
    // after the NUL nor the plain ZZ row, so a case on a alone expects 2.
    const QString a = nul("ZZ", "A");
    // With plain ZZ and zz, the area-and-industry case expects only the fourth row, the one
    // without a NUL. The area tree's state case asks for NUL then B and expects only the third
    // row.
    const struct {
        const char* name;
        QString condition;
        qint64 rows;
    } cases[] = {
        {"the finder's area", FinderCondition(cn, QStringLiteral("T"), a, {}, {}), 2},
        {"the finder's industry",
         FinderCondition(cn, QStringLiteral("T"), {}, a, QStringLiteral("NAICS2002")), 2},
        {"the finder's area and industry",
         FinderCondition(cn, QStringLiteral("T"), QStringLiteral("ZZ"), QStringLiteral("zz"),
                         QStringLiteral("NAICS2002")),
         1},
        {"the compare window's industry",
         CompareCondition(cn, QStringLiteral("T"), QStringLiteral("NAICS2002"), a,
                          QStringLiteral("03")),
         2},
        {"the area tree's state",
         QStringLiteral(" where ") +
             GetGeoChildSQL(QStringLiteral("05000US") + nul("", "B"), QStringLiteral("04000US")),
         1},
        {"a list of texts", QStringLiteral(" where ") + db::textIn(QStringLiteral("GEO_ID"), {a}),
         2},
    };
    // A failure prints the case name and the full condition text, so the condition at fault can be
    // read directly.
    for (const auto& c : cases) {
        EXPECT_EQ(rows(c.condition), c.rows) << c.name << ": " << c.condition.toStdString();
    }
}

// The finder's data item: an item of a damaged dictionary that differs from another only after a
// NUL lists its own files, not the other's too.
TEST(TextConditions, ADataItemDifferingAfterANulListsItsOwnFiles) {
    SampleDisc disc;
    // Two file-field rows whose field names differ only after the NUL, each pointing to a
    // different file.
    dictfixture::makeDb(disc.auxil(QStringLiteral("DD_CDQPXFILEFLD")),
                        {"insert into DD_CDQPXFILEFLD (cshrtname, fldname) values "
                         "('VL0200A1', 'ZZ'||char(0)||'A')",
                         "insert into DD_CDQPXFILEFLD (cshrtname, fldname) values "
                         "('VL0223A1', 'ZZ'||char(0)||'B')"});
    disc.start();
    FinderCriteria c;
    // Lower case here against upper case in the table: the search must ignore case yet still
    // compare past the NUL, so only VL0200A1 is listed.
    c.DataItem = nul("zz", "a");
    // BuildSearchWhere fills c.SQLWhere, which the query below puts after where.
    BuildSearchWhere(c);
    QStringList names;
    ForEachRow(ddConnections().gConnDDCDQpxFile,
               QStringLiteral("select cshrtname from DD_CDQPXFILE where ") + c.SQLWhere,
               [&](const DictRow& row) { names << TextOf(row(QStringLiteral("cshrtname"))); });
    EXPECT_EQ(names, QStringList{QStringLiteral("VL0200A1")});
}
