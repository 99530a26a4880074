/*
 * Tests the field chooser frmFldItems over the sample dictionary for its DATA and OTHER kinds. It
 * lists fields, narrows them by a name prefix typed into the keyword box, enables Ok only once a
 * listed row is picked, and on Ok writes the chosen name and label into the shared finder
 * criteria. SetUp empties those criteria before each test. ScriptedDialogs drives the modal Choose
 * path: its expectWindow callback acts on the dialog while it is shown. The helpers act as a user
 * would, moving the grid's row and then firing the click handler the dialog reacts to.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/FinderCriteria.h"
#include "finder/frmFldItems.h"
#include "platform/ui/grid/DataGrid.h"
#include "support/Paste.h"
#include "support/ScriptedDialogs.h"
#include "trees/TreeHarness.h"

using namespace treetest;

namespace {

// Fixture that resets the global finderCriteria, so values written by one test do not carry into
// the next.
class FldItems : public SampleDictionary {
  protected:
    void SetUp() override {
        SampleDictionary::SetUp();
        finderCriteria() = FinderCriteria{};
    }
    // The row is made current before the click handler runs, so the handler reads that row, as a
    // real click would.
    static void pickRow(frmFldItems& dialog, qint64 row) {
        dialog.TDBgrdFldItems()->setCurrentRow(row);
        dialog.TDBgrdFldItems_Click();
    }
    // Picks every row in turn and collects its pendingName, so the last row is left picked. An
    // empty grid yields an empty list.
    static QStringList names(frmFldItems& dialog) {
        QStringList list;
        for (qint64 r = 0; r < dialog.TDBgrdFldItems()->rowCount(); ++r) {
            pickRow(dialog, r);
            list << dialog.pendingName();
        }
        return list;
    }
    // Types the keyword and runs Go's handler. The resulting count shows in lblFldItems.
    static void search(frmFldItems& dialog, const QString& keyword) {
        dialog.txtKeyWords()->setText(keyword);
        dialog.cmdGo_Click();
    }
};

// Resetting the criteria inside the loop matters: the DATA case fills DataItem, and the OTHER case
// then checks that DataItem is empty.
TEST_F(FldItems, BothUsesListTheirFieldsAndHandOverTheirOwnCriteria) {
    struct Case {
        QString opType;
        QString caption;
        QString keyword;
        QString name, label;
    };
    const Case cases[] = {
        {"DATA", "Select Data Items", "PAYAN", "PAYANN", "Annual payroll ($1,000)"},
        {"OTHER", "Select Other Dimension", "cont", "CONTYPE", "Type of construction code"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opType.toStdString());
        finderCriteria() = FinderCriteria{};
        ScriptedDialogs dialogs;
        // The callback runs while Choose shows the dialog modally. Ok and Reset start disabled,
        // Reset turns on after a keyword search, and Ok turns on only after a row is picked.
        dialogs.expectWindow([&c](QDialog& window) {
            auto& chooser = dynamic_cast<frmFldItems&>(window);
            EXPECT_EQ(chooser.windowTitle(), c.caption);
            EXPECT_FALSE(chooser.cmdOk()->isEnabled());
            EXPECT_FALSE(chooser.cmdReset()->isEnabled());
            search(chooser, c.keyword);
            EXPECT_TRUE(chooser.cmdReset()->isEnabled());
            pickRow(chooser, 0);
            ASSERT_TRUE(chooser.cmdOk()->isEnabled());
            chooser.cmdOk_Click();
        });
        EXPECT_TRUE(frmFldItems::Choose(c.opType));
        const FinderCriteria& f = finderCriteria();
        // Each kind fills only its own pair of fields. DATA writes DataItem and DataItemLabel,
        // OTHER writes dataType and DataTypeLabel, and the other pair stays empty.
        if (c.opType == u"DATA") {
            EXPECT_EQ(f.DataItem, c.name);
            EXPECT_EQ(f.DataItemLabel, c.label);
            EXPECT_TRUE(f.dataType.isEmpty());
        } else {
            EXPECT_EQ(f.dataType, c.name);
            EXPECT_EQ(f.DataTypeLabel, c.label);
            EXPECT_TRUE(f.DataItem.isEmpty());
        }
    }
}

// Form_Activate is called by hand before the grid is read, since the first count check expects the
// full list to be loaded.
TEST_F(FldItems, ListsNarrowByFieldNamePrefix) {
    frmFldItems data("DATA");
    data.Form_Activate();
    const qint64 all = data.TDBgrdFldItems()->rowCount();
    EXPECT_GT(all, 5);
    EXPECT_EQ(data.lblFldItems()->text(), QStringLiteral("Records Found: %1").arg(all));
    search(data, "FIRMS");
    EXPECT_EQ(data.lblFldItems()->text(), "Records Found: 2");
    search(data, " FIRMS");  // the blank is part of the prefix
    EXPECT_EQ(data.lblFldItems()->text(), "Records Found: 0");
    // A keyword made of quotes is matched literally as a prefix, so it finds no field rather than
    // every field.
    search(data, "x' or 'a'='a");
    EXPECT_EQ(data.lblFldItems()->text(), "Records Found: 0");

    // A second dialog of the OTHER kind is opened alongside, so the same prefix can be compared
    // across both lists.
    frmFldItems other("OTHER");
    other.Form_Activate();
    search(data, "ESTAB");
    EXPECT_TRUE(names(data).contains("ESTAB"));
    search(other, "ESTAB");  // a data item, not another dimension
    EXPECT_FALSE(names(other).contains("ESTAB"));
    search(other, "GEO");  // geography fields are no dimension to choose
    EXPECT_EQ(other.lblFldItems()->text(), "Records Found: 0");
}

// Whatever a user pastes is searched for as text, never read as part of the statement: the
// count is the engine's own for the prefix bound as a value, and no error is shown.
TEST_F(FldItems, PastedKeywordsAreSearchedAsText) {
    // byButton decides whether pasteAndSearch gets the Go button or null. found is the count the
    // independent dictionary query must return.
    struct Case {
        QString keyword;
        bool byButton;
        qint64 found;
    };
    // The cases are an embedded NUL, a trailing newline, a quote pattern and an over-long keyword,
    // and each should find nothing. Only the plain FIRMS finds rows.
    const Case cases[] = {
        {QString::fromUtf16(u"FIRMS\0", 6), false, 0},
        {"FIRMS", true, 2},
        {"x' or 'a'='a", false, 0},
        {QStringLiteral("FIRMS\n"), true, 0},
        {"FIRMS'" + QString(40000, u'%'), false, 0},  // longer than the box takes
    };
    frmFldItems dialog("DATA");
    dialog.Form_Activate();
    ScriptedDialogs dialogs;  // an error box fails the test
    for (const Case& c : cases) {
        QLineEdit& box = *dialog.txtKeyWords();
        pasteAndSearch(box, c.keyword, c.byButton ? dialog.cmdGo() : nullptr);
        // What the box holds after pasting is compared, not the case's keyword, because the line
        // edit may cut the text to its maxLength.
        const QString keyword = box.text();
        SCOPED_TRACE(keyword.left(20).toStdString());
        ASSERT_EQ(keyword, c.keyword.left(box.maxLength()));
        // The expected count is recomputed by binding the box text plus % to the DD_FIELD file,
        // limited to FLDTYPE 'D'. The dialog's label must agree with that count.
        EXPECT_EQ(dictfixture::boundCount(
                      s_auxil->file("DD_FIELD.mdb"),
                      "select count(*) from DD_FIELD where FLDNAME like ? and FLDTYPE = 'D'",
                      keyword + u'%'),
                  c.found);
        EXPECT_EQ(dialog.lblFldItems()->text(), QStringLiteral("Records Found: %1").arg(c.found));
    }
}

// Checks the Ok and Reset enable rules by hand, then checks that Cancel in the modal Choose leaves
// the criteria untouched.
TEST_F(FldItems, OkNeedsAListedFieldAndResetStartsOver) {
    frmFldItems dialog("DATA");
    dialog.Form_Activate();
    search(dialog, "   ");
    EXPECT_FALSE(dialog.cmdReset()->isEnabled()) << "blanks do nothing";
    pickRow(dialog, 1);
    EXPECT_TRUE(dialog.cmdOk()->isEnabled());
    search(dialog, "nothing");
    // The grid is clicked again after the empty search, so the pick made earlier has to be dropped
    // for Ok to turn off.
    dialog.TDBgrdFldItems_Click();
    EXPECT_FALSE(dialog.cmdOk()->isEnabled()) << "an empty list has nothing to hand over";
    // Calling the handler of a disabled Ok must not accept the dialog.
    dialog.cmdOk_Click();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    dialog.cmdReset_Click();
    EXPECT_TRUE(dialog.txtKeyWords()->text().isEmpty());
    EXPECT_FALSE(dialog.cmdOk()->isEnabled());
    EXPECT_FALSE(dialog.cmdReset()->isEnabled());

    ScriptedDialogs dialogs;
    dialogs.expectWindow([](QDialog& window) {
        auto& chooser = dynamic_cast<frmFldItems&>(window);
        pickRow(chooser, 0);
        chooser.cmdCancel_Click();
    });
    // A prior DataItem is set so the test can show that Cancel keeps it and that Choose returns
    // false.
    finderCriteria().DataItem = QStringLiteral("EMP");
    EXPECT_FALSE(frmFldItems::Choose("DATA"));
    EXPECT_EQ(finderCriteria().DataItem, "EMP");
}

}  // namespace
