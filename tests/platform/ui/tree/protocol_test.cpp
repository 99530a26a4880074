/*
 * Drives OnDemandTreeModel through MemoryLoader and checks the protocol from the loader's log.
 * Opening a node calls prepare once, then fetch is asked in chunks of the load size, each from the
 * last node added, until a fetch brings fewer rows than asked. The expand state decides whether a
 * node is asked at all. Further tests cover clearing and reloading, off-demand adding by key,
 * selection order, unique keys and what a loader error leaves.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "platform/ui/tree/TreeFixture.h"

using treetest::childTexts;
using treetest::MemoryLoader;
using ui::ExpandState;
using ui::FetchDirection;
using ui::OnDemandTreeModel;
using ui::TreeNode;

namespace {

// Seven rows against a load size of 3 split into chunks of 3, 3 and 1.
const QStringList kSeven = {"A", "B", "C", "D", "E", "F", "G"};

// One chunking run: the rows under the opened node and the MemoryLoader settings that shape each
// fetch.
struct ChunkCase {
    const char* name;
    QStringList rows;
    FetchDirection direction;
    int extra;
    int limit;
    bool wholeList;
    const char* children;  // after the level is drained
    const char* fetches;   // start node of each fetch request
};

void PrintTo(const ChunkCase& c, std::ostream* os) {
    *os << c.name;
}

class TreeChunks : public ::testing::TestWithParam<ChunkCase> {};

// Opening a node and asking on until the level is done, as a view scrolling down would.
TEST_P(TreeChunks, LevelArrivesInRequestedChunks) {
    const ChunkCase& c = GetParam();
    MemoryLoader source;
    source.lists[""] = {"root"};
    source.lists["root"] = c.rows;
    source.extra = c.extra;
    source.limit = c.limit;
    OnDemandTreeModel model;
    const auto tester = treetest::watch(model);
    model.setLoader(source.loader());
    model.setLoadSize(3);
    // Reloading loads the top level, so root exists before the chunked level is opened.
    model.reloadTopLevel();
    TreeNode* root = model.firstNode();
    ASSERT_TRUE(root);

    source.log.clear();
    source.wholeList = c.wholeList;
    model.loadChildren(root, c.direction);
    const QModelIndex index = model.indexOf(*root);
    // Asked until the model reports nothing more is due; the guard stops a model that never does
    // after 20 requests.
    for (int guard = 0; model.canFetchMore(index) && guard < 20; ++guard) {
        model.fetchMore(index);
    }
    EXPECT_FALSE(model.moreToCome(root));
    EXPECT_EQ(childTexts(model, root), c.children);
    QStringList starts;
    // The first log line is root's prepare; in each fetch line, such as fetch root from C fwd, the
    // fourth word is the start node, - for none.
    for (const QString& line : source.log.mid(1)) {
        starts << line.section(' ', 3, 3);
    }
    EXPECT_EQ(source.log.first(), "prepare root");
    EXPECT_EQ(starts.join(','), c.fetches);
}

// With load size 3, a fetch adding fewer than 3 ends the level, otherwise another follows from the
// last node added: seven rows forward come as A B C, D E F, G; six rows need a third, empty fetch;
// backwards the chunks are G F E, D C B, A; with extra 1 the chunks of 4 and 3 end only on an
// empty third; a limit of 2 ends after A B; the whole list of 7 still gets one empty follow-up.
INSTANTIATE_TEST_SUITE_P(
    Protocol, TreeChunks,
    ::testing::Values(ChunkCase{"Forwards", kSeven, FetchDirection::Forward, 0, -1, false,
                                "A B C D E F G", "-,C,F"},
                      ChunkCase{"ExactMultipleAsksOnceMore", kSeven.mid(0, 6),
                                FetchDirection::Forward, 0, -1, false, "A B C D E F", "-,C,F"},
                      ChunkCase{"Backwards", kSeven, FetchDirection::Backward, 0, -1, false,
                                "A B C D E F G", "-,E,B"},
                      ChunkCase{"MoreThanAsked", kSeven, FetchDirection::Forward, 1, -1, false,
                                "A B C D E F G", "-,D,G"},
                      ChunkCase{"LoaderStopsEarly", kSeven, FetchDirection::Forward, 0, 2, false,
                                "A B", "-"},
                      ChunkCase{"WholeListAtOnce", kSeven, FetchDirection::Forward, 0, -1, true,
                                "A B C D E F G", "-,G"}),
    [](const auto& info) { return std::string(info.param.name); });

// Top has a Leaf child, an Ask child with no list, an Empty child with no list and Full with two
// rows; Other has no list. SetUp loads the top level.
class TreeProtocol : public ::testing::Test {
  protected:
    void SetUp() override {
        source.lists[""] = {"Top", "Other"};
        source.lists["Top"] = {"Leaf", "Ask", "Empty", "Full"};
        source.lists["Full"] = {"x", "y"};
        source.states["Leaf"] = ExpandState::Leaf;
        source.states["Ask"] = ExpandState::AskOnExpand;
        model.setLoader(source.loader());
        model.reloadTopLevel();
    }
    // Finds a loaded child by text with a linear scan; a missing one throws ItemNotFound, so the
    // test fails rather than use a null node.
    TreeNode& child(TreeNode& parent, const QString& text) {
        for (int i = 0; i < parent.childCount(); ++i) {
            if (parent.child(i)->text() == text) {
                return *parent.child(i);
            }
        }
        throw AppError(err::ItemNotFound);
    }

    MemoryLoader source;
    OnDemandTreeModel model;
};

// The whole top level came in the reload's one prepare and one fetch, and nothing more is due for
// it.
TEST_F(TreeProtocol, TopLevelIsAskedOnReloadOnly) {
    EXPECT_EQ(source.log, QStringList({"prepare -", "fetch - from - fwd"}));
    EXPECT_EQ(childTexts(model, nullptr), "Top Other");
    EXPECT_EQ(model.firstNode()->level(), 1);
    EXPECT_EQ(model.firstNode()->parent(), nullptr);
    EXPECT_FALSE(model.canFetchMore({}));
}

TEST_F(TreeProtocol, ExpandStateDecidesWhoIsAsked) {
    TreeNode& top = *model.firstNode();
    top.setExpanded(true);
    EXPECT_TRUE(top.isExpanded());
    ASSERT_EQ(childTexts(model, &top), "Leaf Ask Empty Full");
    source.log.clear();

    TreeNode& leaf = child(top, "Leaf");
    EXPECT_FALSE(model.hasChildren(model.indexOf(leaf)));
    leaf.setExpanded(true);
    EXPECT_TRUE(source.log.isEmpty()) << "a leaf is never asked";

    // Both 1 and 2 are asked on expansion; prepare saying "none" makes the node a leaf and
    // no fetch follows.
    TreeNode& ask = child(top, "Ask");
    EXPECT_TRUE(model.hasChildren(model.indexOf(ask)));
    ask.setExpanded(true);
    // MemoryLoader's prepare finds no list for Ask and says none.
    EXPECT_EQ(source.log, QStringList({"prepare Ask"}));
    EXPECT_EQ(ask.expandState(), ExpandState::Leaf);
    EXPECT_FALSE(model.hasChildren(model.indexOf(ask)));

    source.log.clear();
    TreeNode& full = child(top, "Full");
    full.setExpanded(true);
    EXPECT_EQ(source.log, QStringList({"prepare Full", "fetch Full from - fwd"}));
    EXPECT_EQ(childTexts(model, &full), "x y");
    // Levels count from 1 at the top: Top 1, Full 2, x 3; root() walks up to Top.
    EXPECT_EQ(full.child(0)->level(), 3);
    EXPECT_EQ(&full.child(0)->root(), &top);

    // Once loaded a node keeps its children.
    source.log.clear();
    full.setExpanded(false);
    full.setExpanded(true);
    EXPECT_TRUE(source.log.isEmpty());
}

// Other's fetch is replaced to change expand states from inside the loader after add; every other
// node is still served by MemoryLoader.
TEST_F(TreeProtocol, ExpandStateWrittenAfterAddCounts) {
    source.lists["Other"] = {"p", "q"};
    source.lists["p"] = {"p1"};
    source.lists["q"] = {"q1"};
    // Through the buffer: add with the default, then set it.
    model.setLoader({source.loader().prepare, [this](ui::FetchBuffer& buffer) {
                         const QString name = buffer.parent() ? buffer.parent()->text() : "";
                         if (name != "Other") {
                             source.fetch(buffer);
                             return;
                         }
                         // p is added as a leaf and turned into ask-on-expand, q the other way
                         // round; the later writes are what the model uses.
                         TreeNode& p = buffer.add("p", {}, "p");
                         EXPECT_EQ(p.expandState(), ExpandState::Leaf);
                         p.setExpandState(ExpandState::AskOnExpand);
                         p.setCode("P-CODE");
                         TreeNode& q = buffer.add("q", {}, "q", {}, ExpandState::HasChildren);
                         q.setExpandState(ExpandState::Leaf);
                     }});
    // With only the two top-level nodes loaded, node(2) is Other.
    TreeNode& other = *model.node(2);
    other.setExpanded(true);
    TreeNode& p = child(other, "p");
    TreeNode& q = child(other, "q");
    EXPECT_EQ(p.code(), "P-CODE");
    EXPECT_TRUE(model.hasChildren(model.indexOf(p)));
    EXPECT_FALSE(model.hasChildren(model.indexOf(q)));
    p.setExpanded(true);
    EXPECT_EQ(childTexts(model, &p), "p1");

    // Written on a shown node, it takes effect at once.
    source.log.clear();
    // q was a leaf with no children loaded; the new state makes the model offer a fetch for it at
    // once.
    q.setExpandState(ExpandState::AskOnExpand);
    EXPECT_TRUE(model.canFetchMore(model.indexOf(q)));
    q.setExpanded(true);
    EXPECT_EQ(source.log.first(), "prepare q");
}

// Prepare says there are children but fetch adds none: the node ends up a childless leaf.
TEST_F(TreeProtocol, FetchThatAddsNothingLeavesALeaf) {
    model.setLoader({[](TreeNode*, std::any&) { return true; }, [](ui::FetchBuffer&) {}});
    TreeNode& top = *model.firstNode();
    top.setExpanded(true);
    EXPECT_EQ(top.childCount(), 0);
    EXPECT_EQ(top.expandState(), ExpandState::Leaf);
}

// The loader keeps its cursor in the buffer's state, so two trees served by the same loader,
// and two nodes of one tree, each continue their own list.
TEST(TreeLoaderState, TreesExpandingTogetherGetTheirOwnChildren) {
    MemoryLoader source;
    source.lists[""] = {"Odd", "Even"};
    // Odd gets 1 3 5 7 9 and Even 2 4 6 8.
    for (int i = 1; i <= 9; ++i) {
        source.lists[i % 2 ? "Odd" : "Even"] << QString::number(i);
    }
    OnDemandTreeModel first;
    OnDemandTreeModel second;
    for (OnDemandTreeModel* model : {&first, &second}) {
        model->setLoader(source.loader());
        // Load size 2 makes each level take several fetches: Odd comes as 1 3, 5 7, 9.
        model->setLoadSize(2);
        model->reloadTopLevel();
    }
    // Odd is opened in both models and Even in the second, so one MemoryLoader serves three levels
    // at once.
    TreeNode& odd = *first.node(1);
    TreeNode& even = *second.node(2);
    TreeNode& oddToo = *second.node(1);
    odd.setExpanded(true);
    even.setExpanded(true);
    oddToo.setExpanded(true);
    // The rounds interleave the three levels, so a cursor shared between them would hand out rows
    // from the wrong list.
    for (int round = 0; round < 4; ++round) {
        first.fetchMore(first.indexOf(odd));
        second.fetchMore(second.indexOf(even));
        second.fetchMore(second.indexOf(oddToo));
    }
    EXPECT_EQ(childTexts(first, &odd), "1 3 5 7 9");
    EXPECT_EQ(childTexts(second, &even), "2 4 6 8");
    EXPECT_EQ(childTexts(second, &oddToo), "1 3 5 7 9");
}

TEST_F(TreeProtocol, RemoveAllAndReloadTopLevel) {
    const auto tester = treetest::watch(model);
    model.firstNode()->setExpanded(true);
    model.firstNode()->setKey("T");
    model.setMultiSelect(true);
    model.firstNode()->setSelected(true);
    EXPECT_GT(model.nodeCount(), 2);

    source.log.clear();
    // Clearing drops every node and key without calling the loader.
    model.clear();
    EXPECT_EQ(model.nodeCount(), 0);
    EXPECT_EQ(model.firstNode(), nullptr);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(model.canFetchMore({}));
    EXPECT_TRUE(source.log.isEmpty()) << "an emptied tree waits for a reload";
    EXPECT_EQ(model.node("T"), nullptr);

    // A hand-made top-level node with key T; the reload below replaces the top level, so only Top
    // and Other remain.
    model.addChild({}, "T", "made here");  // the key is free again
    model.reloadTopLevel();
    EXPECT_EQ(source.log, QStringList({"prepare -", "fetch - from - fwd"}));
    EXPECT_EQ(childTexts(model, nullptr), "Top Other");
    EXPECT_TRUE(model.selectedNodes().empty());
    EXPECT_EQ(model.selectedNode(), nullptr);
    EXPECT_FALSE(model.firstNode()->isExpanded());
}

TEST_F(TreeProtocol, OffDemandTheWindowAddsEverything) {
    // Off demand, reloading asks the loader nothing and the tree stays empty until nodes are
    // added.
    model.setLoadOnDemand(false);
    source.log.clear();
    model.reloadTopLevel();
    EXPECT_EQ(model.nodeCount(), 0);
    TreeNode& root = model.addChild({}, "rSC", "Data Item by Value");
    // The parent is found by its key rSC and the new node gets no key; here node(2) is this second
    // node added.
    TreeNode& item = model.addChild("rSC", {}, "Sales");
    item.setCode("SALES");
    EXPECT_EQ(item.parent(), &root);
    EXPECT_EQ(item.level(), 2);
    EXPECT_EQ(model.node("rSC"), &root);
    EXPECT_EQ(model.node(2), &item);
    root.setExpanded(true);
    item.setExpanded(true);
    EXPECT_TRUE(source.log.isEmpty());
    EXPECT_EQ(childTexts(model, &root), "Sales");
}

TEST_F(TreeProtocol, DirectChildrenAreNotAskedFor) {
    TreeNode& other = *model.node(2);
    // Other would be asked on expansion, but a child added directly counts as its loaded children.
    other.setExpandState(ExpandState::AskOnExpand);
    other.setKey("O");
    model.addChild("O", "O1", "made here");
    source.log.clear();
    other.setExpanded(true);
    EXPECT_TRUE(source.log.isEmpty());
    EXPECT_EQ(childTexts(model, &other), "made here");
}

TEST_F(TreeProtocol, SelectedNodesComeInTreeOrder) {
    const auto tester = treetest::watch(model);
    TreeNode& top = *model.node(1);
    top.setExpanded(true);
    TreeNode& full = child(top, "Full");
    full.setExpanded(true);
    TreeNode& other = *model.node(2);

    model.setMultiSelect(true);
    // Selected out of order; selectedNodes returns them top to bottom, each parent before its
    // children.
    for (TreeNode* node : {&other, full.child(1), &top, full.child(0), &child(top, "Ask")}) {
        node->setSelected(true);
    }
    QStringList order;
    for (TreeNode* node : model.selectedNodes()) {
        order << node->text();
    }
    EXPECT_EQ(order.join(' '), "Top Ask x y Other");
    child(top, "Ask").setSelected(false);
    EXPECT_FALSE(child(top, "Ask").isSelected());
    EXPECT_EQ(model.selectedNodes().size(), 4u);  // Top x y Other

    // One at a time: selecting a node drops the others.
    model.setMultiSelect(false);
    full.child(0)->setSelected(true);
    other.setSelected(true);
    ASSERT_EQ(model.selectedNodes().size(), 1u);
    EXPECT_EQ(model.selectedNode(), &other);
    model.setSelectedNode(&top);
    EXPECT_EQ(model.selectedNode(), &top);
    model.setSelectedNode(nullptr);
    EXPECT_EQ(model.selectedNode(), nullptr);
}

TEST_F(TreeProtocol, KeysAreUniqueInTheTree) {
    model.firstNode()->setKey("K");
    EXPECT_EQ(model.node("K"), model.firstNode());
    // Key lookup is case-sensitive.
    EXPECT_EQ(model.node("k"), nullptr);

    EXPECT_EQ(errorOf([&] { model.addChild({}, "K", "again"); }), err::KeyNotUnique);
    EXPECT_EQ(errorOf([&] { model.node(2)->setKey("K"); }), err::KeyNotUnique);
    // A parent key that no node has is ElementNotFound, not KeyNotUnique.
    EXPECT_EQ(errorOf([&] { model.addChild("missing", {}, "x"); }), err::ElementNotFound);
    EXPECT_EQ(AppError(err::KeyNotUnique).description(), "Key is not unique in collection");

    // Loaders skip the error and go on with the next row.
    source.lists["Other"] = {"K", "L", "K", "M"};
    // K is already Top's key, so both K rows fail with KeyNotUnique and are skipped; any other
    // error goes on up.
    model.setLoader({source.loader().prepare, [](ui::FetchBuffer& buffer) {
                         for (const char* key : {"K", "L", "K", "M"}) {
                             try {
                                 buffer.add(key, key);
                             } catch (const AppError& e) {
                                 if (e.number() != err::KeyNotUnique) {
                                     throw;
                                 }
                             }
                         }
                     }});
    TreeNode& other = *model.node(2);
    other.setExpandState(ExpandState::HasChildren);
    other.setExpanded(true);
    EXPECT_EQ(childTexts(model, &other), "L M");
    EXPECT_EQ(model.node("M")->parent(), &other);
}

TEST_F(TreeProtocol, LoaderErrorKeepsWhatWasAddedAndEndsTheLevel) {
    source.lists["Other"] = {"o"};
    // The fetch adds one row and then fails.
    model.setLoader({source.loader().prepare, [](ui::FetchBuffer& buffer) {
                         buffer.add("kept");
                         throw AppError(err::ItemNotFound);
                     }});
    TreeNode& top = *model.firstNode();
    // Called directly, the expansion passes the loader's error up to the caller.
    EXPECT_EQ(errorOf([&] { top.setExpanded(true); }), err::ItemNotFound);
    EXPECT_EQ(childTexts(model, &top), "kept");
    // The failed fetch ends Top's level: nothing more is offered for it.
    EXPECT_FALSE(model.canFetchMore(model.indexOf(top)));

    // Asked by a view, the error comes as a signal.
    long reported = 0;
    QObject::connect(&model, &OnDemandTreeModel::loadFailed,
                     [&](long number, const QString&) { reported = number; });
    // The loader set above fails on every fetch; here the error number reaches the connected slot
    // instead of leaving fetchMore.
    model.fetchMore(model.indexOf(*model.node(2)));
    EXPECT_EQ(reported, err::ItemNotFound);
}

}  // namespace
