/*
 * Runs GeoPickLoader over the sample dictionary through the Tree harness, in both its modes. With
 * false it gives the plain levels of the maps and reports windows; with true it adds the dialog's
 * summary leaves. The tests cover the fixed lists, the lists drawn from the dictionary, and
 * chunked loading forward and backward. They also cover keys, a closed connection, and two trees
 * sharing one connection. Every test uses the suite's dictionary context set up by
 * SampleDictionary.
 */
#include <gtest/gtest.h>

#include <set>

#include "support/ErrorOf.h"
#include "trees/GeoPickTree.h"
#include "trees/TreeHarness.h"

using namespace treetest;

using GeoPickTree = SampleDictionary;

TEST_F(GeoPickTree, FixedLevelsOfTheMapsAndReportsWindows) {
    Tree tree(GeoPickLoader(false));
    // The top node has data key Geo and no code, and it loads its children only when expanded.
    EXPECT_EQ(describe(tree.top()), (Node{"Geography (Velmar)", "Geo", "", kAsk}));
    // Without summary nodes, United States has exactly these two siblings, and Island Areas has no
    // code.
    EXPECT_EQ(children(tree.open(tree.top())),
              (std::vector<Node>{{"United States", "United States", "01000US", kAsk},
                                 {"Island Areas", "Island Areas", "", kAsk}}));
    EXPECT_EQ(children(tree.open(tree.walk({"United States"}))),
              (std::vector<Node>{{"States", "States", "04000US", kAsk},
                                 {"Regions", "Regions", "02000US", kAsk},
                                 {"Metropolitan Areas", "Metropolitan Areas", "33000US", kAsk}}));
    EXPECT_EQ(childTexts(tree.open(tree.walk({"Island Areas"}))), QStringList{"Puerto Rico"});
    EXPECT_EQ(children(tree.open(tree.walk({"Island Areas", "Puerto Rico"}))),
              (std::vector<Node>{{"Municipios", "Municipios", "05000US72", kAsk},
                                 {"Metropolitan Areas", "Metropolitan Areas", "73000US72", kAsk}}));
}

TEST_F(GeoPickTree, DialogShowsSummaryNodesAndEveryIslandArea) {
    // true adds summary leaves: seven children under United States instead of three, and a leading
    // All Island Areas leaf.
    Tree tree(GeoPickLoader(true));
    EXPECT_EQ(tree.top().text(), "Geography");
    const std::vector<Node> us = children(tree.open(tree.walk({"United States"})));
    ASSERT_EQ(us.size(), 7u);
    EXPECT_EQ(us[0], (Node{"All States Nationwide", "All States Nationwide", "04000US", kLeaf}));
    EXPECT_EQ(us[3], (Node{"All Metropolitan Areas Nationwide", "All Metropolitan Areas Nationwide",
                           "33000US", kLeaf}));
    EXPECT_EQ(us[4].text, "States");

    const std::vector<Node> islands = children(tree.open(tree.walk({"Island Areas"})));
    ASSERT_EQ(islands.size(), 6u);
    EXPECT_EQ(islands[0], (Node{"All Island Areas", "All Island Areas", "", kLeaf}));
    // A node's caption and data key can differ, as here, which is why the tests check both.
    EXPECT_EQ(islands[3], (Node{"Commonweath of the Northern Mariana Islands",
                                "Commonweath of Northern Mariana Islands", "04000US69", kAsk}));

    const std::vector<Node> metro =
        children(tree.open(tree.walk({"United States", "Metropolitan Areas"})));
    ASSERT_EQ(metro.size(), 7u);
    // The leading space in this data key is expected exactly as it stands.
    EXPECT_EQ(metro[2].dataKey, " All Micropolitan Statistical Areas");
    EXPECT_EQ(metro[3],
              (Node{"All Metropolitan Divisions", "All Metropolitan Divisions", "31400US", kLeaf}));
    EXPECT_EQ(metro[6], (Node{"Micropolitan Statistical Areas", " Micropolitan Statistical Areas",
                              "31000US", kAsk}));

    ui::TreeNode& districts = tree.walk({"Island Areas", "Guam", "Election Districts"});
    EXPECT_EQ(districts.code(), "05000US66");
    EXPECT_EQ(childTexts(tree.open(districts)),
              (QStringList{"Agana Heights Election District", "Dededo Election District"}));

    // A list without rows: Alaska's counties are not on the sample disc.
    ui::TreeNode& none = tree.walk({"United States", "States", "Alaska", "Counties"});
    // A list that loads no rows ends up as a leaf once opened.
    tree.open(none);
    EXPECT_EQ(none.childCount(), 0);
    EXPECT_EQ(none.expandState(), kLeaf);
}

