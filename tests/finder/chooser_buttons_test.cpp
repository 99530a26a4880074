/*
 * Tests the finder window's "Change" buttons. Each test starts the sample disc, loads the finder,
 * queues a script for the dialog the button opens, clicks the button, and then checks the criteria
 * pane's labels and the shared criteria returned by finderCriteria(). ScriptedDialogs runs the
 * queued lambda on the dialog once it opens, so the lambda plays the user's clicks in the order
 * the dialog needs them.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "finder/CriteriaPane.h"
#include "finder/frmDataSet02.h"
#include "finder/frmFldItems.h"
#include "finder/frmGeographySearch.h"
#include "finder/frmIndProd.h"
#include "platform/ui/grid/DataGrid.h"
#include "platform/ui/tree/OnDemandTree.h"
#include "support/QStringPrinter.h"
#include "support/SampleDisc.h"
#include "support/ScriptedDialogs.h"

// The finder's chooser buttons open the program's own dialogs; what the user confirms there
// is what the finder then shows and searches for.

namespace {

// window is initialized before criteria, which reads from it. The destructor deletes the loaded
// instance so the next test loads the window afresh.
struct Finder {
    frmDataSet02& window = frmDataSet02::load();
    CriteriaPane& criteria = window.criteriaPane();
    ~Finder() { delete frmDataSet02::instance(); }
    // Clicks one of the "Change" buttons ("sscmdGeo" ...).
    void change(const char* button) {
        // Looks the button up by object name under the pane; the ASSERT returns from change on
        // failure, so a missing button is never clicked.
        auto* found = criteria.findChild<QPushButton*>(QLatin1String(button));
        ASSERT_NE(found, nullptr) << button;
        found->click();
    }
};

}  // namespace

TEST(ChooserButtons, GeographyCancelKeepsTheCriteriaOkNarrowsTheSearch) {
    SampleDisc disc;
    disc.start();
    Finder finder;
    ScriptedDialogs dialogs;
    dialogs.expectWindow([](QDialog& window) {
        auto& chooser = dynamic_cast<frmGeographySearch&>(window);
        // A node is picked and then cancelled, so the label and SQLWhere must keep their defaults.
        chooser.NodeClick(chooser.ssGeoSel()->firstNode()->child(0));
        chooser.cmdCancel_Click();
    });
    finder.change("sscmdGeo");
    EXPECT_EQ(finder.criteria.lblGeo()->text(), "Any Geographic Area");
    EXPECT_EQ(finderCriteria().SQLWhere, "");

    dialogs.expectWindow([](QDialog& window) {
        auto& chooser = dynamic_cast<frmGeographySearch&>(window);
        // A keyword search fills SSGeoSearch, and the first child of its "States" node is picked.
        // OK then sets the label, the geo code and a where clause.
        chooser.txtKeyWord()->setText("vermont");
        chooser.cmdGo_Click();
        chooser.NodeClick(chooser.SSGeoSearch()->node("States")->child(0));
        chooser.cmdOk_Click();
    });
    finder.change("sscmdGeo");
    EXPECT_EQ(finder.criteria.lblGeo()->text(), "Vermont");
    EXPECT_EQ(finderCriteria().GeoCode, "04000US50");
    EXPECT_EQ(finderCriteria().SQLWhere, "(stflag=-1)");
}

// Both construction lists, whatever the length of their values.
TEST(ChooserButtons, ConstructionValueFindsTheConstructionFile) {
    SampleDisc disc;
    disc.start();
    struct Case {
        const char* list;
        const char* field;
        const char* code;
        const char* label;
    };
    // The two codes differ in length, "1100" and "10", and both must lead to the construction
    // file.
    const Case cases[] = {
        {"Construction Kind of Business", "CONKB", "1100", "1100 Single-family houses, detached"},
        {"Type of Construction", "CONTYPE", "10", "10 New construction"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.list);
        Finder finder;
        ScriptedDialogs dialogs;
        dialogs.expectWindow([&](QDialog& window) {
            auto& chooser = dynamic_cast<frmIndProd&>(window);
            chooser.cboIndDtl()->setCurrentText(QLatin1String(k.list));
            chooser.cboIndDtl_Click();
            chooser.ssIndProd_NodeClick(chooser.ssIndProd()->firstNode()->child(1));
            chooser.cmdOk_Click();
        });
        finder.change("sscmdIndProd");
        const FinderCriteria& c = finderCriteria();
        EXPECT_EQ(c.IndCode, QLatin1String(k.code));
        EXPECT_EQ(finder.criteria.lblIndProd()->text(), QLatin1String(k.label));
        EXPECT_EQ(c.IndProdFlag, -1);
        EXPECT_EQ(c.NaicsLevel, 0);
        EXPECT_EQ(c.NaicsFldName, QLatin1String(k.field));
        // The chosen field's name appears three times, matched against rtype, xtab1 and xtab2.
        EXPECT_EQ(c.SQLWhere,
                  QStringLiteral(" naicsver = 'VALIDVAL' and (sector in ('23', '00') and ((rtype = "
                                 "'%1') or (xtab1 = '%1') or (xtab2 = '%1')))")
                      .arg(QLatin1String(k.field)));
        // After the search, the results tree's "VL" node expands to exactly one child, "VL23".
        ui::TreeNode* vl = finder.window.ssSearchTree()->node("VL");
        ASSERT_NE(vl, nullptr);
        vl->setExpanded(true);
        ASSERT_EQ(vl->childCount(), 1);
        EXPECT_EQ(vl->child(0)->key(), "VL23");
    }
}

TEST(ChooserButtons, IndustryCancelChangesNothingAfterAnotherClassification) {
    SampleDisc disc;
    disc.start();
    Finder finder;
    // A copy of the whole criteria is taken first, so the check after Cancel covers every field at
    // once.
    const FinderCriteria before = finderCriteria();
    ScriptedDialogs dialogs;
    dialogs.expectWindow([](QDialog& window) {
        auto& chooser = dynamic_cast<frmIndProd&>(window);
        chooser.cboIndDtl()->setCurrentText("PRODUCTS");
        chooser.cboIndDtl_Click();
        chooser.cmdCancel_Click();
    });
    finder.change("sscmdIndProd");
    EXPECT_EQ(finderCriteria(), before);
}

TEST(ChooserButtons, DataItemAndOtherDimensionGoToTheirOwnCriteria) {
    SampleDisc disc;
    disc.start();
    Finder finder;
    ScriptedDialogs dialogs;
    // Builds a script: search the keyword, select the first grid row, and confirm with OK.
    auto pick = [](const QString& keyword) {
        return [keyword](QDialog& window) {
            auto& chooser = dynamic_cast<frmFldItems&>(window);
            chooser.txtKeyWords()->setText(keyword);
            chooser.cmdGo_Click();
            chooser.TDBgrdFldItems()->setCurrentRow(0);
            chooser.TDBgrdFldItems_Click();
            chooser.cmdOk_Click();
        };
    };
    dialogs.expectWindow(pick("VALCON"));
    finder.change("sscmdDataItem");
    EXPECT_EQ(finderCriteria().DataItem, "VALCON");
    EXPECT_EQ(finder.criteria.lblDataItems()->text(), "Value of construction work ($1,000)");
    // Choosing a data item leaves dataType empty, and choosing the other dimension below leaves
    // DataItem as it was.
    EXPECT_EQ(finderCriteria().dataType, "");

    dialogs.expectWindow(pick("CONTYPE"));
    finder.change("sscmdFldType");
    EXPECT_EQ(finderCriteria().dataType, "CONTYPE");
    EXPECT_EQ(finder.criteria.lblFldType()->text(), "Type of construction code");
    EXPECT_EQ(finderCriteria().DataItem, "VALCON");
}
