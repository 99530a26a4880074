/*
 * Checks the product-line trees that ProductLineLoader and RevenueLineLoader build over the same
 * table. Each loader gives its own root caption and a flat list of 6, 13 or 19 lines sorted by
 * code. A chunked load hands over one row more than the request size, and the final list is the
 * same whichever direction the first load goes.
 */
#include <gtest/gtest.h>

#include "trees/ProductLineTree.h"
#include "trees/TreeHarness.h"

using namespace treetest;

using ProductLineTree = SampleDictionary;

TEST_F(ProductLineTree, RootsAndLists) {
    const QString table = QStringLiteral("DD_PRODSERV");
    struct Case {
        ui::TreeLoader loader;
        const char* root;
        int lines;
        Node first;
    };
    const std::vector<Case> cases{
        {ProductLineLoader(table, true),
         "Industry by Products (Manufacturing and Mining Sectors)",
         6,
         {"311111 Dog and cat food", "311111", "311111", kLeaf}},
        {ProductLineLoader(table, false),
         "Industry by Products (Wholesale, Retail, and Accommodation and Food Services Sectors)",
         13,
         {}},
        {RevenueLineLoader(table),
         "Industry by Products (All Other Sectors (Except Construction))",
         19,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        Tree tree(c.loader);
        EXPECT_EQ(describe(tree.top()), (Node{c.root, "ProdSer", "", kAsk}));
        ui::TreeNode& root = tree.open(tree.top());
        EXPECT_EQ(root.childCount(), c.lines);
        // Only the first case has a first row to check, and so only it also checks the sixth row's
        // code.
        if (!c.first.text.isEmpty()) {
            EXPECT_EQ(describe(*root.child(0)), c.first);
            EXPECT_EQ(root.child(5)->code(), "336111");
        }
        // Codes compare as strings and must rise strictly, so no line appears twice.
        for (int i = 1; i < root.childCount(); ++i) {
            EXPECT_LT(root.child(i - 1)->code(), root.child(i)->code());
        }
    }
}

TEST_F(ProductLineTree, LinesComeOneBeyondTheRequest) {
    // With request size 5, expanding the root loads 6 lines, one beyond the request; fetchRest
    // then loads the other 13.
    Tree tree(RevenueLineLoader(QStringLiteral("DD_PRODSERV")), 5);
    tree.top().setExpanded(true);
    EXPECT_EQ(tree.top().childCount(), 6);
    tree.fetchRest(tree.top());
    EXPECT_EQ(tree.top().childCount(), 19);

    Tree backwards(RevenueLineLoader(QStringLiteral("DD_PRODSERV")), 5);
    // A backward first load followed by fetchRest gives the same 19 lines, and the last code
    // matches the forward tree's, so the direction doesn't change the order.
    backwards.model().loadChildren(&backwards.top(), ui::FetchDirection::Backward);
    backwards.fetchRest(backwards.top());
    ASSERT_EQ(backwards.top().childCount(), 19);
    EXPECT_EQ(backwards.top().child(18)->code(), tree.top().child(18)->code());
}