TEST_F(GeoPickTree, StatesComeInChunksKeyedByGeoId) {
    // With load size 20, expanding loads only the first 20 of the 51 states. fetchRest then brings
    // the other 31 in two further chunks, 20 and then 11.
    Tree tree(GeoPickLoader(false), 20);
    ui::TreeNode& states = tree.walk({"United States", "States"});
    states.setExpanded(true);
    EXPECT_EQ(states.childCount(), 20);
    tree.fetchRest(states);
    ASSERT_EQ(states.childCount(), 51);
    EXPECT_EQ(describe(*states.child(0)), (Node{"Alabama", "04000US01", "04000US01", kAsk}));
    EXPECT_EQ(describe(*states.child(50)), (Node{"Wyoming", "04000US56", "04000US56", kAsk}));
    std::set<QString> codes;
    // Each state is registered under its code as key, so node(code) returns that very node, and
    // the set shows all 51 codes are distinct.
    for (int i = 0; i < states.childCount(); ++i) {
        const ui::TreeNode& state = *states.child(i);
        EXPECT_EQ(tree.model().node(state.code()), &state);
        codes.insert(state.code());
    }
    EXPECT_EQ(codes.size(), 51u);

    ui::TreeNode& regions = tree.open(tree.walk({"United States", "Regions"}));
    ASSERT_EQ(regions.childCount(), 4);
    // Regions are keyed too, and a region has no further level, so it is a leaf.
    EXPECT_EQ(describe(*regions.child(3)), (Node{"West Region", "02000US4", "02000US4", kLeaf}));
    EXPECT_EQ(tree.model().node("02000US1"), regions.child(0));
}

TEST_F(GeoPickTree, BackwardsStartsAtTheLastRow) {
    Tree tree(GeoPickLoader(false), 20);
    ui::TreeNode& states = tree.walk({"United States", "States"});
    // A backward load takes the last 20 rows first, so Wyoming, the last state, is the 20th child.
    // The rest then load ahead of them, leaving Alabama first.
    tree.model().loadChildren(&states, ui::FetchDirection::Backward);
    ASSERT_EQ(states.childCount(), 20);
    EXPECT_EQ(states.child(19)->text(), "Wyoming");
    tree.fetchRest(states);
    ASSERT_EQ(states.childCount(), 51);
    EXPECT_EQ(states.child(0)->text(), "Alabama");
}

TEST_F(GeoPickTree, StateCountyAndPlaceLevels) {
    Tree tree(GeoPickLoader(true));
    ui::TreeNode& california = tree.walk({"United States", "States", "California"});
    EXPECT_EQ(children(tree.open(california)),
              (std::vector<Node>{
                  {"All Counties in California", "All Counties in California", "05000US06", kLeaf},
                  {"All Places in California", "All Places in California", "E6000US06", kLeaf},
                  {"Counties", "County", "05000US06", kAsk},
                  {"Places", "Place", "E6000US06", kAsk}}));
    ui::TreeNode& counties = tree.open(Tree::child(california, "Counties"));
    EXPECT_EQ(describe(*counties.child(0)),
              (Node{"Alameda County", "05000US06001", "05000US06001", kAsk}));
    EXPECT_EQ(counties.child(0)->key(), "") << "only states and regions are keyed";
    ui::TreeNode& places = tree.open(Tree::child(california, "Places"));
    EXPECT_EQ(describe(*places.child(0)),
              (Node{"Anaheim city", "E6000US0602000", "E6000US0602000", kLeaf}));

    // A county offers an all-places leaf and a Place list, both carrying the E6500US code built
    // from the county's code.
    EXPECT_EQ(
        children(tree.open(*counties.child(0))),
        (std::vector<Node>{{"All Places in Alameda County", "ALLPlace", "E6500US06001", kLeaf},
                           {"Place", "CouPlace", "E6500US06001", kAsk}}));
    ui::TreeNode& inCounty = tree.open(Tree::child(*counties.child(0), "Place"));
    EXPECT_EQ(
        children(inCounty),
        (std::vector<Node>{{"Oakland city", "E6500US0600153000", "E6500US0600153000", kLeaf}}));
}

TEST_F(GeoPickTree, NationwideMetropolitanBranch) {
    Tree tree(GeoPickLoader(false));
    ui::TreeNode& combined =
        tree.open(tree.walk({"United States", "Metropolitan Areas", "Combined Statistical Areas"}));
    EXPECT_EQ(describe(*combined.child(0)),
              (Node{"Albany-Schenectady-Amsterdam, NY", "33000US104", "33000US104", kAsk}));
    ui::TreeNode& dallas = Tree::child(combined, "Dallas-Fort Worth, TX");
    EXPECT_EQ(children(tree.open(dallas)),
              (std::vector<Node>{{"Metropolitan Statistical Areas", "MeSA", "32000US206", kAsk},
                                 {"Micropolitan Statistical Areas", "MiSA", "31000US206", kAsk}}));
    ui::TreeNode& metro = tree.open(Tree::child(dallas, "Metropolitan Statistical Areas"));
    ASSERT_EQ(metro.childCount(), 1);
    ui::TreeNode& msa = *metro.child(0);
    EXPECT_EQ(describe(msa),
              (Node{"Dallas-Fort Worth-Arlington, TX", "32000US19100", "32000US19100", kAsk}));
    EXPECT_EQ(children(tree.open(msa)),
              (std::vector<Node>{{"Counties", "Counties", "05000US19100", kAsk},
                                 {"Metropolitan Divisions", "MD", "31400US19100", kAsk}}));
    ui::TreeNode& divisions = tree.open(Tree::child(msa, "Metropolitan Divisions"));
    EXPECT_EQ(childTexts(divisions),
              (QStringList{"Dallas-Plano-Irving, TX", "Fort Worth-Arlington, TX"}));
    // A metropolitan division has no children, so it is a leaf.
    EXPECT_EQ(divisions.child(1)->expandState(), kLeaf);
}

