/*
 * Checks the industry trees that IndustryLoader and ReportIndustryLoader build on the sample
 * dictionary. Each test builds a Tree from a loader and an optional request size, opens nodes with
 * open(), and compares what comes back through describe(), children() and the local codes()
 * helper. The root's caption and its list of sector codes depend on the loader and its flags. A
 * level arrives whole even when the request size is smaller.
 */
#include <gtest/gtest.h>

#include "support/ErrorOf.h"
#include "trees/IndustryTree.h"
#include "trees/TreeHarness.h"

using namespace treetest;

using IndustryTree = SampleDictionary;

namespace {

// Collects code() of each direct child of parent in row order, so a whole level can be compared in
// one check; it reads only children already loaded.
QStringList codes(const ui::TreeNode& parent) {
    QStringList list;
    for (int i = 0; i < parent.childCount(); ++i) {
        list << parent.child(i)->code();
    }
    return list;
}

}  // namespace

TEST_F(IndustryTree, RootCaptionsAndSectorRestrictions) {
    const QStringList all{"00", "11", "21", "22", "23", "31-33", "42", "44-45", "48-49", "51",
                          "52", "53", "54", "55", "56", "61",    "62", "71",    "72",    "81"};
    // One loader setup: a trace name, the loader, the root caption expected, and the sector codes
    // expected under the root, in order.
    struct Case {
        const char* name;
        ui::TreeLoader loader;
        const char* root;
        QStringList sectors;
    };
    const QString field = QStringLiteral("NAICS2002");
    const QString table = QStringLiteral("DD_NAICS2002");
    // The second case's flags drop the first two codes of `all` ("00" and "11") through
    // all.mid(2); the products case expects a fixed 15-code subset starting at "22".
    const std::vector<Case> cases{
        {"chooser", IndustryLoader(field, table, true, "NAICS Industry 2002", true),
         "NAICS Industry 2002", all},
        {"industry topic", IndustryLoader(field, table, false, "ignored", false),
         "NAICS Industry (Velmar)", all.mid(2)},
        {"owners topic", ReportIndustryLoader(field, table, true, true), "NAICS Industry (Kestrum)",
         all},
        {"products topic", ReportIndustryLoader(field, table, false, false),
         "Product by Industry (Except Manufacturing, Mining and Construction)",
         QStringList{"22", "42", "44-45", "48-49", "51", "52", "53", "54", "55", "56", "61", "62",
                     "71", "72", "81"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The request size is 5, yet 20, 18 or 15 sectors are expected, so the root's level is not
        // cut to the request.
        Tree tree(c.loader, 5);
        // Every root has the same data key and an empty code, and its state is still kAsk because
        // nothing under it has been opened yet.
        EXPECT_EQ(describe(tree.top()), (Node{c.root, "NAICS", "", kAsk}));
        EXPECT_EQ(codes(tree.open(tree.top())), c.sectors);
    }
}

TEST_F(IndustryTree, LevelsAndExpandStates) {
    // The table name is given in lower case here and the request size is 2; the root still gets
    // all 20 sectors.
    Tree tree(IndustryLoader("NAICS2002", "dd_naics2002", true, "NAICS Industry 2002", true), 2);
    ui::TreeNode& root = tree.open(tree.top());
    EXPECT_EQ(root.childCount(), 20) << "a level comes whole";
    ui::TreeNode& manufacturing = Tree::child(root, "31-33 Manufacturing");
    // A sector node carries its range code as both data key and code, and reports kHas before it
    // is opened.
    EXPECT_EQ(describe(manufacturing), (Node{"31-33 Manufacturing", "31-33", "31-33", kHas}));
    EXPECT_EQ(children(tree.open(manufacturing)).front(),
              (Node{"311 Food Manufacturing", "311", "311", kHas}));
    // Checked after the open above, so these are the five loaded children of the sector.
    EXPECT_EQ(codes(manufacturing), (QStringList{"311", "323", "332", "334", "336"}));
    ui::TreeNode& food = tree.open(*manufacturing.child(0));
    EXPECT_EQ(codes(food), (QStringList{"3111", "3118"}));
    EXPECT_EQ(food.child(0)->level(), 4);

    // The 1997 edition on its own connection.
    Tree old(IndustryLoader("NAICS1997", "DD_NAICS1997", true, "NAICS Industry 1997", true));
    // The 1997 tree uses the default request size and still opens to 20 sectors, with "00" first.
    EXPECT_EQ(old.open(old.top()).childCount(), 20);
    EXPECT_EQ(old.top().child(0)->dataKey(), "00");
}

TEST_F(IndustryTree, LeavesAndOutsideNames) {
    Tree tree(IndustryLoader("NAICS2002", "DD_NAICS2002", true, "NAICS", true));
    ui::TreeNode& total = *tree.open(tree.top()).child(0);
    // The first sector, "00", is expected to be a leaf right after the root opens; its text is
    // printed if the check fails.
    EXPECT_EQ(describe(total).state, kLeaf) << total.text().toStdString();

    // A column that the table lacks is refused before any query is built with it.
    Tree bad(IndustryLoader("NAICS2002 or 1=1", "DD_NAICS2002", true, "NAICS", true));
    // errorOf runs the load and must return nonzero, so the load reports an error instead of
    // filling the node, and the root keeps no children.
    EXPECT_NE(errorOf([&] { bad.model().loadChildren(&bad.top(), ui::FetchDirection::Forward); }),
              0);
    EXPECT_EQ(bad.top().childCount(), 0);
}
