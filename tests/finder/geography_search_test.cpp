/*
 * Tests the geography chooser frmGeographySearch, which has two trees. The browse tree, ssGeoSel,
 * opens level by level under a Geography root. The search tree, SSGeoSearch, holds six group nodes
 * that fill with titles matching a keyword. NodeClick sets the pending code and enables Ok only
 * for nodes that carry a code. Ok copies code and label into the shared finder criteria, while
 * Cancel keeps them and Reset drops the pick. The tests also cover counts, paged loading of long
 * groups, a failing query, and the helpers that build group type lists and the keyword condition.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/FinderCriteria.h"
#include "finder/frmGeographySearch.h"
#include "platform/ui/tree/OnDemandTree.h"
#include "support/Paste.h"
#include "support/ScriptedDialogs.h"
#include "trees/GeoSearchTree.h"
#include "trees/TreeHarness.h"

using namespace treetest;

namespace {

class GeographySearch : public SampleDictionary {
  protected:
    void SetUp() override {
        SampleDictionary::SetUp();
        finderCriteria() = FinderCriteria{};
        // A known pick is seeded here so the Cancel test can show the dialog keeps an earlier
        // choice.
        finderCriteria().GeoCode = QStringLiteral("04000US06");
        finderCriteria().GeoCodeLabel = QStringLiteral("California");
    }

    // The browse tree's node under the path of captions from its root, each node opened.
    static ui::TreeNode& browse(frmGeographySearch& dialog, std::initializer_list<QString> path) {
        // Starts at the first root and expands each node before looking up the next caption, so
        // the next level's children are present when Tree::child searches them.
        ui::TreeNode* node = dialog.ssGeoSel()->firstNode();
        for (const QString& text : path) {
            node->setExpanded(true);
            node = &Tree::child(*node, text);
        }
        return *node;
    }

    // Looks up a group of the search tree by its caption.
    static ui::TreeNode& group(frmGeographySearch& dialog, const QString& caption) {
        return *dialog.SSGeoSearch()->node(caption);
    }

    // Sets the keyword and runs Go's handler. Afterwards searching() tells whether a search took
    // place, and blanks leave it false.
    static void search(frmGeographySearch& dialog, const QString& keyword) {
        dialog.txtKeyWord()->setText(keyword);
        dialog.cmdGo_Click();
    }
};

// Each path is opened from the Geography root and clicked. An empty code marks a heading without a
// code, for which Ok stays disabled.
TEST_F(GeographySearch, BrowseTreePicksAreHandedToTheFinderOnOk) {
    struct Case {
        std::initializer_list<QString> path;
        QString code;  // empty: Ok stays disabled
    };
    const Case cases[] = {
        {{"United States"}, "01000US"},
        {{"United States", "All States Nationwide"}, "04000US"},
        {{"United States", "Metropolitan Areas", "All Metropolitan Divisions"}, "31400US"},
        {{"United States", "States", "California", "Counties", "Alameda County",
          "All Places in Alameda County"},
         "E6500US06001"},
        {{"Island Areas"}, ""},
        {{"Island Areas", "All Island Areas"}, ""},
        {{"Island Areas", "Guam", "Election Districts", "Dededo Election District"},
         "05000US66020"},
        {{"Island Areas", "Commonweath of the Northern Mariana Islands", "Municipalities",
          "Saipan Municipality"},
         "05000US69110"},
        {{"Island Areas", "American Samoa", "Counties", "Aunu'u County"}, "E6000US6001900"},
    };
    frmGeographySearch dialog;
    dialog.Form_Activate();
    EXPECT_EQ(dialog.ssGeoSel()->firstNode()->text(), "Geography");
    EXPECT_FALSE(dialog.cmdOk()->isEnabled());
    EXPECT_FALSE(dialog.cmdReset()->isEnabled());
    // One dialog serves every case, so each click replaces the pending code left by the previous
    // case.
    for (const Case& c : cases) {
        ui::TreeNode& node = browse(dialog, c.path);
        dialog.NodeClick(&node);
        EXPECT_EQ(dialog.cmdOk()->isEnabled(), !c.code.isEmpty()) << node.text().toStdString();
        EXPECT_EQ(dialog.pendingCode(), c.code) << node.text().toStdString();
    }
    // Ok after the California pick accepts the dialog and leaves that code and label in the
    // criteria.
    dialog.NodeClick(&browse(dialog, {"United States", "States", "California"}));
    dialog.cmdOk_Click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(finderCriteria().GeoCode, "04000US06");
    EXPECT_EQ(finderCriteria().GeoCodeLabel, "California");
}

// Each keyword's titles are checked only in the group named by its case, in the order the tree
// lists them.
TEST_F(GeographySearch, KeywordSearchFillsItsGroups) {
    struct Case {
        QString keyword;
        QString group;
        QStringList titles;
    };
    const Case cases[] = {
        // an apostrophe is searched for, never part of the statement
        {"George's", "Counties", {"Prince George's County, Maryland"}},
        // letter case is ignored for accented letters too
        {"MAYAGÜEZ", "Counties", {"Mayagüez Municipio, Puerto Rico"}},
        {"mayagüez", "Places", {"Mayagüez zona urbana, Puerto Rico"}},
        {"Coamo",
         "Metropolitan Areas and Components",
         {"Coamo, PR Micropolitan Statistical Area",
          "Ponce-Yauco-Coamo, PR Combined Statistical Area"}},
        {"guaynabo-san",
         "Metropolitan Areas and Components",
         {"Guaynabo-San Juan, PR Metropolitan Division"}},
        {"Midwest", "Regions (Construction Only)", {"Midwest Region, United States"}},
        {"Milford", "Consolidated Cities", {"Milford city (balance), Connecticut"}},
    };
    frmGeographySearch dialog;
    dialog.Form_Activate();
    for (const Case& c : cases) {
        search(dialog, c.keyword);
        ASSERT_TRUE(dialog.searching());
        EXPECT_EQ(childTexts(group(dialog, c.group)), c.titles) << c.keyword.toStdString();
    }
    search(dialog, "Vermont");
    EXPECT_EQ(childTexts(group(dialog, "States")), QStringList{"Vermont"});
    EXPECT_TRUE(dialog.cmdReset()->isEnabled());

    // Group nodes carry their number but are no area; a result is.
    dialog.NodeClick(&group(dialog, "States"));
    EXPECT_FALSE(dialog.cmdOk()->isEnabled());
    // Vermont is the only result, so it is the first child of States.
    dialog.NodeClick(group(dialog, "States").child(0));
    EXPECT_TRUE(dialog.cmdOk()->isEnabled());
    dialog.cmdOk_Click();
    EXPECT_EQ(finderCriteria().GeoCode, "04000US50");
    EXPECT_EQ(finderCriteria().GeoCodeLabel, "Vermont");
}

// Records Found sums the hits of every group, not just one group's.
TEST_F(GeographySearch, CountCoversEveryLevelAndNothingFoundLeavesEmptyGroups) {
    frmGeographySearch dialog;
    dialog.Form_Activate();
    search(dialog, "Fresno");  // county, place, place in county, metro area
    EXPECT_EQ(dialog.lblGeoSearchCnt()->text(), "Records Found: 4");

    search(dialog, "no such area");
    EXPECT_EQ(dialog.lblGeoSearchCnt()->text(), "Records Found: 0");
    // When nothing is found, the six group nodes remain under the root, each with no children.
    ui::TreeNode* root = dialog.SSGeoSearch()->firstNode();
    ASSERT_EQ(root->childCount(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(root->child(i)->childCount(), 0);
    }
}

// Whatever a user pastes is searched for as text, never read as part of the statement: the
// count is the engine's own for the pattern bound as a value, and no error is shown.
TEST_F(GeographySearch, PastedKeywordsAreSearchedAsText) {
    struct Case {
        QString keyword;
        bool byButton;
        qint64 found;
    };
    // The cases are a NUL inside the text, a quote before a percent sign, a trailing tab and an
    // over-long keyword, and each should find nothing. The plain and apostrophe keywords find
    // their usual rows.
    const Case cases[] = {
        {QString::fromUtf16(u"ab\0cd", 5), false, 0},
        {"George's", true, 1},
        {"'%ab", false, 0},
        {QStringLiteral("Fresno\t"), true, 0},
        {"Fresno", false, 4},
        {"O'" + QString(40000, u'x'), true, 0},  // longer than the box takes
    };
    frmGeographySearch dialog;
    dialog.Form_Activate();
    ScriptedDialogs dialogs;  // an error box fails the test
    for (const Case& c : cases) {
        QLineEdit& box = *dialog.txtKeyWord();
        pasteAndSearch(box, c.keyword, c.byButton ? dialog.cmdGo() : nullptr);
        const QString keyword = box.text();
        SCOPED_TRACE(keyword.left(20).toStdString());
        // The box may cut a pasted keyword to its maxLength, so the text is compared with the
        // case's keyword cut to the same length.
        ASSERT_EQ(keyword, c.keyword.left(box.maxLength()));
        ASSERT_TRUE(dialog.searching());
        // The keyword is bound between two % signs, so the count is a contains match on TITLE1.
        // The field chooser, by contrast, uses a prefix match.
        EXPECT_EQ(dictfixture::boundCount(s_auxil->file("DD_GEOREF.mdb"),
                                          "select count(*) from DD_GEOREF where TITLE1 like ?",
                                          u'%' + keyword + u'%'),
                  c.found);
        EXPECT_EQ(dialog.lblGeoSearchCnt()->text(),
                  QStringLiteral("Records Found: %1").arg(c.found));
    }
}

TEST_F(GeographySearch, LongGroupsKeepTheirOwnRowsWhenScrolled) {
    frmGeographySearch dialog;
    dialog.Form_Activate();
    // With a load size of 3, each group first holds three rows. The later fetches then test that
    // rows loaded afterwards land in their own group.
    dialog.SSGeoSearch()->setLoadSize(3);
    search(dialog, "a");  // many states and counties
    // Looking up States under the search root first makes sure the groups exist before the model
    // is asked about them.
    Tree::child(*dialog.SSGeoSearch()->firstNode(), "States");
    ui::OnDemandTreeModel& model = dialog.SSGeoSearch()->nodes();
    for (const QString& caption : {QStringLiteral("States"), QStringLiteral("Counties")}) {
        ui::TreeNode& g = group(dialog, caption);
        // fetchMore is repeated until canFetchMore turns false, loading the group to its end three
        // rows at a time.
        while (model.canFetchMore(model.indexOf(g))) {
            model.fetchMore(model.indexOf(g));
        }
    }
    for (const QString& caption : {QStringLiteral("States"), QStringLiteral("Counties")}) {
        const ui::TreeNode& g = group(dialog, caption);
        // Every row's code must start with its group's prefix, so a row fetched into the wrong
        // group would fail here. More than eight rows, three per load, means at least two loads
        // after the first.
        const QString prefix = caption == u"States" ? "04000" : "05000US";
        EXPECT_GT(g.childCount(), 8) << caption.toStdString();
        for (int i = 0; i < g.childCount(); ++i) {
            EXPECT_TRUE(g.child(i)->code().startsWith(prefix)) << g.child(i)->code().toStdString();
        }
    }
}

// Blanks run no search and keep the count hidden. Reset ends the search and drops the pick.
TEST_F(GeographySearch, BlankKeywordResetAndCancel) {
    frmGeographySearch dialog;
    dialog.Form_Activate();
    search(dialog, "   ");
    EXPECT_FALSE(dialog.searching());
    EXPECT_TRUE(dialog.lblGeoSearchCnt()->isHidden());

    search(dialog, "Texas");
    dialog.NodeClick(group(dialog, "States").child(0));
    dialog.cmdReset_Click();
    EXPECT_FALSE(dialog.searching());
    EXPECT_FALSE(dialog.cmdOk()->isEnabled()) << "a new pick is needed after Reset";
    EXPECT_TRUE(dialog.txtKeyWord()->text().isEmpty());

    ScriptedDialogs dialogs;
    dialogs.expectWindow([](QDialog& window) {
        auto& chooser = dynamic_cast<frmGeographySearch&>(window);
        // In the modal Choose, a browse pick followed by Cancel returns false and keeps the seeded
        // California criteria.
        chooser.NodeClick(chooser.ssGeoSel()->firstNode()->child(0));
        chooser.cmdCancel_Click();
    });
    EXPECT_FALSE(frmGeographySearch::Choose());
    EXPECT_EQ(finderCriteria().GeoCode, "04000US06");
    EXPECT_EQ(finderCriteria().GeoCodeLabel, "California");
}

TEST_F(GeographySearch, FailingQueryIsReportedAndTheDialogStaysUsable) {
    frmGeographySearch dialog;
    dialog.Form_Activate();
    // Closing the dictionary connections makes the search query fail. One OK message box is
    // scripted, and its text must carry an error number.
    CloseDDConnections();
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(ui::Answer::OK);
    search(dialog, "Texas");
    EXPECT_TRUE(dialogs.last().text.contains("Number: ")) << dialogs.last().text.toStdString();
    // Once the connections reopen, the same dialog searches normally, so the failure left it
    // usable.
    OpenDDConnections();
    search(dialog, "Texas");
    EXPECT_EQ(childTexts(group(dialog, "States")), QStringList{"Texas"});
}

// GeoSearchGroupTypes turns a group key into a quoted list of types. One key can give several
// types, and key 8 gives an empty string. GeoKeywordCondition keeps the SQL text fixed and puts
// the keyword only into the bound parameter, wrapped in %. For example, "O'Brien 5%" becomes
// "%O'Brien 5%%", with the quote and the user's own % carried over unchanged.
TEST(GeoSearchGroups, SearchWhatTheirCaptionsSay) {
    EXPECT_EQ(GeoSearchGroupTypes("2"), "'02'");
    EXPECT_EQ(GeoSearchGroupTypes("5"), "'05'");
    EXPECT_EQ(GeoSearchGroupTypes("6"), "'07','08','09','10'");
    EXPECT_EQ(GeoSearchGroupTypes("7"), "'12'");
    EXPECT_EQ(GeoSearchGroupTypes("8"), "");
    EXPECT_EQ(GeoKeywordCondition("O'Brien 5%").sql, "TITLE1 like ?");
    EXPECT_EQ(GeoKeywordCondition("O'Brien 5%").parameters, QVariantList{"%O'Brien 5%%"});
}

}  // namespace
