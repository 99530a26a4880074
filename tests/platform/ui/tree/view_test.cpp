#include <gtest/gtest.h>

#include <QAccessible>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include "platform/ui/tree/OnDemandTree.h"
#include "platform/ui/tree/TreeFixture.h"
#include "support/AccessibleEvents.h"

using treetest::MemoryLoader;
using ui::OnDemandTree;
using ui::TreeNode;

namespace {

// Runs the zero-delay passes the tree schedules; no waiting on a clock.
void settle() {
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
    }
}

class TreeView : public ::testing::Test {
  protected:
    void SetUp() override {
        source.lists[""] = {"Long", "Short", "Third"};
        for (int i = 0; i < 1000; ++i) {
            source.lists["Long"] << QStringLiteral("row %1").arg(i, 4, 10, QChar('0'));
        }
        source.lists["Short"] = {"s1", "s2"};
        tree.setLoader(source.loader());
        tree.setLoadSize(20);
        tree.resize(240, 300);
        tree.show();
        tree.reloadTopLevel();
        settle();
    }
    QModelIndex indexOf(TreeNode& node) { return tree.nodes().indexOf(node); }
    QPoint centreOf(TreeNode& node) { return tree.visualRect(indexOf(node)).center(); }
    // The user drags the scroll bar to one end, again and again, until the level is in.
    void scrollUntilLoaded(TreeNode& level, bool toBottom) {
        for (int passes = 0; tree.nodes().moreToCome(&level) && passes < 500; ++passes) {
            toBottom ? tree.scrollToBottom() : tree.scrollToTop();
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(level.childCount(), 1000);
    }

    MemoryLoader source;
    OnDemandTree tree;
};

TEST_F(TreeView, LongLevelLoadsAsItScrollsIntoView) {
    TreeNode& level = *tree.node(1);
    tree.expand(indexOf(level));  // as a click on the expander does
    settle();
    EXPECT_TRUE(level.isExpanded());
    const int firstScreen = level.childCount();
    EXPECT_GE(firstScreen, 20);
    EXPECT_LT(firstScreen, 100) << "only what is on screen is asked for";

    scrollUntilLoaded(level, true);
    EXPECT_EQ(level.child(999)->text(), "row 0999");
}

TEST_F(TreeView, LevelLoadedBackwardsGrowsAsItScrollsUp) {
    TreeNode& level = *tree.node(1);
    tree.nodes().loadChildren(&level, ui::FetchDirection::Backward);
    level.setExpanded(true);
    settle();
    EXPECT_EQ(level.child(level.childCount() - 1)->text(), "row 0999");
    EXPECT_LT(level.childCount(), 200) << "the rows on screen keep their place";

    scrollUntilLoaded(level, false);
    EXPECT_EQ(level.child(0)->text(), "row 0000");
}

// The moving keys walk a long level as if it were loaded whole, and the current node stays in
// sight: End lands on the tree's last row, Up from the row below the level on its last row,
// Down from the last row loaded on the next, PageDown and PageUp a page at a time. The keys
// come faster than the tree loads: no pass of the event loop between them.
TEST_F(TreeView, KeysWalkALevelNotYetLoaded) {
    const auto current = [this] { return tree.nodes().nodeAt(tree.currentIndex()); };
    const auto inSight = [this] {
        const QRect row = tree.visualRect(tree.currentIndex());
        return row.isValid() && tree.viewport()->rect().contains(row);
    };
    struct Walk {
        const char* name;
        Qt::Key from;  // pressed once after Home
        std::vector<Qt::Key> keys;
        const char* lands;  // empty: a row of the long level past its first chunk
    };
    const Walk walks[] = {
        {"End", Qt::Key_End, {}, "Third"},
        {"End, Up, Up", Qt::Key_End, {Qt::Key_Up, Qt::Key_Up}, "row 0999"},
        {"End, Up x3", Qt::Key_End, {Qt::Key_Up, Qt::Key_Up, Qt::Key_Up}, "row 0998"},
        {"Down past the first chunk", Qt::Key_Home, std::vector<Qt::Key>(30, Qt::Key_Down),
         "row 0029"},
        {"PageDown", Qt::Key_Home, std::vector<Qt::Key>(3, Qt::Key_PageDown), ""},
        {"PageUp from below", Qt::Key_End, {Qt::Key_Up, Qt::Key_PageUp}, ""},
    };
    for (const Walk& walk : walks) {
        tree.reloadTopLevel();
        TreeNode& level = *tree.node(1);
        level.setExpanded(true);
        settle();
        ASSERT_TRUE(tree.nodes().moreToCome(&level));
        QTest::keyClick(&tree, Qt::Key_Home);
        QTest::keyClick(&tree, walk.from);
        for (const Qt::Key key : walk.keys) {
            QTest::keyClick(&tree, key);
        }
        settle();
        TreeNode* at = current();
        ASSERT_NE(at, nullptr) << walk.name;
        if (*walk.lands) {
            EXPECT_EQ(at->text(), walk.lands) << walk.name;
        } else {
            EXPECT_EQ(at->parent(), &level) << walk.name << ": " << at->text().toStdString();
            EXPECT_GT(tree.nodes().indexOf(*at).row(), 20) << walk.name;
        }
        EXPECT_TRUE(inSight()) << walk.name;
        // Up and Down go on row by row from there, the current row in sight.
        QTest::keyClick(&tree, Qt::Key_Up);
        QTest::keyClick(&tree, Qt::Key_Down);
        settle();
        EXPECT_EQ(current(), at) << walk.name;
        EXPECT_TRUE(inSight()) << walk.name;
    }
}

// A top level that loads in chunks: End lands on its real last node, Home on its first.
TEST_F(TreeView, EndReachesTheLastNodeOfALongTopLevel) {
    source.lists[""].clear();
    for (int i = 0; i < 500; ++i) {
        source.lists[""] << QStringLiteral("top %1").arg(i, 3, 10, QChar('0'));
    }
    tree.reloadTopLevel();
    settle();
    ASSERT_TRUE(tree.nodes().moreToCome(nullptr));
    tree.setCurrentIndex(indexOf(*tree.node(1)));
    QTest::keyClick(&tree, Qt::Key_End);
    settle();
    EXPECT_EQ(tree.nodes().nodeAt(tree.currentIndex())->text(), "top 499");
    QTest::keyClick(&tree, Qt::Key_Up);
    EXPECT_EQ(tree.nodes().nodeAt(tree.currentIndex())->text(), "top 498");
    QTest::keyClick(&tree, Qt::Key_Home);
    EXPECT_EQ(tree.nodes().nodeAt(tree.currentIndex())->text(), "top 000");
}

TEST_F(TreeView, ExpandedStateFollowsTheNode) {
    // Opened in code, a long level shows its first chunk and asks no more until it is seen.
    TreeNode& level = *tree.node(1);
    tree.setLoadSize(30);
    tree.resize(240, 120);
    source.log.clear();
    level.setExpanded(true);
    EXPECT_TRUE(tree.isExpanded(indexOf(level)));
    EXPECT_EQ(source.log, QStringList({"prepare Long", "fetch Long from - fwd"}));
    EXPECT_EQ(level.childCount(), 30);
    level.setExpanded(false);

    TreeNode& shortList = *tree.node(2);
    shortList.setExpanded(true);
    EXPECT_TRUE(tree.isExpanded(indexOf(shortList)));
    EXPECT_EQ(shortList.childCount(), 2);
    shortList.setExpanded(false);
    EXPECT_FALSE(tree.isExpanded(indexOf(shortList)));
    tree.expand(indexOf(shortList));
    EXPECT_TRUE(shortList.isExpanded());
}

TEST_F(TreeView, ClicksReachTheWindowWithTheNode) {
    TreeNode& second = *tree.node(2);
    QSignalSpy clicks(&tree, &OnDemandTree::nodeClicked);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, centreOf(second));
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).value<TreeNode*>(), &second);
    EXPECT_EQ(tree.selectedNode(), &second);
    QSignalSpy doubleClicks(&tree, &OnDemandTree::nodeDoubleClicked);
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, centreOf(second));
    ASSERT_EQ(doubleClicks.count(), 1);
    EXPECT_EQ(doubleClicks.at(0).at(0).value<TreeNode*>(), &second);

    // The right button reports where it was pressed; the hit test finds the node there.
    QSignalSpy buttons(&tree, &OnDemandTree::mouseButton);
    QTest::mousePress(tree.viewport(), Qt::RightButton, Qt::ShiftModifier, centreOf(second));
    ASSERT_EQ(buttons.count(), 1);
    const QList<QVariant> args = buttons.at(0);
    EXPECT_EQ(args.at(0).toInt(), 2);
    EXPECT_EQ(args.at(1).toInt(), 1);
    EXPECT_EQ(tree.nodeAt(QPoint(args.at(2).toInt(), args.at(3).toInt())), &second);
    EXPECT_EQ(tree.nodeAt(QPoint(5, 290)), nullptr);
}

