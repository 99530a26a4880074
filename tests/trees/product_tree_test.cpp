/*
 * Checks the product tree: its root holds a fixed list of 17 sector nodes, and each sector loads
 * its products in chunks. Sector captions come from the lookup tables (gSectorTitles, or
 * gProgTitles for "IA") and product captions from gProdTitles. ProductColumn maps a sector node to
 * a column name.
 */
#include <gtest/gtest.h>

#include "trees/ProductTree.h"
#include "trees/TreeHarness.h"

using namespace treetest;

using ProductTree = SampleDictionary;

TEST_F(ProductTree, RootAndSectorNodes) {
    Tree tree(ProductLoader(), 10);
    EXPECT_EQ(describe(tree.top()), (Node{"PRODUCTS", "Products", "", kAsk}));
    // The request size is 10, yet all 17 sectors come at once.
    const std::vector<Node> sectors = children(tree.open(tree.top()));
    ASSERT_EQ(sectors.size(), 17u) << "the fixed list comes once, whatever the request";
    QStringList keys;
    for (const Node& n : sectors) {
        keys << n.dataKey;
        // Sector nodes carry only a data key: their code is empty and their state stays kAsk until
        // opened.
        EXPECT_EQ(n.code, "");
        EXPECT_EQ(n.state, kAsk);
    }
    EXPECT_EQ(keys, (QStringList{"21", "22", "31", "42", "44", "48", "51", "52", "53", "54", "55",
                                 "56", "61", "71", "72", "81", "IA"}));
    EXPECT_EQ(sectors[2].text, lookups().gSectorTitles.item(QStringLiteral("31")));
    EXPECT_EQ(sectors[16].text, lookups().gProgTitles.item(QStringLiteral("IA")));
    // Child 3 has key "42" and maps to "Sector42"; child 16 keeps its key "IA" unchanged.
    EXPECT_EQ(ProductColumn(*tree.top().child(3)), "Sector42");
    EXPECT_EQ(ProductColumn(*tree.top().child(16)), "IA");
}

TEST_F(ProductTree, SectorProductsInChunks) {
    Tree tree(ProductLoader(), 5);
    ui::TreeNode& manufacturing = *tree.open(tree.top()).child(2);
    // Request size 5: unlike the product-line tree, exactly 5 products arrive on expanding, and
    // fetchRest brings the total to 20.
    manufacturing.setExpanded(true);
    EXPECT_EQ(manufacturing.childCount(), 5);
    tree.fetchRest(manufacturing);
    ASSERT_EQ(manufacturing.childCount(), 20);
    EXPECT_EQ(
        describe(*manufacturing.child(0)),
        (Node{lookups().gProdTitles.item(QStringLiteral("311111")), "311111", "311111", kLeaf}));
    EXPECT_TRUE(manufacturing.child(0)->text().startsWith(u"311111 Dog and cat food"));
    // The last code has seven digits, and the string order still puts it after every six-digit
    // code before it.
    EXPECT_EQ(manufacturing.child(19)->code(), "3361111");
    for (int i = 1; i < manufacturing.childCount(); ++i) {
        EXPECT_LT(manufacturing.child(i - 1)->code(), manufacturing.child(i)->code());
    }

    ui::TreeNode& islandAreas = tree.open(*tree.top().child(16));
    EXPECT_EQ(childTexts(islandAreas).size(), 4);
    EXPECT_EQ(islandAreas.child(0)->code(), "20100");

    ui::TreeNode& mining = tree.open(*tree.top().child(0));
    // Sector "21" has no products: opening it loads nothing and turns its state from kAsk to
    // kLeaf.
    EXPECT_EQ(mining.childCount(), 0);
    EXPECT_EQ(mining.expandState(), kLeaf);
}
