/*
 * Tests the Save As route: the saveas name helpers and the nexasave object. nexasave writes either
 * the recordset's raw records (style 2 in these tests) or the grid's displayed texts (style 1) to
 * a file whose format follows its extension, plus a ".rl" record-layout file. Each TEST_F gets a
 * fresh fixture folder holding a three-row source table opened as rs. saver() fills a nexasave
 * with the file name, format, style, grid and recordset, and Save() runs the whole export. The
 * tests then read the results back through the database layer, as raw bytes, or with outside
 * readers, and check the Cancel, Stopped and RowsSaved fields that Save leaves set.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <memory>

#include "export/HtmlXmlSave.h"
#include "export/SaveNames.h"
#include "export/nexasave.h"
#include "platform/db/Database.h"
#include "platform/db/DbFixture.h"
#include "platform/db/Recordset.h"
#include "platform/ui/grid/DataGrid.h"
#include "platform/ui/grid/GridFakeSource.h"
#include "support/ReadBack.h"
#include "support/ScriptedDialogs.h"
#include "support/SmallDisk.h"

namespace {

// A grid a Stop is pressed in, at row StopAt: rows before it are written by then (the window's
// thread reads the rows for the writer a few hundred at a time), and many rows after.
constexpr qint64 StopRows = 20000;
// The stop tests check that, with 20000 rows and a stop at row id 1000, the saved count lands
// strictly between 0 and StopRows.
constexpr qint64 StopAt = 1000;

// Gives an empty array when the file cannot be opened, so a missing file fails an equality check
// against expected content instead of throwing.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opens its own client-side connection to path and reads every row of the table with a static
// cursor, each row as its field values in column order; tests compare these with SourceRows or
// literal rows.
QList<QVariantList> rowsOf(const QString& path, const QString& table) {
    db::Connection cn;
    cn.setCursorLocation(db::CursorLocation::Client);
    cn.open(dbtest::connectionText(path));
    db::Recordset rs;
    // The name is quoted so a table is found under the exact name the save gave it, such as the
    // lowercase "shown" or "stopped".
    rs.open(QStringLiteral("select * from \"%1\"").arg(table), cn, db::CursorType::Static);
    QList<QVariantList> rows;
    for (; !rs.eof(); rs.moveNext()) {
        QVariantList row;
        for (int i = 0; i < rs.fieldCount(); ++i) {
            row << rs.field(i).value();
        }
        rows << row;
    }
    return rows;
}

// Field names in the order tableFields returns them, so a whole column list is checked in one
// comparison.
QStringList namesOf(const QList<db::FieldDef>& fields) {
    QStringList names;
    for (const db::FieldDef& field : fields) {
        names << field.name;
    }
    return names;
}

// Builds one expected layout line: the name padded to 60, a tab, the type padded to typeWidth, a
// tab, the size and CRLF. For example, layoutLine("ID", "dbLong", 15, "4") gives "ID" plus 58
// spaces, a tab, "dbLong" plus 9 spaces, a tab and "4\r\n". Most lines use width 15; the "Row #"
// line uses 12.
QByteArray layoutLine(const char* name, const char* type, int typeWidth, const char* size) {
    return QByteArray(name).leftJustified(60, ' ') + '\t' +
           QByteArray(type).leftJustified(typeWidth, ' ') + '\t' + size + "\r\n";
}

// "Field Name" (10 characters) plus 50 spaces fills the same 60 columns as a name, and "Type" plus
// 11 spaces fills 15. A blank line comes before the first field line.
const QByteArray LayoutHeading = QByteArray("Field Name") + QByteArray(50, ' ') + "\tType" +
                                 QByteArray(11, ' ') + "\tSize\r\n\r\n";

// For each path the test checks its upper-case extension, the format chosen from it, the table
// name (the file stem up to its first dot), the raw table name and the layout path (that stem with
// ".rl" in the same folder). A dot in a folder name such as "my.data" is not an extension, and
// "report.final.txt" gives "report" and "/tmp/report.rl". "countybusinessdata" keeps its whole
// stem as the table name but gives "BUSINESSDATA" as the raw name. CSV maps to Unset.
TEST(SaveNames, ExtensionFormatTableAndLayoutNames) {
    struct Case {
        const char* path;
        const char* extension;
        saveas::DataFormat format;
        const char* table;
        const char* rawTable;
        const char* layout;
    };
    const Case cases[] = {
        {"C:\\Data\\savefile.mdb", "MDB", saveas::JetDatabase, "savefile", "SAVEFILE",
         "C:\\Data\\savefile.rl"},
        {"C:\\my.data\\out.xls", "XLS", saveas::Excel, "out", "OUT", "C:\\my.data\\out.rl"},
        {"/tmp/report.final.txt", "TXT", saveas::Text, "report", "REPORT", "/tmp/report.rl"},
        {"C:\\Data\\a.b.Mdb", "MDB", saveas::JetDatabase, "a", "A", "C:\\Data\\a.rl"},
        {"C:\\Data\\countybusinessdata.mdb", "MDB", saveas::JetDatabase, "countybusinessdata",
         "BUSINESSDATA", "C:\\Data\\countybusinessdata.rl"},
        {"x.dbf", "DBF", saveas::DBase, "x", "X", "x.rl"},
        {"x.wk1", "WK1", saveas::Lotus, "x", "X", "x.rl"},
        {"x.WB1", "WB1", saveas::Quattro, "x", "X", "x.rl"},
        {"C:\\Data\\x.csv", "CSV", saveas::Unset, "x", "X", "C:\\Data\\x.rl"},
    };
    for (const Case& c : cases) {
        const QString path = QString::fromUtf8(c.path);
        SCOPED_TRACE(c.path);
        EXPECT_EQ(saveas::extensionOf(path), QString::fromUtf8(c.extension));
        EXPECT_EQ(saveas::formatOfExtension(saveas::extensionOf(path)), c.format);
        EXPECT_EQ(saveas::tableNameOf(path), QString::fromUtf8(c.table));
        EXPECT_EQ(saveas::rawTableNameOf(path), QString::fromUtf8(c.rawTable));
        EXPECT_EQ(saveas::layoutPathOf(path), QString::fromUtf8(c.layout));
    }
    // A name with no dot after its last separator has an empty extension, and asking for its table
    // name fails with InvalidArgument.
    EXPECT_EQ(saveas::extensionOf(QStringLiteral("C:\\a.b\\savefile")), QString());
    EXPECT_EQ(errorOf([] { saveas::tableNameOf(QStringLiteral("C:\\a.b\\savefile")); }),
              err::InvalidArgument);
}

// The names whose record layout would be written over the data file itself: the file part's
// stem with ".rl", in any letters; any other name, or another folder's dot, is not one.
TEST(SaveNames, ANameThatIsItsOwnLayoutFileIsRefused) {
    // Each of these is its own layout file once case is ignored; in the third, the dot in the
    // folder "a.b" is not counted, so the stem is "y".
    for (const char* path : {"x.rl", "C:\\Data\\x.RL", "/tmp/a.b/y.Rl"}) {
        EXPECT_EQ(errorOf([&] { saveas::checkLayoutPath(QString::fromUtf8(path)); }),
                  err::BadFileName)
            << path;
    }
    // None of these is refused: "x.rl.txt" has layout "x.rl", a different file; "x.rlx" has
    // another extension; and in "C:\a.rl\x.wk1" the ".rl" belongs to the folder.
    for (const char* path : {"x.rl.txt", "x.rlx", "C:\\a.rl\\x.wk1", "x.wk1"}) {
        EXPECT_EQ(errorOf([&] { saveas::checkLayoutPath(QString::fromUtf8(path)); }), 0) << path;
    }
}

// ID INTEGER, CODE TEXT(10), NAME TEXT(40), AMOUNT DOUBLE, FLAG YESNO
const QList<QVariantList> SourceRows = {
    {1, "31", "Food", 10.5, -1},
    {2, "311", "o'Brien", QVariant(), 0},
    {3, "42", QString::fromUtf8("Éclair"), 7.25, -1},
};

// Each test gets a new fixture folder holding src.mdb with SourceRows, an open connection cn, and
// rs over T. The grid and its fake source exist only after makeGrid. Members are destroyed in
// reverse order, so grid goes before the source whose pointer it holds.
class SaveClass : public ::testing::Test {
  protected:
    void SetUp() override {
        fx.createTable(QStringLiteral("src.mdb"), SourceRows);
        cn = fx.open(QStringLiteral("src.mdb"));
        // Ordering by ID lines row r of the output up with SourceRows[r] in the round-trip test.
        rs.open(QStringLiteral("select * from T order by ID"), cn, db::CursorType::Static);
    }

    // A grid over `rows` fake rows: NAME (bound text), AMOUNT (bound, "#,##0"), a hidden
    // column, and an unbound column; captions as given.
    void makeGrid(qint64 rows, std::function<void(qint64)> onRead = {}) {
        // The reader gets a row id and field index. Field 0 is empty for id 1 and "Name <id>"
        // otherwise. Field 1 is id*1000+0.5, so id 4 gives 4000.5, shown as "4,001" under "#,##0".
        // Any other field gives "secret". onRead runs before each value is produced, so a test can
        // act when a chosen row is read.
        source = std::make_unique<GridFakeSource>(
            QStringList{QStringLiteral("NAME"), QStringLiteral("AMOUNT"), QStringLiteral("HIDDEN")},
            rows, [onRead](qint64 id, int field) -> QVariant {
                if (onRead) {
                    onRead(id);
                }
                if (field == 0) {
                    return id == 1 ? QString() : QStringLiteral("Name %1").arg(id);
                }
                return field == 1 ? QVariant(id * 1000 + 0.5) : QVariant(QStringLiteral("secret"));
            });
        grid.setDataSource(source.get());
        // The as-displayed test expects this caption, with its dot and CR/LF, and column 1's "Area
        // name" to become the fields "Area name" and "Area name 2".
        grid.column(0).setCaption(QStringLiteral("Area.\r\nname"));
        grid.column(1).setCaption(QStringLiteral("Area name"));
        grid.column(1).setNumberFormat(QStringLiteral("#,##0"));
        // The hidden column's "secret" values appear in no expected output.
        grid.column(2).setVisible(false);
    }

    // Returns a nexasave ready for Save(). It writes into the fixture folder, with the format
    // taken from the extension as SaveNames does and the given style. Both the grid and rs are
    // attached, and RecordLayout is on so a .rl file is written.
    saveas::nexasave saver(const QString& name, int style) {
        saveas::nexasave save;
        save.FileName = fx.path(name);
        save.DataFormat = saveas::formatOfExtension(saveas::extensionOf(save.FileName));
        save.DataStyles = style;
        save.MainGrid = &grid;
        save.rsGrid = &rs;
        save.Action = 2;
        save.RecordLayout = true;
        return save;
    }

    dbtest::Fixture fx;
    db::Connection cn;
    db::Recordset rs;
    std::unique_ptr<GridFakeSource> source;
    ui::DataGrid grid;
};

TEST_F(SaveClass, RawRecordsRoundTripWithTheirTypesAndTheLayoutFile) {
    // A stale out.rl is written first; the exact-bytes check at the end shows Save replaces it
    // instead of keeping or appending to it.
    QFile old(fx.path(QStringLiteral("out.rl")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("older layout, replaced");
    old.close();
    auto save = saver(QStringLiteral("out.mdb"), 2);
    save.Save();
    EXPECT_FALSE(save.Cancel);

    const QString out = fx.path(QStringLiteral("out.mdb"));
    // The table takes the raw table name, "OUT" for out.mdb.
    EXPECT_EQ(db::tableNames(out), QStringList{QStringLiteral("OUT")});
    const QList<db::FieldDef> fields = db::tableFields(out, QStringLiteral("OUT"));
    EXPECT_EQ(namesOf(fields),
              (QStringList{QStringLiteral("ID"), QStringLiteral("CODE"), QStringLiteral("NAME"),
                           QStringLiteral("AMOUNT"), QStringLiteral("FLAG")}));
    const QList<db::FieldDef> sourceFields =
        db::tableFields(fx.path(QStringLiteral("src.mdb")), QStringLiteral("T"));
    // Each output field must match the source field at the same position in both type and size.
    for (qsizetype i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(fields[i].type, sourceFields[i].type) << i;
        EXPECT_EQ(fields[i].size, sourceFields[i].size) << i;
    }
    const QList<QVariantList> rows = rowsOf(out, QStringLiteral("OUT"));
    ASSERT_EQ(rows.size(), SourceRows.size());
    // Cells are compared by null-ness and by text, so row 2's Null AMOUNT must stay Null and not
    // become 0 or empty.
    for (qsizetype r = 0; r < rows.size(); ++r) {
        for (qsizetype c = 0; c < rows[r].size(); ++c) {
            EXPECT_EQ(rows[r][c].isNull(), SourceRows[r][c].isNull()) << r << "," << c;
            EXPECT_EQ(rows[r][c].toString(), SourceRows[r][c].toString()) << r << "," << c;
        }
    }
    // The YESNO field FLAG is listed as dbBoolean with size 2, and the integer ID as dbLong with
    // size 4.
    EXPECT_EQ(readAll(fx.path(QStringLiteral("out.rl"))),
              LayoutHeading + layoutLine("ID", "dbLong", 15, "4") +
                  layoutLine("CODE", "dbText", 15, "10") + layoutLine("NAME", "dbText", 15, "40") +
                  layoutLine("AMOUNT", "dbDouble", 15, "8") +
                  layoutLine("FLAG", "dbBoolean", 15, "2"));
}

// A raw database keeps each field's declared type, precision and scale (a 16-bit integer,
// currency, DECIMAL(9,1), LONG) and its values, whether the engine copies the table or the rows
// are copied one by one (a date field rules the engine's copy out); the layout names each
// field's real type.
TEST_F(SaveClass, RawDatabaseKeepsEachFieldsDeclaredType) {
    const QString source = fx.path(QStringLiteral("kinds.mdb"));
    db::createDatabase(source);
    db::Connection kinds;
    kinds.open(dbtest::connectionText(source));
    // One column of each kind whose declared type must survive: a 32-bit and a 16-bit integer,
    // currency, a fixed decimal, a sized text and a date.
    kinds.execute(
        QStringLiteral("CREATE TABLE K (ESTAB LONG, N SMALLINT, PAY CURRENCY, "
                       "PCTCHG DECIMAL(9,1), GEO TEXT(7), DAY DATETIME)"));
    kinds.execute(QStringLiteral(
        "INSERT INTO K VALUES (70000, -7, 1234.5, -12.3, '0100000', '2002-01-31 00:00:00')"));
    const QStringList declared{"LONG", "SMALLINT", "CURRENCY", "DECIMAL(9,1)", "TEXT(7)"};
    // The first pass selects the columns without DAY, so the engine may copy the table. The second
    // includes DAY, which forces the row-by-row copy. The output names "pkinds.mdb" and
    // "dkinds.mdb" give the tables PKINDS and DKINDS.
    for (const bool withDate : {false, true}) {
        SCOPED_TRACE(withDate ? "row by row" : "engine copy");
        rs.close();
        rs.open(withDate ? QStringLiteral("select * from K")
                         : QStringLiteral("select ESTAB, N, PAY, PCTCHG, GEO from K"),
                kinds, db::CursorType::Static);
        auto save = saver(QStringLiteral("kinds.mdb").prepend(withDate ? "d" : "p"), 2);
        save.Save();
        EXPECT_FALSE(save.Cancel);
        const QString table = withDate ? QStringLiteral("DKINDS") : QStringLiteral("PKINDS");
        db::Connection out;
        out.open(dbtest::connectionText(save.FileName));
        db::Recordset types;
        types.open(QStringLiteral("select type from pragma_table_info('%1')").arg(table), out,
                   db::CursorType::Static);
        QStringList found;
        for (; !types.eof(); types.moveNext()) {
            found << types.field(0).value().toString();
        }
        EXPECT_EQ(found, withDate ? declared + QStringList{"DATETIME"} : declared);
        const QList<QVariantList> rows = rowsOf(save.FileName, table);
        ASSERT_EQ(rows.size(), 1);
        // Only the first five cells are compared; how the DAY value reads back is not checked.
        EXPECT_EQ(rows[0].mid(0, 5), (QVariantList{70000, -7, 1234.5, -12.3, "0100000"}));
        // SMALLINT is listed as dbInteger 2, CURRENCY as dbCurrency 8, and DECIMAL(9,1) as
        // dbDecimal with size 19.
        QByteArray layout =
            LayoutHeading + layoutLine("ESTAB", "dbLong", 15, "4") +
            layoutLine("N", "dbInteger", 15, "2") + layoutLine("PAY", "dbCurrency", 15, "8") +
            layoutLine("PCTCHG", "dbDecimal", 15, "19") + layoutLine("GEO", "dbText", 15, "7");
        if (withDate) {
            layout += layoutLine("DAY", "dbDate", 15, "8");
        }
        // The layout file takes the lowercased table name, for example "dkinds.rl".
        EXPECT_EQ(readAll(fx.path(table.toLower() + QStringLiteral(".rl"))), layout);
    }
}

// A plain table's raw records are copied inside the engine, off the window's thread: the same
// file, filter and order kept, and an older file replaced only at the end.
TEST_F(SaveClass, RawRecordsOfAPlainTableKeepTheFilterAndOrder) {
    rs.close();
    rs.open(QStringLiteral("select ID, CODE, NAME, AMOUNT from T"), cn, db::CursorType::Static);
    // The filter drops ID 1, and the descending NAME sort puts "Éclair" before "o'Brien", as
    // rows[0] and rows[1] check below.
    rs.setFilter(QStringLiteral("ID <> 1"));
    rs.setSort(QStringLiteral("NAME DESC"));
    // A junk plain.mdb exists first; reading table PLAIN afterwards shows it was replaced.
    QFile old(fx.path(QStringLiteral("plain.mdb")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older file");
    old.close();
    auto save = saver(QStringLiteral("plain.mdb"), 2);
    {
        // A 2^40-byte disk does not fill here. Counted records whether the engine wrote and on
        // which thread, so the test can tell that the engine did the copy, and not on the window's
        // thread.
        SmallDisk disk(qint64(1) << 40, SmallDisk::WhenFull::FailsWithEnospc,
                       SmallDisk::Engine::Counted);
        save.Save();
        EXPECT_TRUE(disk.engineWrote());
        EXPECT_FALSE(disk.engineWroteOnWindowThread());
    }
    EXPECT_FALSE(save.Cancel);
    const QList<QVariantList> rows =
        rowsOf(fx.path(QStringLiteral("plain.mdb")), QStringLiteral("PLAIN"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], (QVariantList{3, "42", QString::fromUtf8("Éclair"), 7.25}));
    EXPECT_EQ(rows[1], (QVariantList{2, "311", "o'Brien", QVariant()}));
    EXPECT_EQ(readAll(fx.path(QStringLiteral("plain.rl"))),
              LayoutHeading + layoutLine("ID", "dbLong", 15, "4") +
                  layoutLine("CODE", "dbText", 15, "10") + layoutLine("NAME", "dbText", 15, "40") +
                  layoutLine("AMOUNT", "dbDouble", 15, "8"));
}

TEST_F(SaveClass, AsDisplayedHoldsTheVisibleColumnsTextsUnderUniqueNames) {
    makeGrid(5);
    // An unbound, visible column is appended last, with caption "Row #"; it becomes the third
    // field, of size 255.
    ui::GridColumn& rowNumber = grid.addColumn(grid.columnCount());  // unbound
    rowNumber.setCaption(QStringLiteral("Row #"));
    rowNumber.setVisible(true);
    auto save = saver(QStringLiteral("shown.mdb"), 1);
    save.Save();
    EXPECT_FALSE(save.Cancel);

    const QString out = fx.path(QStringLiteral("shown.mdb"));
    const QList<db::FieldDef> fields = db::tableFields(out, QStringLiteral("shown"));
    // The hidden column is dropped, and the two "Area name" captions are made unique by a numeric
    // suffix.
    EXPECT_EQ(namesOf(fields),
              (QStringList{QStringLiteral("Area name"), QStringLiteral("Area name 2"),
                           QStringLiteral("Row #")}));
    EXPECT_EQ(fields[0].size, 200);
    EXPECT_EQ(fields[1].size, 40);
    EXPECT_EQ(fields[2].size, 255);
    const QList<QVariantList> rows = rowsOf(out, QStringLiteral("shown"));
    ASSERT_EQ(rows.size(), 5);
    const QList<int> visible = grid.output().visibleColumns();
    // Each stored cell equals the grid's display text for that visible column, with an empty text
    // stored as a single space; row 1's empty NAME, checked on the next lines, is such a case.
    for (qint64 r = 0; r < 5; ++r) {
        for (qsizetype c = 0; c < visible.size(); ++c) {
            const QString shown = grid.output().displayText(r, visible[c]);
            EXPECT_EQ(rows[r][c].toString(), shown.isEmpty() ? QStringLiteral(" ") : shown);
        }
    }
    EXPECT_EQ(rows[1][0].toString(), QStringLiteral(" "));
    // id 4's AMOUNT is 4000.5, which "#,##0" rounds to "4,001".
    EXPECT_EQ(rows[4][1].toString(), QStringLiteral("4,001"));
    // The bound text column's line gives the source field's own size (NAME is 40 wide).
    EXPECT_EQ(readAll(fx.path(QStringLiteral("shown.rl"))),
              LayoutHeading + layoutLine("Area name", "dbText", 15, "40") +
                  layoutLine("Area name 2", "dbText", 15, "8") +
                  layoutLine("Row #", "dbText", 12, "255"));
}

// The rows are written off the window's thread, which sees a Stop between its events: the rows
// read before it are kept, and what the save says is what the file holds.
TEST_F(SaveClass, StopKeepsTheRowsWrittenSoFar) {
    // running is set only once save exists; the callback fires during Save when row id StopAt is
    // read.
    saveas::nexasave* running = nullptr;
    makeGrid(StopRows, [&running](qint64 id) {
        if (id == StopAt && running) {
            running->Cancel = true;  // as the Stop button does between rows
        }
    });
    auto save = saver(QStringLiteral("stopped.mdb"), 1);
    running = &save;
    save.Save();
    // Both flags are set, and RowsSaved must equal the rows the file actually holds.
    EXPECT_TRUE(save.Cancel);
    EXPECT_TRUE(save.Stopped);
    const qsizetype rows =
        rowsOf(fx.path(QStringLiteral("stopped.mdb")), QStringLiteral("stopped")).size();
    EXPECT_GT(rows, 0);
    EXPECT_LT(rows, StopRows);
    EXPECT_EQ(save.RowsSaved, rows);
}

TEST_F(SaveClass, FailuresShowOneErrorBoxSetCancelAndLeaveNoFile) {
    ScriptedDialogs dialogs;
    // The target's folder is a file.
    QFile blocker(fx.path(QStringLiteral("folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Each expectMsgBox queues one expected box and its answer; pending() being 0 at the end shows
    // every queued box was shown.
    dialogs.expectMsgBox(ui::Answer::OK);
    auto save = saver(QStringLiteral("folder/out.mdb"), 2);
    save.Save();
    EXPECT_TRUE(save.Cancel);
    EXPECT_FALSE(QFile::exists(fx.path(QStringLiteral("folder.rl"))));

    // A grid without a visible column cannot make a table: the earlier file stays.
    makeGrid(3);
    // Every column is hidden, including the one makeGrid already hid.
    for (int c = 0; c < grid.columnCount(); ++c) {
        grid.column(c).setVisible(false);
    }
    QFile previous(fx.path(QStringLiteral("kept.mdb")));
    ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
    previous.write("previous");
    previous.close();
    dialogs.expectMsgBox(ui::Answer::OK);
    auto empty = saver(QStringLiteral("kept.mdb"), 1);
    empty.Save();
    EXPECT_TRUE(empty.Cancel);
    // The failed save leaves the earlier bytes of kept.mdb untouched and writes no layout file.
    EXPECT_EQ(readAll(fx.path(QStringLiteral("kept.mdb"))), QByteArray("previous"));
    EXPECT_FALSE(QFile::exists(fx.path(QStringLiteral("kept.rl"))));
    EXPECT_EQ(dialogs.pending(), 0u);
}

TEST_F(SaveClass, ANameWithoutExtensionFailsBeforeWriting) {
    // "savefile" has no extension, so Save fails with InvalidArgument and no file of that name is
    // created.
    auto save = saver(QStringLiteral("savefile"), 2);
    EXPECT_EQ(errorOf([&] { save.Save(); }), err::InvalidArgument);
    EXPECT_FALSE(QFile::exists(fx.path(QStringLiteral("savefile"))));
}

}  // namespace

namespace {

TEST_F(SaveClass, ConversionFormatsGoThroughTheSameRoutes) {
    // Raw records to an unlisted extension: the worksheet, and a layout file that lists the
    // fields as a database save does.
    auto raw = saver(QStringLiteral("x.csv"), 2);
    raw.Save();
    EXPECT_FALSE(raw.Cancel);
    EXPECT_EQ(raw.RowsSaved, qint64(SourceRows.size()));
    EXPECT_FALSE(readAll(fx.path(QStringLiteral("x.csv"))).isEmpty());
    EXPECT_EQ(readAll(fx.path(QStringLiteral("x.rl"))),
              LayoutHeading + layoutLine("ID", "dbLong", 15, "4") +
                  layoutLine("CODE", "dbText", 15, "10") + layoutLine("NAME", "dbText", 15, "40") +
                  layoutLine("AMOUNT", "dbDouble", 15, "8") +
                  layoutLine("FLAG", "dbBoolean", 15, "2"));

    // A stop while the texts go to a text file, or to a dBase file (whose rows are all read
    // once before the first is written), keeps the rows so far; no other file is left.
    saveas::nexasave* running = nullptr;
    std::vector<qint64> saved;
    // The text file and the dBase file are each stopped when row id StopAt is read.
    for (const char* name : {"shown.txt", "shown.dbf"}) {
        SCOPED_TRACE(name);
        makeGrid(StopRows, [&running](qint64 id) {
            if (id == StopAt && running) {
                running->Cancel = true;
            }
        });
        auto shown = saver(QString::fromLatin1(name), 1);
        running = &shown;
        shown.Save();
        // Cleared before shown goes out of scope at the end of the iteration, so the callback
        // never reaches a destroyed object.
        running = nullptr;
        EXPECT_TRUE(shown.Cancel);
        EXPECT_TRUE(shown.Stopped);
        ASSERT_TRUE(shown.RowsSaved.has_value());
        EXPECT_GT(*shown.RowsSaved, 0);
        EXPECT_LT(*shown.RowsSaved, StopRows);
        saved.push_back(shown.RowsSaved.value_or(0));
    }
    ASSERT_EQ(saved.size(), 2u);
    const QByteArray text = readAll(fx.path(QStringLiteral("shown.txt")));
    // One line-end per saved row, so the text file's line count must equal RowsSaved.
    EXPECT_EQ(text.count('\n'), saved[0]) << text.left(200).toStdString();
    const QJsonArray dbf = readBack(QStringLiteral("dbf"),
                                    fx.path(QStringLiteral("shown.dbf")))[QStringLiteral("rows")]
                               .toArray();
    ASSERT_EQ(dbf.size(), saved[1]);
    ASSERT_FALSE(dbf.isEmpty());
    // Row k's NAME is "Name k", so the last dBase row's name gives the row count minus one.
    EXPECT_EQ(dbf.last().toArray()[0].toString(), QStringLiteral("Name %1").arg(dbf.size() - 1));
    // Hidden files are listed too, so any temporary or partial file left by a save would show
    // here. shown.rl is written by both stopped saves, and src.mdb comes from SetUp.
    EXPECT_EQ(QDir(fx.dir()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"shown.dbf", "shown.rl", "shown.txt", "src.mdb", "x.csv", "x.rl"}));
}

}  // namespace

namespace {

// Every format of Save As, from a table holding letters outside ASCII, quotes, control
// characters, Nulls and the largest values, read back by readers that are not ours: the same
// cells, except what a format cannot hold, which is replaced and told (the control characters:
// U+FFFD in XML and HTML, "?" in a Lotus worksheet). The file of every format parses.
TEST_F(SaveClass, EveryFormatReadsBackInOtherReaders) {
    const QString bell = QStringLiteral("bell\x07 and \x01start");
    // The smallest 32-bit int is written as -2147483647 - 1 because the literal 2147483648 is not
    // an int. The last row also holds the largest int and a double near 1e250.
    const QList<QVariantList> hard = {
        {-2147483647 - 1, "31", QString::fromUtf8("Mayagüez \"Plaza\", Inc."), -3.25, 0},
        {3, QVariant(), QVariant(), QVariant(), 0},
        {4, QString::fromUtf8("Señor"), QString::fromUtf8("Café Zürich; Ç, Å, ñ"), -0.1, 0},
        {2147483647, "o'Neil", bell, 1.23456789012345e250, -1},
    };
    fx.createTable(QStringLiteral("hard.mdb"), hard);
    rs.close();
    cn = fx.open(QStringLiteral("hard.mdb"));
    rs.open(QStringLiteral("select ID, CODE, NAME, AMOUNT from T order by ID"), cn,
            db::CursorType::Static);
    std::vector<output::OutputRow> rows;
    for (const QVariantList& row : hard) {
        // Expected rows keep only the first four cells, matching the select on rs.
        rows.push_back({row[0], row[1], row[2], row[3]});
    }
    // Copies the expected rows and replaces, in the one cell holding bell, its two control
    // characters (codes 7 and 1) with the given text.
    const auto replaced = [&rows, &bell](const QString& by) {
        std::vector<output::OutputRow> out = rows;
        for (output::OutputRow& row : out) {
            if (row[2] == bell) {
                row[2] = QString(bell).replace(QChar(7), by).replace(QChar(1), by);
            }
        }
        return out;
    };
    // The warning text the save is expected to show; the count 2 matches the two control
    // characters in bell.
    const auto lossy = [](const QString& by) {
        return QStringLiteral("2 characters that the format cannot hold were written as \"%1\".")
            .arg(by);
    };
    const QString unknown(QChar::ReplacementCharacter);

    struct Case {
        const char* file;
        const char* reader;
    };
    // h.xls is saved twice and checked by two readers; the .wk1 and .wb1 files are read by the
    // same sheet reader.
    const Case saved[] = {{"h.txt", "csv"},   {"h.mdb", "db"},    {"h.dbf", "dbf"},
                          {"h.xls", "xls"},   {"h.xls", "sheet"}, {"h.wk1", "sheet"},
                          {"h.wb1", "sheet"}, {"h.xml", "xml"},   {"h.htm", "html"}};
    for (const Case& c : saved) {
        SCOPED_TRACE(std::string(c.file) + " by " + c.reader);
        const QString name = QLatin1String(c.file);
        const QString path = fx.path(name);
        ScriptedDialogs dialogs;
        std::vector<output::OutputRow> expected = rows;
        if (name.endsWith(QLatin1String(".xml"))) {
            dialogs.expectMsgBox(ui::Answer::OK);
            // XML is written from rs directly, not through nexasave, and shows one box with the
            // warning.
            saveas::SaveGridXml(rs, path);
            expected = replaced(unknown);
            EXPECT_EQ(dialogs.last().text, lossy(unknown));
        } else if (name.endsWith(QLatin1String(".htm"))) {
            // HTML is written from the grid bound to rs. Two boxes are queued, but only the first
            // one's text is checked.
            grid.setDataSource(rs);
            dialogs.expectMsgBox(ui::Answer::OK);
            dialogs.expectMsgBox(ui::Answer::OK);
            EXPECT_TRUE(saveas::SaveGridHtml(grid, path).written());
            expected = replaced(unknown);
            ASSERT_EQ(dialogs.shown().size(), 2u);
            EXPECT_EQ(dialogs.shown()[0].text, lossy(unknown));
        } else {
            // A worksheet's labels hold no control character.
            const bool lotus = name.endsWith(QLatin1String(".wk1"));
            if (lotus) {
                dialogs.expectMsgBox(ui::Answer::OK);
                expected = replaced(QStringLiteral("?"));
            }
            auto save = saver(name, 2);
            save.Save();
            EXPECT_FALSE(save.Cancel);
            EXPECT_EQ(save.RowsSaved, qint64(rows.size()));
            // Only the Lotus save shows a box; the other formats in this branch hold every cell
            // unchanged.
            ASSERT_EQ(dialogs.shown().size(), lotus ? 1u : 0u);
            if (lotus) {
                EXPECT_EQ(dialogs.last().text, lossy(QStringLiteral("?")));
            }
        }
        // Each reader returns the cells under "rows", compared with expected, which already
        // carries the replaced characters.
        const QJsonObject found = readBack(QLatin1String(c.reader), path);
        expectSameCells(found[QStringLiteral("rows")].toArray(), expected,
                        std::string(c.file) + " by " + c.reader);
    }
}

}  // namespace