TEST_F(TreeView, MultiSelectTakesCtrlClicksInTreeOrder) {
    tree.setMultiSelect(true);
    TreeNode& first = *tree.node(1);
    TreeNode& third = *tree.node(3);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, centreOf(third));
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::ControlModifier, centreOf(first));
    const auto selected = tree.selectedNodes();
    ASSERT_EQ(selected.size(), 2u);
    EXPECT_EQ(selected[0], &first);
    EXPECT_EQ(selected[1], &third);

    tree.setMultiSelect(false);
    EXPECT_EQ(tree.selectionMode(), QAbstractItemView::SingleSelection);
}

// The keyboard's way to the same choice: the moving keys only move the current node, Space
// chooses it alone and Ctrl+Space adds it, each a click on it.
TEST_F(TreeView, MultiSelectKeysChooseAsClicksDo) {
    tree.setMultiSelect(true);
    TreeNode& first = *tree.node(1);
    TreeNode& third = *tree.node(3);
    const std::pair<Qt::Key, Qt::KeyboardModifiers> downs[][2] = {
        {{Qt::Key_Down, Qt::NoModifier}, {Qt::Key_Down, Qt::NoModifier}},
        {{Qt::Key_Down, Qt::NoModifier}, {Qt::Key_Down, Qt::ControlModifier}},
        {{Qt::Key_Down, Qt::ShiftModifier}, {Qt::Key_End, Qt::NoModifier}},
    };
    for (const auto& moves : downs) {
        tree.setSelectedNode(nullptr);
        QSignalSpy clicks(&tree, &OnDemandTree::nodeClicked);
        QTest::keyClick(&tree, Qt::Key_Home);
        QTest::keyClick(&tree, Qt::Key_Space);
        for (const auto& [key, modifiers] : moves) {
            QTest::keyClick(&tree, key, modifiers);
            EXPECT_EQ(tree.selectedNodes(), std::vector<TreeNode*>{&first}) << "a move only moves";
        }
        QTest::keyClick(&tree, Qt::Key_Space, Qt::ControlModifier);
        EXPECT_EQ(tree.selectedNodes(), (std::vector<TreeNode*>{&first, &third}));
        ASSERT_EQ(clicks.count(), 2);
        EXPECT_EQ(clicks.at(1).at(0).value<TreeNode*>(), &third);
        QTest::keyClick(&tree, Qt::Key_Space, Qt::ControlModifier);
        EXPECT_EQ(tree.selectedNodes(), std::vector<TreeNode*>{&first}) << "and takes it away";
    }
}