TEST_F(GeoPickTree, PuertoRicoMetropolitanBranch) {
    Tree tree(GeoPickLoader(true));
    ui::TreeNode& lists =
        tree.open(tree.walk({"Island Areas", "Puerto Rico", "Metropolitan Areas"}));
    EXPECT_EQ(childTexts(lists),
              (QStringList{"Combined Statistical Areas", "Metropolitan Statistical Areas",
                           "Micropolitan Statistical Areas"}));
    // The Metropolitan Statistical Areas list under Puerto Rico carries its own code; it is then
    // opened to reach its areas.
    EXPECT_EQ(lists.child(1)->code(), "72000US72");
    ui::TreeNode& msas = tree.open(*lists.child(1));
    ASSERT_EQ(childTexts(msas), (QStringList{"Ponce, PR", "San Juan-Caguas-Guaynabo, PR"}));
    ui::TreeNode& sanJuan = tree.open(*msas.child(1));
    EXPECT_EQ(childTexts(sanJuan),
              (QStringList{"All Counties in San Juan-Caguas-Guaynabo, PR",
                           "All Metropolitan Divisions in San Juan-Caguas-Guaynabo, PR", "Counties",
                           "Metropolitan Divisions"}));
    EXPECT_EQ(sanJuan.child(3)->code(), "71400US41980");
    ui::TreeNode& municipios = tree.open(Tree::child(sanJuan, "Counties"));
    EXPECT_EQ(childTexts(municipios), (QStringList{"Bayamon Municipio", "Carolina Municipio",
                                                   "Guaynabo Municipio", "San Juan Municipio"}));
    EXPECT_EQ(childTexts(tree.open(Tree::child(sanJuan, "Metropolitan Divisions"))),
              (QStringList{"Guaynabo-San Juan, PR"}));
    EXPECT_EQ(childTexts(tree.open(*lists.child(2))),
              (QStringList{"Coamo, PR", "Santa Isabel, PR"}));
}

TEST_F(GeoPickTree, TreesKeepTheirOwnRows) {
    // Two trees with load size 10 share the loader's connection. Loading regions in the second
    // tree, between the first tree's chunks, must not disturb where the first tree resumes, so it
    // still ends with all 51 states.
    Tree first(GeoPickLoader(false), 10);
    Tree second(GeoPickLoader(false), 10);
    ui::TreeNode& states = first.walk({"United States", "States"});
    states.setExpanded(true);
    second.open(second.walk({"United States", "Regions"}));
    first.fetchRest(states);
    EXPECT_EQ(states.childCount(), 51);
    EXPECT_EQ(states.child(50)->text(), "Wyoming");
}

TEST_F(GeoPickTree, ClosedConnectionReachesTheCaller) {
    Tree tree(GeoPickLoader(false));
    ui::TreeNode& states = tree.walk({"United States", "States"});
    // The shared geography connection is saved and reset, so the load must raise 3704 to the
    // caller instead of leaving an empty list. The connection is restored afterwards for the
    // suite's later tests.
    const DDConnection saved = ddConnections().gConnDDGeoRef;
    ddConnections().gConnDDGeoRef.reset();
    EXPECT_EQ(errorOf([&] { tree.model().loadChildren(&states, ui::FetchDirection::Forward); }),
              3704);
    ddConnections().gConnDDGeoRef = saved;
}

TEST_F(GeoPickTree, FixedListsComeOnceWhateverTheRequestSize) {
    // With load size 1 there is still one top node and all three fixed children: fixed lists come
    // whole whatever the chunk size.
    Tree tree(GeoPickLoader(false), 1);
    EXPECT_EQ(tree.model().topLevelCount(), 1);
    EXPECT_EQ(childTexts(tree.open(tree.walk({"United States"}))),
              (QStringList{"States", "Regions", "Metropolitan Areas"}));
}

TEST_F(GeoPickTree, KeyHeldByAnotherNodeIsLeftOff) {
    Tree tree(GeoPickLoader(false));
    // This node, added at the top level, already holds key 04000US06. When the states load,
    // California keeps its code but gets no key, and the key still finds the pinned node.
    ui::TreeNode& pinned =
        tree.model().addChild({}, QStringLiteral("04000US06"), QStringLiteral("Pinned"));
    ui::TreeNode& states = tree.open(tree.walk({"United States", "States"}));
    EXPECT_EQ(states.childCount(), 51);
    const ui::TreeNode& california = Tree::child(states, "California");
    EXPECT_EQ(california.key(), "");
    EXPECT_EQ(california.code(), "04000US06");
    EXPECT_EQ(tree.model().node(QStringLiteral("04000US06")), &pinned);
}
