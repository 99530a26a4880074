/*
 * Drives the grid window's Sort, Create Column and column chooser dialogs by scripted clicks, by
 * the keyboard and, where available, over the accessibility bus, then checks the recordset's
 * order, the new grid column or the chooser's result lists. The fixture's openTable copies the
 * wholesale table onto the sample disc, optionally runs SQL on the host copy, and only then starts
 * the application and opens the file. ScriptedDialogs queues a callback or an answer for each
 * modal window in turn, so every test queues its expectations before it triggers the menu item or
 * button that shows the dialog. The bus tests skip unless the bus helper is available, and they
 * wait for accessibility to turn active first.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "browser/GridViewCommands.h"
#include "core/DisplayPrefs.h"
#include "core/LookupCaches.h"
#include "core/Tarvo2002.h"
#include "platform/db/Recordset.h"
#include "platform/ui/grid/DataGrid.h"
#include "support/GridWindowFixture.h"
#include "support/Keyboard.h"
#include "support/OnBus.h"
#include "support/QStringPrinter.h"
#include "tablewin/ComputedColumn.h"
#include "tablewin/frmCCol.h"
#include "tablewin/frmSelCol.h"
#include "tablewin/frmSort.h"

namespace {

// Used both for the file added to the disc and for the host copy that the setup statements and the
// reference query read.
const QString kTable = QStringLiteral("VL0242A1");

class GridDialogsTest : public GridWindowFixture {
  protected:
    // The wholesale table, with `statements` run on it first.
    frmGridView* openTable(const QStringList& statements = {}) {
        const QString path = m_disc.addDataFile(QStringLiteral("Sector42"), kTable);
        // The statements go to the host copy before start() and open(), so the window reads the
        // changed rows; with no statements the table is opened as it ships.
        if (!statements.isEmpty()) {
            SampleDisc::exec(m_disc.hostDataFile(QStringLiteral("Sector42"), kTable), statements);
        }
        start();
        return open(path);
    }

    // Two rows for the computed columns: a payroll near 2^24, and an employment of 0.
    frmGridView* openTwoRowTable() {
        // Row 1 makes 16777214 + 3 = 16777217 = 2^24 + 1, which a single-precision float cannot
        // hold, so the Addition case shows whether doubles are used; row 2's EMP of 0 makes the
        // Divide case meet a zero divisor.
        return openTable({"delete from VL0242A1",
                          "insert into VL0242A1 (GEO_ID, NAICS2002, EMP, PAYANN) values "
                          "('01000US', '42', 3, 16777214)",
                          "insert into VL0242A1 (GEO_ID, NAICS2002, EMP, PAYANN) values "
                          "('01000US', '423', 0, 1000)"});
    }

    // setCurrentIndex does not emit activated, which is the signal for a user's choice, so it is
    // emitted by hand to run the dialog's handlers; a missing text fails the assertion and returns
    // from choose only, not from the calling test.
    static void choose(QComboBox* list, const QString& text) {
        const int index = list->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        list->setCurrentIndex(index);
        emit list->activated(index);
    }

    // Linear search that returns the first column whose caption matches, or -1 when none does.
    static int columnOf(const ui::DataGrid& grid, const QString& caption) {
        for (int i = 0; i < grid.columnCount(); ++i) {
            if (grid.column(i).caption() == caption) {
                return i;
            }
        }
        return -1;
    }
};

}  // namespace

// Three sort keys through the Sort dialog order the window's rows as the engine orders them;
// EMP under the format preference also orders by its flag.
TEST_F(GridDialogsTest, SortByThreeKeys) {
    frmGridView* window = openTable();
    ASSERT_NE(window, nullptr);
    // With the format preference on, a key on EMP also orders by its flag field EMP_F in the same
    // direction, as the expected key below shows.
    displayPrefs().FormatFlag = 1;
    ScriptedDialogs dialogs;
    QString key;
    dialogs.expectWindow([&](QDialog& box) {
        auto& sort = dynamic_cast<frmSort&>(box);
        EXPECT_EQ(sort.cboFlds(0)->itemText(0), frmSort::None);
        EXPECT_EQ(sort.cboFlds(0)->findText(QStringLiteral("EMP_F")), -1);  // flags not offered
        choose(sort.cboFlds(0), QStringLiteral("ST"));
        // Sort2Opt is a level's descending button (Sort1Opt is ascending), so level 1 (EMP) sorts
        // descending.
        sort.Sort2Opt(1)->click();
        choose(sort.cboFlds(1), QStringLiteral("EMP"));
        choose(sort.cboFlds(2), QStringLiteral("ESTAB"));
        // Setting the third level to None and back checks that its part is removed and then added
        // once, not left twice in the key.
        choose(sort.cboFlds(2), frmSort::None);  // and back: its part goes
        choose(sort.cboFlds(2), QStringLiteral("ESTAB"));
        key = sort.SortKey();
        sort.btnOK()->click();
    });
    window->commands().item(QStringLiteral("mnuFSort"))->trigger();
    // Traced: ST ascending, then EMP descending together with EMP_F descending, then ESTAB
    // ascending, joined with commas.
    EXPECT_EQ(key, QStringLiteral("ST ASC,EMP DESC, EMP_F DESC,ESTAB ASC"));

    db::Recordset& rs = *window->rsTable();
    const qint64 rows = rs.recordCount();
    const QStringList fields = rs.fieldNames();
    const int st = fields.indexOf("ST"), emp = fields.indexOf("EMP"),
              empF = fields.indexOf("EMP_F"), estab = fields.indexOf("ESTAB");
    QStringList shown;
    for (qint64 row = 0; row < rows; ++row) {
        shown << QStringList{rs.valueAt(row, st).toString(), rs.valueAt(row, emp).toString(),
                             rs.valueAt(row, empF).toString(), rs.valueAt(row, estab).toString()}
                     .join('|');
    }
    // The reference order comes from the database engine on the host file; coalesce turns nulls
    // into empty text, because a null would make the whole concatenation null, and rows are joined
    // with ';' exactly like the window's rows.
    const QString expected = dictfixture::queryText(
        m_disc.hostDataFile(QStringLiteral("Sector42"), kTable),
        "select group_concat(v, ';') from (select coalesce(ST,'') || '|' || coalesce(EMP,'') || "
        "'|' || coalesce(EMP_F,'') || '|' || coalesce(ESTAB,'') as v from VL0242A1 order by ST, "
        "EMP desc, EMP_F desc, ESTAB)");
    EXPECT_EQ(shown.join(';'), expected);
    // The sorted recordset must still hold every row the window reports.
    EXPECT_EQ(rows, window->MaxRow().toLongLong());
}

// Without a mouse: each level's "&Ascending" and "&Descending" (the same access keys on every
// level) set the direction of the level the keys are in, and Return sorts so.
TEST_F(GridDialogsTest, SortDirectionsByKeyboard) {
    frmGridView* window = openTable();
    ASSERT_NE(window, nullptr);
    ScriptedDialogs dialogs;
    dialogs.expectWindow([&](QDialog& box) {
        auto& sort = dynamic_cast<frmSort&>(box);
        ASSERT_TRUE(keyboard::showActive(sort));
        const auto pick = [&](int level, const QString& field) {
            ASSERT_EQ(keyboard::focus(), sort.cboFlds(level))
                << keyboard::describe(keyboard::focus());
            // At most 40 presses, so a field that is missing from the list ends in the assertion
            // below instead of an endless loop.
            for (int i = 0; i < 40 && sort.cboFlds(level)->currentText() != field; ++i) {
                keyboard::press(Qt::Key_Down);
            }
            ASSERT_EQ(sort.cboFlds(level)->currentText(), field);
        };
        ASSERT_TRUE(keyboard::tabTo(sort.cboFlds(0)));
        pick(0, QStringLiteral("ESTAB"));
        // Alt+D acts on the level that holds focus, here level 0, so ESTAB becomes descending.
        keyboard::press(Qt::Key_D, Qt::AltModifier);
        EXPECT_TRUE(sort.Sort2Opt(0)->isChecked());
        ASSERT_TRUE(keyboard::tabTo(sort.cboFlds(1)));
        pick(1, QStringLiteral("ST"));
        keyboard::press(Qt::Key_D, Qt::AltModifier);
        // Alt+A then returns level 1 (ST) to ascending, and level 0 must keep its own direction.
        keyboard::press(Qt::Key_A, Qt::AltModifier);  // and back
        EXPECT_TRUE(sort.Sort1Opt(1)->isChecked());
        EXPECT_TRUE(sort.Sort2Opt(0)->isChecked()) << "the other level keeps its direction";
        keyboard::press(Qt::Key_Return);
    });
    window->commands().item(QStringLiteral("mnuFSort"))->trigger();
    // Return accepts the dialog as OK would, giving level 0's part first and level 1's part
    // second.
    EXPECT_EQ(window->rsTable()->sort(), QStringLiteral("ESTAB DESC,ST ASC"));
}

// A screen reader chooses the fields through the real accessibility bus: the list item's action
// on the first level, the list's selection on the second, then OK, and the rows are sorted so.
// Runs under tests/browser/run-on-a11y-bus (SortAccessibilityBus).
TEST_F(GridDialogsTest, SortFieldsChosenOnTheBus) {
    if (!onbus::available()) {
        GTEST_SKIP() << "runs under tests/browser/run-on-a11y-bus";
    }
    // Waits up to ten seconds for Qt to report an accessibility client before any bus call.
    ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000));
    frmGridView* window = openTable();
    ASSERT_NE(window, nullptr);
    ScriptedDialogs dialogs;
    dialogs.expectWindow([&](QDialog& box) {
        auto& sort = dynamic_cast<frmSort&>(box);
        ASSERT_TRUE(keyboard::showActive(sort));
        // Each script line is a verb, a role:name path and, for act, an action name; act runs the
        // list item's Toggle, while select makes the list select the item.
        const onbus::Outcome chosen =
            onbus::run({QStringLiteral("act|panel:Sort By/combo box:/list item:ST|Toggle"),
                        QStringLiteral("select|panel:Then By/combo box:/list item:ESTAB")});
        // The dialog is rejected first so the modal call in trigger returns before the test is
        // skipped.
        if (chosen.skipped) {
            sort.reject();
            GTEST_SKIP() << chosen.failure.toStdString();
        }
        EXPECT_TRUE(chosen.failure.isEmpty()) << chosen.failure.toStdString();
        EXPECT_EQ(sort.cboFlds(0)->currentText(), QStringLiteral("ST"));
        EXPECT_EQ(sort.cboFlds(1)->currentText(), QStringLiteral("ESTAB"));
        // The level's label shows the heading looked up for the chosen field.
        EXPECT_EQ(sort.lblFlds(0)->text(), lookups().gFieldHeadings.value(QStringLiteral("ST")));
        const onbus::Outcome ok = onbus::run({QStringLiteral("act|push button:OK|Press")});
        EXPECT_TRUE(ok.failure.isEmpty()) << ok.failure.toStdString();
        // The button's Press is a click played shortly after.
        if (!QTest::qWaitFor([&] { return !sort.isVisible(); })) {
            // Closes the dialog if the queued click never arrives, so the test can finish and
            // report the sort it got.
            sort.reject();
        }
    });
    window->commands().item(QStringLiteral("mnuFSort"))->trigger();
    EXPECT_EQ(window->rsTable()->sort(), QStringLiteral("ST ASC,ESTAB ASC"));
}

// Every control of the grid window's dialogs that a screen reader reaches on the real
// accessibility bus has a name. Runs under tests/browser/run-on-a11y-bus (SortAccessibilityBus).
TEST_F(GridDialogsTest, DialogsNameEveryControlOnTheBus) {
    if (!onbus::available()) {
        GTEST_SKIP() << "runs under tests/browser/run-on-a11y-bus";
    }
    ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000));
    frmGridView* window = openTable();
    ASSERT_NE(window, nullptr);
    // One dialog per item: Sort, Select Columns, Create Column and Print Preview.
    for (const char* item : {"mnuFSort", "mnuFSelectCol", "mnuFCCol", "mnuFilePrintPreview"}) {
        SCOPED_TRACE(item);
        ScriptedDialogs dialogs;
        dialogs.expectWindow([&](QDialog& box) {
            ASSERT_TRUE(keyboard::showActive(box));
            // The bus finds the dialog by its title, which the preview changes while it measures
            // the rows (slowly in a sanitized build): ask once it has settled.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return !box.windowTitle().contains(QLatin1String("(measuring")); }, 60000));
            const onbus::Outcome read =
                onbus::run({QStringLiteral("unnamed|dialog:") + box.windowTitle()});
            // Rejected before the checks, so the dialog closes even when an assertion below
            // returns from the callback.
            box.reject();
            if (read.skipped) {
                GTEST_SKIP() << read.failure.toStdString();
            }
            ASSERT_TRUE(read.failure.isEmpty()) << read.failure.toStdString();
            QStringList unnamed;
            for (const QJsonValue line : read.results[0].toArray()) {
                unnamed << line.toString();
            }
            EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(u'\n').toStdString();
        });
        window->commands().item(QLatin1String(item))->trigger();
    }
}

// Cancel, "Original Sort" and OK without a key leave the order as it was.
TEST_F(GridDialogsTest, SortWithoutAKeyChangesNothing) {
    frmGridView* window = openTable();
    ASSERT_NE(window, nullptr);
    db::Recordset& rs = *window->rsTable();
    // The first row's bookmark before the dialog is the witness that the order is unchanged.
    const db::Bookmark first = rs.bookmarkAt(0);
    for (const char* button : {"btnCancel", "btnOriginal", "btnOK"}) {
        ScriptedDialogs dialogs;
        dialogs.expectWindow([&](QDialog& box) {
            auto& sort = dynamic_cast<frmSort&>(box);
            // Cancel and Original Sort get a pending EMP key that must be thrown away; OK is
            // pressed with no key chosen at all.
            if (QLatin1String(button) != QLatin1String("btnOK")) {
                choose(sort.cboFlds(0), QStringLiteral("EMP"));
            }
            box.findChild<QPushButton*>(QLatin1String(button))->click();
        });
        window->commands().button(QStringLiteral("Sort"))->trigger();
        EXPECT_TRUE(rs.sort().isEmpty()) << button;
        EXPECT_EQ(rs.bookmarkAt(0), first) << button;
    }
}

// A computed column: its caption, format and formula, and its values in double precision
// (a sum above 2^24 keeps its last digit).
TEST_F(GridDialogsTest, CreateColumn) {
    frmGridView* window = openTwoRowTable();
    ASSERT_NE(window, nullptr);
    ui::DataGrid& grid = *window->TDBGGridView();
    const int columnsBefore = grid.columnCount();
    struct Case {
        const char* op;
        const char* multiplier;
        const char* decimals;
        QString caption;
        QString expectedCaption;
        QString format;
        QString formula;
        QStringList texts;
    };
    // Row values traced: 16777214 + 3 = 16,777,217 and 1000 + 0 = 1,000; 16777214 / 3 × 1000 =
    // 5,592,404,666.67, while 1000 / 0 shows "N". A blank caption becomes FIELD with columnsBefore
    // + 1, and ".01" decimals give the "#,##0.00" format.
    const Case cases[] = {
        {"Addition(+)",
         "1",
         "None",
         "Total",
         "Total Field",
         "#,##0",
         "PAYANN,+,EMP,1",
         {"16,777,217", "1,000"}},
        {"Divide(/)",
         "1000",
         ".01",
         "",
         "FIELD" + QString::number(columnsBefore + 1),
         "#,##0.00",
         "PAYANN,/,EMP,1000",
         {"5,592,404,666.67", "N"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        ScriptedDialogs dialogs;
        dialogs.expectWindow([&](QDialog& box) {
            auto& ccol = dynamic_cast<frmCCol&>(box);
            // The first field list holds the table's numeric fields, RCPTOT among them, not just
            // the ones chosen later.
            EXPECT_EQ(ccol.cboColName1()->findText(QStringLiteral("RCPTOT")) >= 0, true);
            choose(ccol.cboColName1(), QStringLiteral("PAYANN"));
            choose(ccol.cboOperator(), QLatin1String(c.op));
            choose(ccol.cboColName2(), QStringLiteral("EMP"));
            choose(ccol.cboMultiplier(), QLatin1String(c.multiplier));
            choose(ccol.cboDecimal(), QLatin1String(c.decimals));
            // Choosing the fields fills the second description box with text.
            EXPECT_FALSE(ccol.txtColDesc2()->text().isEmpty());
            ccol.txtColDesc()->setText(c.caption);
            ccol.cmdOK()->click();
        });
        window->commands().item(QStringLiteral("mnuFCCol"))->trigger();
        // A created column is appended, so it is always the last one.
        const ui::GridColumn& column = grid.column(grid.columnCount() - 1);
        EXPECT_EQ(column.caption(), c.expectedCaption);
        EXPECT_EQ(column.numberFormat(), c.format);
        ASSERT_TRUE(computedFormula(column).has_value());
        EXPECT_EQ(computedFormula(column)->text(), c.formula);
        QStringList texts;
        for (qint64 row = 0; row < 2; ++row) {
            texts << column.cellText(window->rsTable()->bookmarkAt(row));
        }
        EXPECT_EQ(texts, c.texts);
    }
    // One column per case, two in all.
    EXPECT_EQ(grid.columnCount(), columnsBefore + 2);
}

// A screen reader fills Create Column through the real accessibility bus: each of the five lists
// by an item's action or by the list's selection, then OK; the column is built from the choices.
// Runs under tests/browser/run-on-a11y-bus (SortAccessibilityBus).
TEST_F(GridDialogsTest, CreateColumnListsChosenOnTheBus) {
    if (!onbus::available()) {
        GTEST_SKIP() << "runs under tests/browser/run-on-a11y-bus";
    }
    ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000));
    frmGridView* window = openTwoRowTable();
    ASSERT_NE(window, nullptr);
    ui::DataGrid& grid = *window->TDBGGridView();
    ScriptedDialogs dialogs;
    dialogs.expectWindow([&](QDialog& box) {
        auto& ccol = dynamic_cast<frmCCol&>(box);
        ASSERT_TRUE(keyboard::showActive(ccol));
        struct Choice {
            QComboBox* list;
            QString item;
            bool byAction;  // else by the list's selection
        };
        // Before any choice the dialog starts on ESTAB and EMP, which the bus paths below rely on
        // because lists are named by their current entry.
        ASSERT_EQ(ccol.cboColName1()->currentText(), QStringLiteral("ESTAB"));
        ASSERT_EQ(ccol.cboColName2()->currentText(), QStringLiteral("EMP"));
        // In an order that leaves no two lists of one name.
        const Choice choices[] = {{ccol.cboColName2(), "PAYANN", true},
                                  {ccol.cboColName1(), "EMP", false},
                                  {ccol.cboOperator(), "Addition(+)", true},
                                  {ccol.cboMultiplier(), "10", false},
                                  {ccol.cboDecimal(), ".01", true}};
        for (const Choice& c : choices) {
            // A list is named on the bus by its current entry.
            const auto part = [](QString name) { return name.replace(u'/', QLatin1String("\\/")); };
            // Slashes in either name are escaped because '/' separates the parts of a bus path.
            const QString item = QStringLiteral("combo box:%1/list item:%2")
                                     .arg(part(c.list->currentText()), part(c.item));
            const onbus::Outcome chosen =
                onbus::run({c.byAction ? "act|" + item + "|Toggle" : "select|" + item});
            if (chosen.skipped) {
                ccol.reject();
                GTEST_SKIP() << chosen.failure.toStdString();
            }
            EXPECT_TRUE(chosen.failure.isEmpty()) << chosen.failure.toStdString();
            EXPECT_EQ(c.list->currentText(), c.item) << item.toStdString();
        }
        EXPECT_EQ(ccol.txtColDesc2()->text(),
                  GetFldDesc(QStringLiteral("VL0242A1"), QStringLiteral("PAYANN")));
        const onbus::Outcome ok = onbus::run({QStringLiteral("act|push button:OK|Press")});
        EXPECT_TRUE(ok.failure.isEmpty()) << ok.failure.toStdString();
        if (!QTest::qWaitFor([&] { return !ccol.isVisible(); })) {
            ccol.reject();
        }
    });
    // Read before trigger, because the dialog's callback runs inside trigger and adds the column
    // there.
    const int columnsBefore = grid.columnCount();
    window->commands().item(QStringLiteral("mnuFCCol"))->trigger();
    ASSERT_EQ(grid.columnCount(), columnsBefore + 1);
    const ui::GridColumn& column = grid.column(columnsBefore);
    ASSERT_TRUE(computedFormula(column).has_value());
    // Row 0 traced: (3 + 16777214) × 10 = 167,772,170, shown with the two decimals of ".01".
    EXPECT_EQ(computedFormula(column)->text(), QStringLiteral("EMP,+,PAYANN,10"));
    EXPECT_EQ(column.numberFormat(), QStringLiteral("#,##0.00"));
    EXPECT_EQ(column.cellText(window->rsTable()->bookmarkAt(0)), QStringLiteral("167,772,170.00"));
}

// The dialog's rules on their own: captions, decimals, a recordset without numeric fields.
TEST_F(GridDialogsTest, CreateColumnRules) {
    // A blank caption becomes FIELD plus the number passed; a caption that already ends in "field"
    // in any letter case is kept, and any other caption gets " Field" appended.
    EXPECT_EQ(ComputedCaption(QString(), 12), QStringLiteral("FIELD12"));
    EXPECT_EQ(ComputedCaption(QStringLiteral("ratio field"), 12), QStringLiteral("ratio field"));
    EXPECT_EQ(ComputedCaption(QStringLiteral("Ratio"), 12), QStringLiteral("Ratio Field"));
    EXPECT_EQ(DecimalsOf(QStringLiteral("None")), QString());
    // Each decimal place of the choice becomes a 0 place in the format; None gives no decimal
    // part.
    EXPECT_EQ(DecimalsOf(QStringLiteral(".001")), QStringLiteral(".000"));

    frmGridView* window = openTable();
    ASSERT_NE(window, nullptr);
    // GEO_ID and ST are text fields, so the recordset offers no numeric field to compute with.
    db::Recordset texts;
    texts.open(QStringLiteral("select GEO_ID, ST from VL0242A1"), window->cnTable(),
               db::CursorType::Static);
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(ui::Answer::OK);
    // Built directly rather than from the menu, so setRsGrid's refusal and message can be checked
    // on their own.
    frmCCol ccol;
    EXPECT_FALSE(ccol.setRsGrid(texts));
    EXPECT_EQ(dialogs.last().text,
              QStringLiteral("You cannot create any new fields.\nThis database doesn't contain "
                             "any numeric fields."));
}

// A Descriptive Name of thousands of characters (it left the grid no room for its rows) is
// refused with a message and the dialog stays; the longest name it takes is kept whole.
TEST_F(GridDialogsTest, CreateColumnCapsTheDescriptiveName) {
    frmGridView* window = openTable();
    ASSERT_NE(window, nullptr);
    ui::DataGrid& grid = *window->TDBGGridView();
    const int columnsBefore = grid.columnCount();
    // kMaxColumnDescription characters, the longest name that must be kept whole; the refusal
    // message below states it as 255.
    const QString longest(kMaxColumnDescription, QLatin1Char('d'));
    ScriptedDialogs dialogs;
    dialogs.expectWindow([&](QDialog& box) {
        auto& ccol = dynamic_cast<frmCCol&>(box);
        // The first OK is refused: the dialog stays marked cancelled and no column is added.
        ccol.txtColDesc()->setText(QString(32000, QLatin1Char('d')));
        QTest::mouseClick(ccol.cmdOK(), Qt::LeftButton);
        EXPECT_TRUE(ccol.Cancelled());
        EXPECT_EQ(grid.columnCount(), columnsBefore);
        ccol.txtColDesc()->setText(longest);
        QTest::mouseClick(ccol.cmdOK(), Qt::LeftButton);
        EXPECT_FALSE(ccol.Cancelled());
    });
    // Queued after the dialog's callback so that it answers the refusal message raised from inside
    // the dialog, which is why it is the second shown entry.
    dialogs.expectMsgBox(ui::Answer::OK);
    window->commands().item(QStringLiteral("mnuFCCol"))->trigger();
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[1].text,
              QStringLiteral("The Descriptive Name is 32,000 characters long; it can be at most "
                             "255. Please shorten it."));
    ASSERT_EQ(grid.columnCount(), columnsBefore + 1);
    // The kept name still gets the " Field" suffix, since it does not end in "field".
    EXPECT_EQ(grid.column(columnsBefore).caption(), longest + QStringLiteral(" Field"));
}

// The column chooser: moves, locks, Sel/UnSel, and its two result lists after OK or Cancel.
TEST_F(GridDialogsTest, ColumnChooser) {
    start();
    frmSelCol chooser;
    const QStringList captions{"Row #", "Area", "Industry", "Firms", "Sales"};
    // Resets all three lists and refills them with only Firms unticked and row 0 current, so each
    // pass starts from the same state.
    const auto fill = [&] {
        chooser.lstColList()->clear();
        chooser.lsttmp()->clear();
        chooser.lstLocked()->clear();
        for (const QString& caption : captions) {
            auto* entry = new QListWidgetItem(caption, chooser.lstColList());
            entry->setCheckState(caption == "Firms" ? Qt::Unchecked : Qt::Checked);
        }
        chooser.lstColList()->setCurrentRow(0);
    };
    const auto texts = [](const QListWidget* list) {
        QStringList all;
        for (int i = 0; i < list->count(); ++i) {
            all << list->item(i)->text();
        }
        return all;
    };
    fill();
    // Up on the first entry does nothing; Last then moves Row # to the end, and it stays current.
    chooser.MoveCol(frmSelCol::Move::Up);  // the first stays first
    chooser.MoveCol(frmSelCol::Move::Last);
    EXPECT_EQ(texts(chooser.lstColList()),
              (QStringList{"Area", "Industry", "Firms", "Sales", "Row #"}));
    chooser.MoveCol(frmSelCol::Move::Down);  // the last stays last
    // Locking moves the entry to the front with " (Locked)" appended, so after Sales moves, row 3
    // holds Firms.
    chooser.lstColList()->setCurrentRow(3);  // Sales
    chooser.cmdLockCol_Click();
    chooser.lstColList()->setCurrentRow(3);  // Firms, unticked
    chooser.cmdLockCol_Click();
    EXPECT_EQ(texts(chooser.lstColList()),
              (QStringList{"Firms (Locked)", "Sales (Locked)", "Area", "Industry", "Row #"}));
    // A locked entry keeps its unticked state.
    EXPECT_EQ(chooser.lstColList()->item(0)->checkState(), Qt::Unchecked);
    chooser.lstColList()->setCurrentRow(1);
    // Unlocking drops the suffix without moving the entry; locking it again puts Sales back at the
    // front.
    chooser.cmdLockCol_Click();  // unlocked where it stands
    EXPECT_EQ(chooser.lstColList()->item(1)->text(), QStringLiteral("Sales"));
    chooser.lstColList()->setCurrentRow(1);
    chooser.cmdLockCol_Click();

    // Cleared first so that the check below proves OK itself sets the flag.
    folders().gColSelPending = false;
    chooser.cmdOK()->click();
    EXPECT_FALSE(chooser.Cancelled());
    EXPECT_TRUE(folders().gColSelPending);
    // lsttmp keeps only the ticked entries in list order, so the unticked Firms drops out;
    // lstLocked lists the locked entries.
    EXPECT_EQ(texts(chooser.lsttmp()),
              (QStringList{"Sales (Locked)", "Area", "Industry", "Row #"}));
    EXPECT_EQ(texts(chooser.lstLocked()), (QStringList{"Sales (Locked)", "Firms (Locked)"}));
    EXPECT_EQ(chooser.lstfulltmp()->count(), 0);

    fill();
    // Refilling does not reset Select's toggle: this first press unticks every entry, which makes
    // the OK result empty.
    chooser.cmdSelect_Click();  // first click unticks every entry
    chooser.cmdOK()->click();
    EXPECT_TRUE(texts(chooser.lsttmp()).isEmpty());
    EXPECT_TRUE(folders().gColSelPending);
    fill();
    chooser.cmdSelect_Click();  // then ticks them all
    chooser.MoveCol(frmSelCol::Move::Down);
    // Cancel clears the pending flag and fills no result list.
    chooser.cmdCancel()->click();
    EXPECT_TRUE(chooser.Cancelled());
    EXPECT_FALSE(folders().gColSelPending);
    EXPECT_TRUE(texts(chooser.lsttmp()).isEmpty());

    // The move button's zones for its designed height of 1275 twips.
    using M = frmSelCol::Move;
    // A height of 1275 split into four bands of about 318.75; the positions 319 and 958 fall
    // between bands and give no move.
    const std::pair<int, std::optional<M>> zones[] = {
        {0, M::First},  {318, M::First}, {319, std::nullopt}, {320, M::Up},  {638, M::Up},
        {639, M::Down}, {957, M::Down},  {958, std::nullopt}, {959, M::Last}};
    for (const auto& [y, move] : zones) {
        EXPECT_EQ(frmSelCol::MoveZone(y, 1275), move) << y;
    }
}

// The column chooser's moves without a mouse: Tab reaches a button for each of them, and Space
// on it moves the list's current entry.
TEST_F(GridDialogsTest, ColumnChooserMovesByKeyboard) {
    start();
    frmSelCol chooser;
    for (const char* caption : {"Row #", "Area", "Industry"}) {
        new QListWidgetItem(QLatin1String(caption), chooser.lstColList());
    }
    ASSERT_TRUE(keyboard::showActive(chooser));
    ASSERT_TRUE(keyboard::tabTo(chooser.lstColList()));
    // From Row # to Area, which is then the entry every step moves; the current entry follows the
    // moved entry.
    keyboard::press(Qt::Key_Down);  // Area
    const auto texts = [&] {
        QStringList all;
        for (int i = 0; i < chooser.lstColList()->count(); ++i) {
            all << chooser.lstColList()->item(i)->text();
        }
        return all;
    };
    struct Step {
        const char* button;
        QStringList order;
    };
    const Step steps[] = {
        {"cmdMoveLast", {"Row #", "Industry", "Area"}},
        {"cmdMoveFirst", {"Area", "Row #", "Industry"}},
        {"cmdMoveDown", {"Row #", "Area", "Industry"}},
        {"cmdMoveUp", {"Area", "Row #", "Industry"}},
    };
    for (const Step& step : steps) {
        auto* button = chooser.findChild<QPushButton*>(QLatin1String(step.button));
        ASSERT_NE(button, nullptr) << step.button;
        // Each move button needs an accessible name for a screen reader as well as a place in the
        // Tab order.
        EXPECT_FALSE(button->accessibleName().isEmpty()) << step.button;
        ASSERT_TRUE(keyboard::tabTo(button)) << step.button;
        keyboard::press(Qt::Key_Space);
        EXPECT_EQ(texts(), step.order) << step.button;
    }
    // The chooser was shown by showActive, so it is rejected to close it before it is destroyed.
    chooser.reject();
}
