/*
 * Checks that a grid window's accessible table matches what the grid draws. shownTable builds the
 * expected headings and first rows from the grid's visible columns and drawn texts. readTable
 * reads the same shape through the Qt accessible table interface, so each test compares two
 * ShownTable values. Other tests check how each table is named, which focus events key moves send,
 * and, in a separate accessibility-bus run, the JSON that an outside reader script prints about
 * the program's tables.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTest>

#include "browser/GridViewCommands.h"
#include "browser/frmGridView.h"
#include "compare/frmCompare.h"
#include "core/DictFixture.h"
#include "platform/ui/grid/DataGrid.h"
#include "platform/ui/grid/GridView.h"
#include "support/AccessibleEvents.h"
#include "support/GridWindowFixture.h"
#include "support/QStringPrinter.h"

namespace {

// Caps the rows compared in both builders, and is also passed to the bus reader script; a grid
// with fewer rows gives that many.
constexpr int kRowsRead = 3;

// What a reader should find for a grid: the captions of its shown columns in the order shown,
// line breaks read as blanks, and the first rows with the texts the grid draws.
struct ShownTable {
    QStringList headings;
    QList<QStringList> rows;
};

// Headings follow visibleColumns order, so hidden columns never appear here.
ShownTable shownTable(const ui::DataGrid& grid) {
    ShownTable shown;
    const QList<int> columns = grid.output().visibleColumns();
    for (const int column : columns) {
        QString caption = grid.column(column).caption();
        // "\r\n" is replaced before a lone '\n', so "Geographic\r\narea" becomes "Geographic
        // area"; the other order would leave a stray '\r'.
        caption.replace(QLatin1String("\r\n"), QLatin1String(" "));
        caption.replace(QLatin1Char('\n'), QLatin1Char(' '));
        shown.headings << caption;
    }
    for (qint64 row = 0; row < qMin<qint64>(kRowsRead, grid.rowCount()); ++row) {
        QStringList texts;
        for (const int column : columns) {
            // displayText takes the grid's own column index, not the position among shown columns.
            texts << grid.output().displayText(row, column);
        }
        shown.rows << texts;
    }
    return shown;
}

// The same, read through the accessible table of the grid's pane: a cell's name, which its text
// interface must give too.
ShownTable readTable(QAccessibleTableInterface& table) {
    ShownTable read;
    // Each heading comes from the header cells of the cell in row 0, so an empty table reads "<no
    // heading>" for every column.
    for (int column = 0; column < table.columnCount(); ++column) {
        QAccessibleInterface* first = table.cellAt(0, column);
        const QList<QAccessibleInterface*> headers =
            first && first->tableCellInterface() ? first->tableCellInterface()->columnHeaderCells()
                                                 : QList<QAccessibleInterface*>{};
        // Exactly one header cell counts as a heading; zero or several give the marker text.
        read.headings << (headers.size() == 1 ? headers[0]->text(QAccessible::Name)
                                              : QStringLiteral("<no heading>"));
    }
    for (int row = 0; row < qMin(kRowsRead, table.rowCount()); ++row) {
        QStringList texts;
        for (int column = 0; column < table.columnCount(); ++column) {
            QAccessibleInterface* cell = table.cellAt(row, column);
            if (!cell) {
                texts << QStringLiteral("<no cell>");
                continue;
            }
            const QString name = cell->text(QAccessible::Name);
            QAccessibleTextInterface* text = cell->textInterface();
            // A cell reads as its name only if its text interface returns the same full text, so
            // one matching comparison proves both paths agree.
            texts << (!text ? QStringLiteral("<no text>")
                      : text->text(0, text->characterCount()) != name
                          ? QStringLiteral("<other text>")
                          : name);
        }
        read.rows << texts;
    }
    return read;
}

class GridAccessTest : public GridWindowFixture {
  protected:
    frmCompare* lastCompare() const {
        // Takes the newest MDI subwindow; it gives null when there is none or when the last one is
        // not a compare window.
        const QList<QMdiSubWindow*> windows = m_main->mdiArea()->subWindowList();
        return windows.isEmpty() ? nullptr : qobject_cast<frmCompare*>(windows.last()->widget());
    }

    // The GEO_IDs of the grid's first rows, and of the data file's first rows in stored order.
    QStringList gridGeoIds(const ui::DataGrid& grid) const {
        QStringList ids;
        // The first column whose data field is GEO_ID is used; its model values are read, not
        // drawn text. No such column gives an empty list.
        for (int column = 0; column < grid.columnCount(); ++column) {
            if (grid.column(column).dataField() == QLatin1String("GEO_ID")) {
                for (qint64 row = 0; row < kRowsRead; ++row) {
                    ids << grid.model().cellValue(row, column).toString();
                }
                break;
            }
        }
        return ids;
    }
    QStringList storedGeoIds() const {
        // Without an order by, the limit takes rows in stored order. group_concat joins them with
        // '|' and the split undoes that, so three ids give "a|b|c" and then three items.
        return dictfixture::queryText(
                   m_disc.hostDataFile(QStringLiteral("Sector42"), QStringLiteral("VL0242A1")),
                   QStringLiteral("select group_concat(GEO_ID, '|') from (select GEO_ID from "
                                  "VL0242A1 limit %1)")
                       .arg(kRowsRead))
            .split(QLatin1Char('|'));
    }
};

}  // namespace

// A grid window opened through File > Open reads, through its accessible table, as it shows:
// the dictionary's headings of the shown columns and the first rows in the file's order.
TEST_F(GridAccessTest, AGridWindowReadsAsItShowsThroughItsTable) {
    frmGridView* window = openTable("Sector42", "VL0242A1");
    ASSERT_NE(window, nullptr);
    ui::DataGrid& grid = *window->TDBGGridView();
    // The interface is queried for the inner view, which is the widget that exposes the table
    // role.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&grid.view());
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Table);
    QAccessibleTableInterface* table = iface->tableInterface();
    ASSERT_NE(table, nullptr);
    // The accessible row count must equal the whole grid's count, not just the rows read.
    EXPECT_EQ(table->rowCount(), grid.rowCount());

    const ShownTable expected = shownTable(grid);
    const ShownTable read = readTable(*table);
    EXPECT_EQ(read.headings, expected.headings);
    EXPECT_EQ(read.rows, expected.rows);
    EXPECT_TRUE(read.headings.contains(QStringLiteral("Geographic area name")));
    EXPECT_FALSE(read.headings.contains(QStringLiteral("Row #")));  // a hidden column
    ASSERT_EQ(read.rows.size(), kRowsRead);
    // Ties the grid's first rows to the file's stored order.
    EXPECT_EQ(gridGeoIds(grid), storedGeoIds());
}

// Each table is named after what it shows: the table's file name in a window that keeps its
// design caption (File > Open), else the window's title; the browse view's panes in
// compare_window_test.
TEST_F(GridAccessTest, EachTableIsNamedAfterWhatItShows) {
    // Adds the file and starts without opening it, so open(path) below goes through the File >
    // Open path.
    const QString path = m_disc.addDataFile(QStringLiteral("Sector42"), QStringLiteral("VL0242A1"));
    start();
    const auto tableName = [](const ui::DataGrid& grid) {
        return QAccessible::queryAccessibleInterface(&grid.view())->text(QAccessible::Name);
    };
    frmGridView* opened = open(path);
    ASSERT_NE(opened, nullptr);
    // The window keeps its design caption, so the table's name falls back to the file name.
    EXPECT_EQ(opened->windowTitle(), QStringLiteral("GridView"));
    EXPECT_EQ(tableName(*opened->TDBGGridView()), QStringLiteral("VL0242A1"));

    // A request that carries a title names the table after that title.
    m_main->showGridWindow(GridRequestFor(path, QStringLiteral("Wholesale trade by state")));
    frmGridView* titled = lastWindow();
    ASSERT_NE(titled, nullptr);
    EXPECT_EQ(tableName(*titled->TDBGGridView()), QStringLiteral("Wholesale trade by state"));

    // Compare is started from the titled window; its table takes the compare window's title.
    titled->commands().item(QStringLiteral("mnuFCompare"))->trigger();
    frmCompare* compare = lastCompare();
    ASSERT_NE(compare, nullptr);
    EXPECT_EQ(tableName(*compare->TDBGCompare()), compare->windowTitle());
}

// Moving the current cell by the keyboard tells a reader which cell it is on now.
TEST_F(GridAccessTest, KeyMovesOfTheCurrentCellReachAReaderAsFocusEvents) {
    frmGridView* window = openTable("Sector42", "VL0242A1");
    ASSERT_NE(window, nullptr);
    ui::DataGrid& grid = *window->TDBGGridView();
    ui::GridView& view = grid.view();
    AccessibleEvents events;
    // Without a live bridge no events arrive, so the test is skipped rather than failed.
    if (!events.live()) {
        GTEST_SKIP() << "no accessibility bridge on this platform";
    }
    // The window must be active and the view focused before key clicks reach it and focus events
    // are sent.
    QApplication::setActiveWindow(m_main.get());
    view.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.hasFocus(); }));
    const QList<int> columns = grid.output().visibleColumns();
    ASSERT_GE(columns.size(), 2);
    view.setCurrentIndex(grid.model().index(0, columns[0]));
    // Cleared after setting the start cell so that move's own events are not counted.
    events.clear();

    QTest::keyClick(&view, Qt::Key_Down);
    std::vector<AccessibleEvents::Event> focus = events.ofType(QAccessible::Focus);
    ASSERT_EQ(focus.size(), 1u);
    // Event columns are positions among shown columns, while the text is looked up with the grid
    // column columns[0].
    EXPECT_EQ(focus[0].row, 1);
    EXPECT_EQ(focus[0].column, 0);
    EXPECT_EQ(focus[0].text, grid.output().displayText(1, columns[0]));

    events.clear();
    QTest::keyClick(&view, Qt::Key_Right);
    focus = events.ofType(QAccessible::Focus);
    ASSERT_EQ(focus.size(), 1u);
    EXPECT_EQ(focus[0].row, 1);
    EXPECT_EQ(focus[0].column, 1);
    EXPECT_EQ(focus[0].text, grid.output().displayText(1, columns[1]));
    // The table's focus child must name the same cell the last event reported.
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(table->focusChild(), nullptr);
    EXPECT_EQ(table->focusChild()->text(QAccessible::Name), focus[0].text);
}

// Under a real display and accessibility bus (tests/browser/run-on-a11y-bus), a screen
// reader's view of the program: after File > Open a table with the dictionary's headings and
// the table's first rows; Compare adds a second one. Skipped outside that run.
TEST_F(GridAccessTest, AScreenReaderFindsTheGridsOnTheAccessibilityBus) {
    // Runs only when the bus wrapper script sets this variable.
    if (qEnvironmentVariable("TARVO02_A11Y_BUS") != QLatin1String("1")) {
        GTEST_SKIP() << "runs under tests/browser/run-on-a11y-bus";
    }
    // What a screen reader reads of this program's tables, as JSON.
    const auto readBus = [](QJsonArray& tables) -> QString {
        // The reader gets the program's process id and the row cap as arguments.
        QProcess reader;
        reader.start(
            qEnvironmentVariable("TARVO02_A11Y_PYTHON", QStringLiteral("python3")),
            {QStringLiteral(TARVO02_SOURCE_DIR "/tests/browser/read_bus_tables.py"),
             QString::number(QCoreApplication::applicationPid()), QString::number(kRowsRead)});
        // The program answers the reader's calls from its event loop meanwhile.
        if (!QTest::qWaitFor([&] { return reader.state() == QProcess::NotRunning; }, 90000)) {
            // The reader is killed and reaped on timeout so no process outlives the test.
            reader.kill();
            reader.waitForFinished();
            return QStringLiteral("the reader did not finish");
        }
        const QByteArray out = reader.readAllStandardOutput();
        // Exit code 77 marks a skip; the "skip: " prefix lets the caller tell it from a failure.
        if (reader.exitCode() == 77) {
            return QStringLiteral("skip: ") + QString::fromUtf8(out);
        }
        if (reader.exitCode() != 0) {
            // Any other non-zero exit reports standard output followed by standard error.
            return QString::fromUtf8(out + reader.readAllStandardError());
        }
        // tables is replaced only on success; an empty return string means success.
        tables = QJsonDocument::fromJson(out).array();
        return {};
    };
    // A missing "headings" or "cells" key gives empty lists, which then fail the comparison
    // against the grid.
    const auto asTable = [](const QJsonObject& object) {
        ShownTable table;
        for (const QJsonValue heading : object.value(QStringLiteral("headings")).toArray()) {
            table.headings << heading.toString();
        }
        for (const QJsonValue row : object.value(QStringLiteral("cells")).toArray()) {
            QStringList texts;
            for (const QJsonValue text : row.toArray()) {
                texts << text.toString();
            }
            table.rows << texts;
        }
        return table;
    };

    frmGridView* window = openTable("Sector42", "VL0242A1");
    ASSERT_NE(window, nullptr);
    ui::DataGrid& grid = *window->TDBGGridView();
    // Checks file order before the bus read, so a later mismatch points at the bridge and not at
    // the data.
    EXPECT_EQ(gridGeoIds(grid), storedGeoIds());
    QJsonArray tables;
    QString failure = readBus(tables);
    if (failure.startsWith(QLatin1String("skip: "))) {
        GTEST_SKIP() << failure.toStdString();
    }
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    // Only the opened grid's table may be on the bus at this point.
    ASSERT_EQ(tables.size(), 1) << QJsonDocument(tables).toJson().toStdString();
    const ShownTable expected = shownTable(grid);
    const ShownTable first = asTable(tables[0].toObject());
    EXPECT_EQ(tables[0].toObject().value(QStringLiteral("name")).toString(),
              QStringLiteral("VL0242A1"));
    EXPECT_EQ(first.headings, expected.headings);
    EXPECT_EQ(first.rows, expected.rows);
    EXPECT_TRUE(first.headings.contains(QStringLiteral("Geographic area name")));
    // The reader's row count must match the whole grid, as in the in-process test.
    EXPECT_EQ(tables[0].toObject().value(QStringLiteral("rowCount")).toInt(), grid.rowCount());

    window->commands().item(QStringLiteral("mnuFCompare"))->trigger();
    frmCompare* compare = lastCompare();
    ASSERT_NE(compare, nullptr);
    failure = readBus(tables);
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    // After Compare the bus must show exactly two tables; the new one is found by the compare
    // window's title.
    ASSERT_EQ(tables.size(), 2) << QJsonDocument(tables).toJson().toStdString();
    const ShownTable compared = shownTable(*compare->TDBGCompare());
    bool found = false;
    for (const QJsonValue table : tables) {
        if (table.toObject().value(QStringLiteral("name")).toString() == compare->windowTitle()) {
            found = true;
            const ShownTable second = asTable(table.toObject());
            EXPECT_EQ(second.headings, compared.headings);
            EXPECT_EQ(second.rows, compared.rows);
        }
    }
    // found stays false when no table carries that title.
    EXPECT_TRUE(found) << QJsonDocument(tables).toJson().toStdString();
}
