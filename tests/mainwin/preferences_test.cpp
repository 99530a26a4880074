/*
 * Checks the preferences dialog against the flags it stores and the display settings the program
 * holds while it runs. The fixture points the settings store at a fresh temporary folder before
 * each test. Each test then seeds stored texts with store(), drives frmPreferences by mouse,
 * keyboard or accessibility actions, and compares both displayPrefs() and the joined stored()
 * string. Later tests check that a chosen font reaches open grid windows through ApplyFormFont
 * without being saved, and that every dialog button has its own help topic.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "core/DisplayPrefs.h"
#include "core/FormFont.h"
#include "core/Help.h"
#include "core/Settings.h"
#include "mainwin/WindowSettings.h"
#include "mainwin/frmMain.h"
#include "mainwin/frmPreferences.h"
#include "platform/help/HelpFile.h"
#include "platform/registry/Settings.h"
#include "platform/ui/grid/DataGrid.h"
#include "platform/ui/grid/GridView.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedDialogs.h"

namespace {

// The order here fixes the order of stored(), so "1,0,1,0,0,0,1" reads as Format=1, ShowRow=0,
// ToolTips=1, MergeCol=0, GreenLine=0, GridLine=0, Layout=1.
const char* const kKeys[] = {"Format",    "ShowRow",  "ToolTips", "MergeCol",
                             "GreenLine", "GridLine", "Layout"};

class PreferencesTest : public ::testing::Test {
  protected:
    // Each test gets its own empty folder, so no value written by an earlier test shows up as
    // anything but "-".
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        registry::setConfigFolder(m_dir.path());
    }

    // Writes through the same application-level save the program uses, under the "Prefs" section
    // that stored() reads back.
    static void store(const char* key, const char* value) {
        saveAppSetting(QStringLiteral("Prefs"), QString::fromLatin1(key),
                       QString::fromLatin1(value));
    }
    // The seven stored texts in dialog order; "-" for a key never written.
    static QString stored() {
        QStringList values;
        for (const char* key : kKeys) {
            // The "-" default tells a key that was never written apart from one stored as "0".
            const QString v = registry::getSetting(kAppTitle, QStringLiteral("Prefs"),
                                                   QString::fromLatin1(key), QStringLiteral("-"));
            values << v;
        }
        return values.join(QLatin1Char(','));
    }

    // The folder lives only as long as the fixture, so what one test writes is gone before the
    // next.
    QTemporaryDir m_dir;
};

}  // namespace

// With nothing stored, Format, ToolTips and Layout default to ticked and the rest to clear.
TEST_F(PreferencesTest, EmptySettingsGiveDefaultsAndOkStoresThem) {
    frmPreferences dialog;
    dialog.show();
    // Cancelled is already true while the dialog is open, so only OK can clear it.
    EXPECT_TRUE(displayPrefs().Cancelled);
    EXPECT_TRUE(dialog.chkFormat()->isChecked());
    EXPECT_FALSE(dialog.chkShowRow()->isChecked());
    EXPECT_TRUE(dialog.chkLayout()->isChecked());
    EXPECT_EQ(
        dialog.chkFormat()->toolTip(),
        QStringLiteral("The format flag can only be changed when the grid screens are closed"));
    // Showing the dialog writes nothing; only OK does.
    EXPECT_EQ(stored(), QStringLiteral("-,-,-,-,-,-,-"));
    QTest::mouseClick(dialog.cmdOK(), Qt::LeftButton);
    EXPECT_EQ(stored(), QStringLiteral("1,0,1,0,0,0,1"));
    EXPECT_FALSE(displayPrefs().Cancelled);
    EXPECT_FALSE(dialog.isVisible());
}

// A stored MergeCol of 1 ticks the grid-lines box even though GridLine was stored as 0, and the
// live flag follows until Cancel puts it back.
TEST_F(PreferencesTest, MergeTicksGridLinesOkKeepsItCancelDoesNot) {
    store("MergeCol", "1");
    store("GridLine", "0");
    {
        frmPreferences dialog;
        dialog.show();
        EXPECT_TRUE(dialog.chkMergeCol()->isChecked());
        EXPECT_TRUE(dialog.chkGridline()->isChecked());
        EXPECT_EQ(displayPrefs().GridLineFlag, 1);
        dialog.close();  // the close box acts as Cancel
    }
    // After Cancel the live flag is back to the stored 0, and the store still holds only the two
    // seeded values.
    EXPECT_EQ(displayPrefs().GridLineFlag, 0);
    EXPECT_TRUE(displayPrefs().Cancelled);
    EXPECT_EQ(stored(), QStringLiteral("-,-,-,1,-,0,-"));

    frmPreferences dialog;
    dialog.show();
    // Clearing the merge box ticks the grid-lines box as well.
    QTest::mouseClick(dialog.chkMergeCol(), Qt::LeftButton);
    EXPECT_FALSE(dialog.chkMergeCol()->isChecked());
    EXPECT_TRUE(dialog.chkGridline()->isChecked());
    QTest::mouseClick(dialog.cmdOK(), Qt::LeftButton);
    // OK writes all seven keys, GridLine now as 1 because clearing the merge box ticked it.
    EXPECT_EQ(stored(), QStringLiteral("1,0,1,0,0,1,1"));

    // What OK stored is what the next start reads.
    DisplayPrefs reread;
    // Preset to 0 so that an equal result proves load() read GridLine=1 from the store.
    reread.GridLineFlag = 0;
    reread.load();
    // Cancelled is copied across, so the comparison covers only the flags that load() reads.
    reread.Cancelled = displayPrefs().Cancelled;
    EXPECT_EQ(reread, displayPrefs());
}

// A box ticked without the mouse counts as well: Space on the focused box, the toggle action of
// assistive technology. Ticking the merge box so also ticks the grid lines.
TEST_F(PreferencesTest, BoxesChangedByKeyboardOrAssistiveTechnologyReachTheStoredFlags) {
    frmPreferences dialog;
    dialog.show();
    // The window must be active, or the focus and the Space key press never reach the box.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // Space toggles only the box that holds focus, so focus is set first.
    const auto press = [](QCheckBox* box) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Space);
    };
    const auto toggle = [](QCheckBox* box) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
        // A failed ASSERT here returns from the lambda only; the test goes on and fails at the
        // checks below.
        ASSERT_NE(accessible, nullptr);
        ASSERT_NE(accessible->actionInterface(), nullptr);
        accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    };
    press(dialog.chkShowRow());
    toggle(dialog.chkGreenline());
    toggle(dialog.chkMergeCol());
    for (QCheckBox* box :
         {dialog.chkShowRow(), dialog.chkGreenline(), dialog.chkMergeCol(), dialog.chkGridline()}) {
        EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
    }
    QTest::mouseClick(dialog.cmdOK(), Qt::LeftButton);
    // ShowRow, GreenLine and MergeCol are now 1, with GridLine 1 through the merge box.
    EXPECT_EQ(stored(), QStringLiteral("1,1,1,1,1,1,1"));

    // And back by keyboard: the flags follow the boxes off again.
    frmPreferences again;
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&again));
    press(again.chkShowRow());
    press(again.chkGreenline());
    toggle(again.chkMergeCol());
    QTest::mouseClick(again.cmdOK(), Qt::LeftButton);
    // The grid-lines flag stays 1, since clearing the merge box ticks it again.
    EXPECT_EQ(stored(), QStringLiteral("1,0,1,0,0,1,1"));
}

TEST_F(PreferencesTest, CancelDropsEveryChange) {
    store("ShowRow", "1");
    frmPreferences dialog;
    dialog.show();
    // Taken after show(), so the snapshot holds ShowRow 1 from the store and Cancelled true.
    const DisplayPrefs before = displayPrefs();
    for (QCheckBox* box : {dialog.chkShowRow(), dialog.chkToolTips(), dialog.chkGreenline()}) {
        QTest::mouseClick(box, Qt::LeftButton);
    }
    // The live flag follows the box at once: the stored 1 became 0 before any OK.
    EXPECT_EQ(displayPrefs().ShowRowFlag, 0);
    QTest::mouseClick(dialog.cmdCancel(), Qt::LeftButton);
    EXPECT_EQ(displayPrefs(), before);
    EXPECT_TRUE(displayPrefs().Cancelled);
    // Cancel writes nothing, so only the seeded ShowRow value is in the store.
    EXPECT_EQ(stored(), QStringLiteral("-,1,-,-,-,-,-"));
}

// "x", "7" and "" are not flags and give the defaults; " 1 " still reads as 1.
TEST_F(PreferencesTest, StoredValuesThatAreNoFlagsGiveDefaults) {
    store("Format", "x");
    store("ShowRow", " 1 ");
    store("ToolTips", "7");
    store("Layout", "");
    DisplayPrefs prefs;
    // Preset to 0 so that reading 1 proves load() wrote the defaults. ShowRow defaults to 0, so
    // its 1 can only come from " 1 ".
    prefs.FormatFlag = prefs.ToolTipsFlag = prefs.LayoutFlag = 0;
    prefs.load();
    EXPECT_EQ(prefs.FormatFlag, 1);
    EXPECT_EQ(prefs.ShowRowFlag, 1);
    EXPECT_EQ(prefs.ToolTipsFlag, 1);
    EXPECT_EQ(prefs.LayoutFlag, 1);
}

TEST_F(PreferencesTest, StartUpLoadsThePreferences) {
    store("GreenLine", "1");
    frmMain main;
    // LoadWindowSettings also loads the display preferences, as a program start does.
    LoadWindowSettings(main);
    EXPECT_EQ(displayPrefs().GreenLineFlag, 1);
}

TEST_F(PreferencesTest, ChosenFontReachesGridWindowsAtOnceAndIsNotStored) {
    frmMain main;
    LoadWindowSettings(main);
    // A window tagged "grid" holding a grid view and a combo box, and one tagged "Notes" holding a
    // label: only the first should take the font.
    auto* grid = new QWidget;
    grid->setProperty("Tag", QStringLiteral("grid"));
    auto* table = new QTableView(grid);
    table->setObjectName(QStringLiteral("TDBGGridView"));
    auto* category = new QComboBox(grid);
    category->setObjectName(QStringLiteral("cboCategory"));
    auto* notes = new QWidget;
    notes->setProperty("Tag", QStringLiteral("Notes"));
    auto* noteText = new QLabel(QStringLiteral("n"), notes);
    noteText->setObjectName(QStringLiteral("lblNote"));
    main.showChildWindow(grid);
    main.showChildWindow(notes);

    frmPreferences dialog;
    dialog.show();
    {
        ScriptedDialogs dialogs;
        // With the font dialog cancelled, the main window's font keeps its default family.
        dialogs.expectCancel();
        QTest::mouseClick(dialog.cmdFont(), Qt::LeftButton);
        EXPECT_EQ(main.GlobalFont().family(), QStringLiteral("MS Sans Serif"));
    }
    ScriptedDialogs dialogs;
    dialogs.expectFont({QStringLiteral("Courier New"), 14, true, false, true, false});
    QTest::mouseClick(dialog.cmdFont(), Qt::LeftButton);
    EXPECT_TRUE(dialogs.last().font.effects);
    QTest::mouseClick(dialog.cmdCancel(), Qt::LeftButton);  // does not undo the font

    EXPECT_EQ(main.GlobalFont().family(), QStringLiteral("Courier New"));
    EXPECT_TRUE(main.GlobalFont().bold());
    EXPECT_FALSE(main.GlobalFont().underline());
    // The font reaches the open grid window at once, heading included; the Notes window's label
    // keeps its own font.
    EXPECT_EQ(table->font().family(), QStringLiteral("Courier New"));
    EXPECT_TRUE(table->font().bold());
    EXPECT_EQ(table->horizontalHeader()->font().pointSizeF(), 14.0);
    EXPECT_EQ(category->font().pointSizeF(), 14.0);
    EXPECT_NE(noteText->font().family(), QStringLiteral("Courier New"));
    // GridFont still holds the default name, so the chosen font was not written to the settings.
    EXPECT_EQ(main.GridFont(), QStringLiteral("MS Sans Serif"));
}

// The tag is compared case-insensitively, so "GRID" and "grid" both count; "" and "Notes" do not.
TEST(ApplyFormFont, ControlsTakeNameAndSizeGridHeadingOnlyWhenTagged) {
    const QFont font(QStringLiteral("Courier New"), 15);
    for (const char* tag : {"GRID", "grid", "", "Notes"}) {
        QWidget window;
        window.setProperty("Tag", QString::fromLatin1(tag));
        auto* label = new QLabel(QStringLiteral("x"), &window);
        label->setObjectName(QStringLiteral("lblHeader"));
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        auto* grid = new QTableView(&window);
        grid->setObjectName(QStringLiteral("TDBGCompare"));
        // The heading starts at 9 points, so a size of 15 can only come from ApplyFormFont.
        grid->horizontalHeader()->setFont(QFont(QStringLiteral("Arial"), 9));
        ApplyFormFont(&window, font);
        EXPECT_EQ(label->font().family(), QStringLiteral("Courier New")) << tag;
        EXPECT_EQ(label->font().pointSizeF(), 15.0) << tag;
        EXPECT_TRUE(label->font().bold()) << tag;  // only name and size change
        // True for "GRID" and "grid", false for "" and "Notes", matching which windows get a new
        // heading size.
        const bool tagged = QString::fromLatin1(tag).toUpper() == QLatin1String("GRID");
        EXPECT_EQ(grid->horizontalHeader()->font().pointSizeF() == 15.0, tagged) << tag;
    }
}

// The grid control takes the form font through its own setter: its cells, and rows tall enough
// for the larger font, not only its headings.
TEST_F(PreferencesTest, FormFontReachesTheGridControlsHeadingsCellsAndRowHeight) {
    QWidget window;
    window.setProperty("Tag", QStringLiteral("Grid"));
    auto* grid = new ui::DataGrid(&window);
    grid->setObjectName(QStringLiteral("TDBGGridView"));
    // The tag "Grid" differs in case from the earlier tests and still counts as a grid window.
    ApplyFormFont(&window, QFont(QStringLiteral("Courier New"), 24));
    EXPECT_EQ(grid->headingFont().family(), QStringLiteral("Courier New"));
    EXPECT_EQ(grid->headingFont().pointSizeF(), 24.0);
    EXPECT_EQ(grid->gridFont().pointSizeF(), 24.0);
    // Rows must be at least one line of the new 24-point font high, or the cells would be clipped.
    EXPECT_GE(grid->view().rowHeight(), QFontMetrics(grid->gridFont()).height());
}

// F1 on any control of the dialog has a topic in the help file the build writes.
TEST_F(PreferencesTest, EveryControlHasAHelpTopic) {
    frmPreferences dialog;
    // The path comes from the build directory, so the test reads the help file this build wrote.
    const QString helpFile = QStringLiteral(TARVO02_BUILD_DIR "/Help/Tarvo97.hlp");
    const QList<QAbstractButton*> controls = dialog.findChildren<QAbstractButton*>();
    // The eleven buttons include the check boxes and the OK, Cancel and Font buttons.
    ASSERT_EQ(controls.size(), 11);
    QSet<long> ids;
    for (const QAbstractButton* control : controls) {
        const long id = WhatsThisHelpID(control);
        EXPECT_TRUE(help::readTopic(helpFile, id).found) << control->objectName().toStdString();
        ids.insert(id);
    }
    // Equal sizes mean no two controls share a help topic.
    EXPECT_EQ(ids.size(), controls.size()) << "each control its own topic";
}
