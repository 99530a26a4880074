/*
 * Checks the short geography tree. Its upper levels are fixed nodes and its lower levels come from
 * lists, with each level's codes built on the code of the node above. The caption passed to
 * ShortGeoLoader changes only the root's text. States load in chunks of five rows beyond the
 * request, while places and statistical areas come as leaves.
 */
#include <gtest/gtest.h>

#include "trees/ShortGeoTree.h"
#include "trees/TreeHarness.h"

using namespace treetest;

using ShortGeoTree = SampleDictionary;

TEST_F(ShortGeoTree, FixedLevelsAndCodes) {
    Tree tree(ShortGeoLoader(QStringLiteral("Geography (Kestrum)")));
    EXPECT_EQ(describe(tree.top()), (Node{"Geography (Kestrum)", "Geo", "", kAsk}));
    EXPECT_EQ(children(tree.open(tree.top())),
              (std::vector<Node>{{"United States", "United States", "01000US", kAsk}}));
    EXPECT_EQ(children(tree.open(tree.walk({"United States"}))),
              (std::vector<Node>{{"States", "States", "04000US", kAsk},
                                 {"Metropolitan Areas", "Metropolitan Areas", "33000US", kAsk}}));
    // The first child reuses its parent's code, and the third's data key begins with a space; the
    // test expects both exactly as written.
    EXPECT_EQ(
        children(tree.open(tree.walk({"United States", "Metropolitan Areas"}))),
        (std::vector<Node>{
            {"Combined Statistical Areas", "Combined Statistical Areas", "33000US", kAsk},
            {"Metropolitan Statistical Areas", "Metropolitan Statistical Areas", "32000US", kAsk},
            {"Micropolitan Statistical Areas", " Micropolitan Statistical Areas", "31000US",
             kAsk}}));
    // Another caption, the same tree below.
    Tree other(ShortGeoLoader(QStringLiteral("Areas")));
    EXPECT_EQ(other.top().text(), "Areas");
    EXPECT_EQ(childTexts(other.open(other.top())), QStringList{"United States"});
}

TEST_F(ShortGeoTree, StatesComeFiveRowsBeyondTheRequest) {
    Tree tree(ShortGeoLoader(QStringLiteral("Geo")), 20);
    ui::TreeNode& states = tree.walk({"United States", "States"});
    states.setExpanded(true);
    // Request size 20 plus five extra rows gives 25 states, the last with code "04000US28";
    // fetchRest then loads the remaining 26, for 51 in all.
    ASSERT_EQ(states.childCount(), 25);
    EXPECT_EQ(states.child(24)->code(), "04000US28");
    tree.fetchRest(states);
    ASSERT_EQ(states.childCount(), 51);
    EXPECT_EQ(describe(*states.child(0)), (Node{"Alabama", "04000US01", "04000US01", kAsk}));
    // A state's data key and code are filled, but its key() is empty.
    EXPECT_EQ(states.child(0)->key(), "");
}

TEST_F(ShortGeoTree, StateCountyAndPlaceLevels) {
    Tree tree(ShortGeoLoader(QStringLiteral("Geo")));
    ui::TreeNode& california = tree.walk({"United States", "States", "California"});
    // Both lists under a state share the data key "Place"; their codes differ in the prefix and
    // both end in the state's "06".
    EXPECT_EQ(children(tree.open(california)),
              (std::vector<Node>{{"Counties", "Place", "05000US06", kAsk},
                                 {"Places", "Place", "E6000US06", kAsk}}));
    ui::TreeNode& places = tree.open(Tree::child(california, "Places"));
    // Nine places under California; the ninth is a leaf whose code extends the Places node's code
    // by five digits.
    EXPECT_EQ(places.childCount(), 9);
    EXPECT_EQ(describe(*places.child(8)),
              (Node{"San Jose city", "E6000US0668000", "E6000US0668000", kLeaf}));
    ui::TreeNode& alameda =
        tree.walk({"United States", "States", "California", "Counties", "Alameda County"});
    // A county has one child, whose code starts with E6500US06 followed by three more digits.
    EXPECT_EQ(children(tree.open(alameda)),
              (std::vector<Node>{{"Place", "CouPlace", "E6500US06001", kAsk}}));
    EXPECT_EQ(
        children(tree.open(*alameda.child(0))),
        (std::vector<Node>{{"Oakland city", "E6500US0600153000", "E6500US0600153000", kLeaf}}));

    // The statistical areas have no lists in this tree: they are leaves.
    ui::TreeNode& micro = tree.open(
        tree.walk({"United States", "Metropolitan Areas", "Micropolitan Statistical Areas"}));
    // Six micropolitan areas, all leaves, from "Alice, TX" to "Seaford, DE".
    ASSERT_EQ(micro.childCount(), 6);
    EXPECT_EQ(describe(*micro.child(0)),
              (Node{"Alice, TX", "31000US10860", "31000US10860", kLeaf}));
    EXPECT_EQ(micro.child(5)->text(), "Seaford, DE");
}
