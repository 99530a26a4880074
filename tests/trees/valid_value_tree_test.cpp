/*
 * Checks the valid-value trees: flat lists of one field's values read from DD_VALIDVAL. The sample
 * tests read construction fields. ValidValueChunks writes its own table to show how the skipped
 * title row and the chunk size interact.
 */
#include <gtest/gtest.h>

#include "core/DictFixture.h"
#include "trees/TreeHarness.h"
#include "trees/ValidValueTree.h"

using namespace treetest;

using ValidValueTree = SampleDictionary;

TEST_F(ValidValueTree, ConstructionLists) {
    Tree kinds(ValidValueLoader("CONKB", "Construction Kind of Business"));
    // The root's data key is "Title"; each value below is a leaf whose text joins the value and
    // its name with a space.
    EXPECT_EQ(describe(kinds.top()), (Node{"Construction Kind of Business", "Title", "", kAsk}));
    ui::TreeNode& root = kinds.open(kinds.top());
    ASSERT_EQ(root.childCount(), 10);
    EXPECT_EQ(describe(*root.child(0)),
              (Node{"0000 All kinds of business", "0000", "0000", kLeaf}));
    EXPECT_EQ(describe(*root.child(9)),
              (Node{"4200 Plumbing, heating, and air-conditioning work", "4200", "4200", kLeaf}));

    Tree types(ValidValueLoader("CONTYPE", "Type of Construction"));
    EXPECT_EQ(childTexts(types.open(types.top())).first(), "00 All types of construction");

    // A field without values shows nothing at all.
    Tree none(ValidValueLoader("NOSUCH'FIELD", "None"));
    // Not even a root is made: topLevelCount is 0 for a field with no rows.
    EXPECT_EQ(none.model().topLevelCount(), 0);
}

class ValidValueChunks : public dictfixture::DictFolder {};

TEST_F(ValidValueChunks, TitleRowsAreSkippedAndCountAmongRowsRead) {
    QStringList rows{"create table DD_VALIDVAL (FLDNAME text, FLDVALUE text, LSCNAME text)",
                     "insert into DD_VALIDVAL values ('K', '05', 'Title')",
                     "insert into DD_VALIDVAL values ('K', 'title', 'The field')",
                     "insert into DD_VALIDVAL values ('K', '10', null)",
                     "insert into DD_VALIDVAL values ('OTHER', '11', 'x')"};
    for (int i = 20; i < 60; ++i) {
        rows << QStringLiteral("insert into DD_VALIDVAL values ('K', 'u%1', 'V%1')").arg(i);
    }
    // Field K gets 43 rows: "05", "title", "10" and u20 to u59; the OTHER row belongs to another
    // field and never shows.
    replaceTable("DD_VALIDVAL", rows);
    // The connections are opened after the table is replaced, so the tree reads these rows.
    OpenDDConnections();

    Tree tree(ValidValueLoader("K", "Root"), 30);
    ui::TreeNode& root = tree.top();
    root.setExpanded(true);
    // 35 rows read, "title" among them.
    EXPECT_EQ(root.childCount(), 34);
    // Only the row whose value is "title" is skipped; a value whose name is "Title" stays.
    EXPECT_EQ(describe(*root.child(0)), (Node{"05 Title", "05", "05", kLeaf}));
    // A null name leaves the value followed by a lone space.
    EXPECT_EQ(root.child(1)->text(), "10 ");
    tree.fetchRest(root);
    // All 43 rows are read and the "title" row is dropped, leaving 42.
    ASSERT_EQ(root.childCount(), 42);
    EXPECT_EQ(root.child(41)->text(), "u59 V59");
}