TEST_F(TreeView, LoaderErrorOnUserExpansionIsReported) {
    tree.setLoader({nullptr, [](ui::FetchBuffer&) { throw AppError(err::DiskOrNetwork); }});
    QSignalSpy failures(&tree, &OnDemandTree::loadFailed);
    tree.expand(indexOf(*tree.node(2)));
    settle();
    ASSERT_GE(failures.count(), 1);
    EXPECT_EQ(failures.at(0).at(0).value<long>(), err::DiskOrNetwork);
}

TEST_F(TreeView, NodesTakeTheTreeFont) {
    tree.setFont(QFont(QStringLiteral("Serif"), 13));
    TreeNode& node = *tree.node(1);
    node.setBold(true);
    const QFont font = tree.nodes().data(indexOf(node), Qt::FontRole).value<QFont>();
    EXPECT_EQ(font.pointSize(), 13);
    EXPECT_TRUE(font.bold());
    EXPECT_TRUE(tree.uniformRowHeights());
    node.setFontSize(20);
    EXPECT_EQ(tree.nodes().data(indexOf(node), Qt::FontRole).value<QFont>().pointSize(), 20);
    // A taller row gets its own height.
    EXPECT_FALSE(tree.uniformRowHeights());
    EXPECT_GT(tree.visualRect(indexOf(node)).height(),
              tree.visualRect(indexOf(*tree.node(2))).height());
    tree.removeAll();
    EXPECT_TRUE(tree.uniformRowHeights());
}

QStringList& treeWarnings() {
    static QStringList caught;
    return caught;
}

// A screen reader counts the rows, the tree reloads, and the reader asks for the rows it
// counted before the tree is drawn again: each is there, and the toolkit warns of no invalid
// row. Runs where the accessibility bus is (TreeAccessibilityBus).
TEST_F(TreeView, AReaderAsksForRowsWhileTheTreeReloads) {
    AccessibleEvents events;
    if (!events.live()) {
        GTEST_SKIP() << "needs the accessibility bus: tests/browser/run-on-a11y-bus";
    }
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(&tree);
    ASSERT_NE(view, nullptr);
    const int counted = view->childCount();
    ASSERT_EQ(counted, 4);  // the hidden heading, then the three nodes
    treeWarnings().clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type != QtDebugMsg) {
                treeWarnings() << text;
            }
        });
    for (int pass = 0; pass < 2; ++pass) {
        tree.reloadTopLevel();
        QStringList texts;
        for (int i = 1; i < counted; ++i) {
            QAccessibleInterface* row = view->child(i);
            texts << (row ? row->text(QAccessible::Name) : QString());
        }
        EXPECT_EQ(texts, QStringList({"Long", "Short", "Third"})) << pass;
        settle();
    }
    qInstallMessageHandler(previous);
    EXPECT_EQ(treeWarnings(), QStringList());
}

}  // namespace
