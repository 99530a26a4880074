/*
 * Tests for the grid browser's filter pane. GridFilterPane's category slots are checked on their
 * own. The FilterPaneTest fixture copies the sample disc and runs optional SQL on the table's host
 * file. It then starts the main window and opens the table through File > Open, answering the file
 * dialog by script. Tests choose a category, click tree nodes and compare the grid's row count,
 * the filter text and the list of filters in force with counts queried straight from the host
 * file. The remaining tests cover the row filter dialog, GetGeoChildSQL, chunked tree loading,
 * requeries while rows arrive, and screen-reader reads that skip unless run under the
 * accessibility-bus harness.
 */
#include <gtest/gtest.h>

#include <map>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include "browser/GridFilterPane.h"
#include "browser/frmGridView.h"
#include "browser/frmSelRow.h"
#include "core/LookupCaches.h"
#include "finder/frmDataSet02.h"
#include "mainwin/frmMain.h"
#include "platform/base/AppError.h"
#include "platform/db/JetSql.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ShownText.h"
#include "platform/ui/tree/OnDemandTree.h"
#include "platform/ui/tree/OnDemandTreeModel.h"
#include "support/ErrorOf.h"
#include "support/OnBus.h"
#include "support/QStringPrinter.h"
#include "support/SampleDisc.h"
#include "support/ScriptedDialogs.h"
#include "trees/GridGeoTree.h"

// Geography and industry fields take their fixed slots wherever they come; the others fill
// the free slots in order, and a field past the last free slot is refused without taking one.
TEST(FilterPane, CategorySlots) {
    // A bare pane with no window: placeCategory takes a field, a title and a dictionary file, and
    // returns false when it refuses.
    GridFilterPane pane;
    // ST is placed first on purpose: it still lands in the first free slot, while the fixed fields
    // placed after it go to their own slots.
    ASSERT_TRUE(pane.placeCategory("ST", "State", "DD_STATE.mdb"));
    ASSERT_TRUE(pane.placeCategory("NAICS2002", "Industry", "ignored"));
    ASSERT_TRUE(pane.placeCategory("GEO_ID", "Area", ""));
    ASSERT_TRUE(pane.placeCategory("GEOTYPE", "Type", ""));
    // The GEOTYPE slot gets its table although no file was given.
    EXPECT_EQ(pane.slot(1).table, "DD_VALIDVAL");
    EXPECT_EQ(pane.slot(2).field, "GEO_ID");
    EXPECT_EQ(pane.slot(2).table, "DD_GEOREF");
    // The industry slot's table comes from the field name, so the third argument "ignored" has no
    // effect.
    EXPECT_EQ(pane.slot(3).table, "DD_NAICS2002");
    EXPECT_EQ(pane.slot(GridFilterPane::FirstFreeSlot).field, "ST");
    // The file name "DD_STATE.mdb" becomes the table "DD_STATE", with the extension dropped.
    EXPECT_EQ(pane.slot(GridFilterPane::FirstFreeSlot).table, "DD_STATE");

    // Fills the free slots that are left with F1, F2, and so on. The loop stops at the first
    // refusal, so placed ends one past the last accepted field. For example, with three free slots
    // left, F1 to F3 are taken, F4 is refused, placed is 4, and the last free slot holds F3.
    int placed = 1;
    while (pane.placeCategory(QStringLiteral("F%1").arg(placed), {}, {})) {
        ++placed;
    }
    EXPECT_EQ(pane.slot(GridFilterPane::DataItemSlot - 1).field,
              QStringLiteral("F%1").arg(placed - 1))
        << "the last free slot is taken, then no more";
    // DataItemSlot is not a free slot, and the refused field did not spill into it.
    EXPECT_TRUE(pane.slot(GridFilterPane::DataItemSlot).field.isEmpty());
    // Placing a fixed field a second time is still accepted once every free slot is full.
    EXPECT_TRUE(pane.placeCategory("GEO_ID", "Area", "")) << "fixed slots stay open";
    // After these placements the current tree index sits at DataItemSlot, not at GEO_ID's slot,
    // which was filled last.
    EXPECT_EQ(pane.curTreeIdx(), GridFilterPane::DataItemSlot);
    // SlotCount is one past the last slot. errorOf runs the lambda and returns the error it
    // raised, so an out-of-range slot() raises SubscriptOutOfRange instead of returning an empty
    // slot.
    EXPECT_EQ(errorOf([&] { pane.slot(GridFilterPane::SlotCount); }), err::SubscriptOutOfRange);
}

namespace {

// The program on a copy of the sample disc; tables open through File > Open.
class FilterPaneTest : public ::testing::Test {
  protected:
    // Opens one table as the user would. It records the table and its host file, copies the data
    // file onto the disc, and runs m_fixture's SQL on the host. It then starts the disc and the
    // main window, scripts the file dialog to answer with the copied path, and clicks File > Open.
    // It returns null when no subwindow opened or the newest one is not a grid view. m_fixture
    // must be set before this call.
    frmGridView* open(const QString& dbdir, const QString& table) {
        m_table = table;
        m_host = m_disc.hostDataFile(dbdir, table);
        const QString path = m_disc.addDataFile(dbdir, table);
        // The fixture SQL runs before start() and before the main window exists, so every later
        // read, by the program or by count(), sees the changed rows.
        for (const QString& sql : m_fixture) {
            SampleDisc::exec(m_host, {sql});
        }
        m_disc.start();
        m_main = std::make_unique<frmMain>();
        m_main->show();
        frmDataSet02::load();
        // The scripted dialogs live until open() returns, so they cover the file dialog that the
        // menu click raises.
        ScriptedDialogs dialogs;
        dialogs.expectFileOpen(path);
        m_main->mnuFileOpen_Click();
        const QList<QMdiSubWindow*> windows = m_main->mdiArea()->subWindowList();
        // The table just opened is the newest subwindow. qobject_cast yields null if it holds some
        // other form.
        return windows.isEmpty() ? nullptr : qobject_cast<frmGridView*>(windows.last()->widget());
    }
    // Closes the program while the fixture is still whole, before the disc copy and the other
    // members are destroyed.
    void TearDown() override { m_main.reset(); }

    // The expected count, read from the host file without going through the program. where must
    // start with a space: " where GEO_ID = '04000US06'" gives "select count(*) from VL0200A2 where
    // GEO_ID = '04000US06'". An empty where counts the whole table.
    qint64 count(const QString& where = {}) const {
        return dictfixture::queryText(m_host, "select count(*) from " + m_table + where)
            .toLongLong();
    }

    // Picks a category by the text the combo shows. The ASSERT inside this void helper only leaves
    // the helper, so the calling test goes on after a failure.
    static void choose(frmGridView& window, const QString& category) {
        const int index = window.cboCategory()->findText(category);
        ASSERT_GE(index, 0) << category.toStdString();
        window.cboCategory()->setCurrentIndex(index);
    }

    // Finds the first child with the given text. It expands the node first so the on-demand
    // children load, and passes null through so lookups can be nested.
    static ui::TreeNode* child(ui::TreeNode* node, const QString& text) {
        if (!node) {
            return nullptr;
        }
        node->setExpanded(true);
        for (int i = 0; i < node->childCount(); ++i) {
            if (node->child(i)->text() == text) {
                return node->child(i);
            }
        }
        return nullptr;
    }
    // Matches on code() without expanding, so it only finds children that are already loaded. Its
    // loop condition also passes null through.
    static ui::TreeNode* childCoded(ui::TreeNode* node, const QString& code) {
        for (int i = 0; node && i < node->childCount(); ++i) {
            if (node->child(i)->code() == code) {
                return node->child(i);
            }
        }
        return nullptr;
    }
    // Like child() but matched on dataKey. Because null in gives null out, a chain such as
    // childKeyed(childKeyed(root, a), b) needs only one ASSERT at the end to catch any missing
    // level.
    static ui::TreeNode* childKeyed(ui::TreeNode* node, const QString& dataKey) {
        if (!node) {
            return nullptr;
        }
        node->setExpanded(true);
        for (int i = 0; i < node->childCount(); ++i) {
            if (node->child(i)->dataKey() == dataKey) {
                return node->child(i);
            }
        }
        return nullptr;
    }

    // Selects the nodes (the first alone, the others added) and clicks the last.
    static void click(frmGridView& window, const std::vector<ui::TreeNode*>& nodes) {
        // nodes must not be empty, since the handler gets nodes.back(). The handler is called
        // directly rather than through a mouse press.
        ui::OnDemandTree& tree = *window.ssGridTree();
        // Clears the selection left by the previous step, so exactly the given nodes are selected.
        tree.setSelectedNode(nullptr);
        for (ui::TreeNode* node : nodes) {
            node->setSelected(true);
        }
        window.filterPane()->ssGridTree_NodeClick(nodes.back());
    }

    // The rows the grid holds now, every one of them arrived.
    static qint64 rows(frmGridView& window) { return window.rsTable()->recordCount(); }

    // The item texts in order. The tests use it for lstShop, the list of filters in force.
    static QStringList lines(const QListWidget& list) {
        QStringList texts;
        for (int i = 0; i < list.count(); ++i) {
            texts << list.item(i)->text();
        }
        return texts;
    }

    // A working copy of the sample disc. Data files are added to it before start().
    SampleDisc m_disc;
    // SQL run on the host file by open(). It stays empty unless a test fills it before calling
    // open().
    QStringList m_fixture;
    // The table that count() queries.
    QString m_table;
    // Path of the host data file, used for direct queries.
    QString m_host;
    // The program's main window, owned here and destroyed in TearDown.
    std::unique_ptr<frmMain> m_main;
};

}  // namespace

// The area tree: the United States, its level groups, states with their county and place
// groups; one state or several narrow the grid, and the list names them.
TEST_F(FilterPaneTest, GeographyTreeAndItsConditions) {
    frmGridView* window = open("Sector00", "VL0200A2");
    ASSERT_NE(window, nullptr);
    choose(*window, "Geographic area");
    // The category's root node carries the field name as its dataKey.
    ui::TreeNode* root = window->ssGridTree()->firstNode();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text(), "Geographic area");
    EXPECT_EQ(root->dataKey(), "GEO_ID");
    ui::TreeNode* us = childKeyed(root, "01000US");
    ASSERT_NE(us, nullptr);
    ui::TreeNode* states = childKeyed(us, "04000US");
    ASSERT_NE(states, nullptr);
    // The group already reports children before it is expanded, so the tree knows they exist
    // without loading them.
    EXPECT_EQ(states->expandState(), ui::ExpandState::HasChildren);
    ui::TreeNode* ca = childKeyed(states, "04000US06");
    ui::TreeNode* nv = childKeyed(states, "04000US32");
    ASSERT_TRUE(ca && nv);
    EXPECT_EQ(ca->expandState(), ui::ExpandState::HasChildren);
    // The county group's key joins its own level prefix to the digits of the state key under which
    // it sits.
    ui::TreeNode* counties = childKeyed(ca, "05000US06");
    ASSERT_NE(counties, nullptr);
    ASSERT_NE(childKeyed(ca, "E6000US06"), nullptr);
    counties->setExpanded(true);
    ASSERT_GT(counties->childCount(), 0);
    // Every county loaded under the group carries the group's key as its prefix.
    for (int i = 0; i < counties->childCount(); ++i) {
        EXPECT_TRUE(counties->child(i)->dataKey().startsWith("05000US06"));
    }

    // A single node gives an equality condition in slot 2, geography's fixed slot.
    click(*window, {ca});
    EXPECT_EQ(rows(*window), count(" where GEO_ID = '04000US06'"));
    // MaxRow holds the same count as text.
    EXPECT_EQ(window->MaxRow(), QString::number(count(" where GEO_ID = '04000US06'")));
    EXPECT_EQ(lines(*window->lstShop()), QStringList{ca->text()});
    EXPECT_EQ(window->strFilter(2), "(\"GEO_ID\" = '04000US06')");

    // Two nodes turn the condition into an in-list. The list of filters then shows the short keys
    // joined by a comma, where one node showed its full text.
    click(*window, {ca, nv});
    EXPECT_EQ(window->strFilter(2), "(\"GEO_ID\" in ('04000US06', '04000US32'))");
    EXPECT_EQ(lines(*window->lstShop()), QStringList{"CA, NV"});
    EXPECT_EQ(rows(*window), count(" where GEO_ID in ('04000US06', '04000US32')"));

    // A root click drops its category's condition: the whole table, and an empty list.
    click(*window, {root});
    // count() without a where: every row of the table.
    EXPECT_EQ(rows(*window), count());
    EXPECT_TRUE(lines(*window->lstShop()).isEmpty());
}

// The groups under "Metropolitan Areas and Components" carry the titles of their geography
// types, as they do under a combined area, where each read "No title". Opened by keyboard.
TEST_F(FilterPaneTest, MetropolitanGroupsCarryTheirTypeTitles) {
    frmGridView* window = open("Sector31", "VL0231A1");
    ASSERT_NE(window, nullptr);
    choose(*window, "Geographic area");
    ui::OnDemandTree& tree = *window->ssGridTree();
    ui::TreeNode* us = childKeyed(tree.firstNode(), "01000US");
    ui::TreeNode* metro = childKeyed(us, "MSA");
    ASSERT_NE(metro, nullptr);
    EXPECT_EQ(metro->text(), "Metropolitan Areas and Components");
    // The group is opened by keyboard: focus, the current index on the group's model row, then
    // Right, as a user would.
    tree.setFocus();
    tree.setCurrentIndex(tree.nodes().indexOf(*metro));
    QTest::keyClick(&tree, Qt::Key_Right);
    ASSERT_TRUE(metro->isExpanded());
    QStringList titles;
    for (int i = 0; i < metro->childCount(); ++i) {
        titles << metro->child(i)->text();
    }
    // The three group texts come from gGeoTypeTitles, in this order, for the type codes the test
    // names.
    EXPECT_EQ(titles, (QStringList{lookups().gGeoTypeTitles.value("07"),
                                   lookups().gGeoTypeTitles.value("08"),
                                   lookups().gGeoTypeTitles.value("09")}));
    EXPECT_FALSE(titles.contains("No title"));
    // The areas under a group still show their long titles.
    ui::TreeNode* metros = metro->child(1);
    metros->setExpanded(true);
    ASSERT_GT(metros->childCount(), 0);
    EXPECT_EQ(metros->child(0)->text(),
              lookups().gGeoRecs.Item(metros->child(0)->dataKey())->ID_Title3);
}

// A table of offshore areas alone (no nation, no states): its areas under a node of their own,
// whatever their codes.
TEST_F(FilterPaneTest, OffshoreAreasOfTheirOwnTable) {
    frmGridView* window = open("Sector00", "VL0200F1");
    ASSERT_NE(window, nullptr);
    choose(*window, "Geographic area");
    ui::TreeNode* root = window->ssGridTree()->firstNode();
    ASSERT_NE(root, nullptr);
    root->setExpanded(true);
    // Exactly one child: the table has no nation or state groups to place above it.
    ASSERT_EQ(root->childCount(), 1);
    ui::TreeNode* offshore = root->child(0);
    EXPECT_EQ(offshore->text(), "Offshore Areas");
    offshore->setExpanded(true);
    QStringList keys, titles;
    for (int i = 0; i < offshore->childCount(); ++i) {
        keys << offshore->child(i)->dataKey();
        titles << offshore->child(i)->text();
        // Every offshore area is a leaf, whatever its code.
        EXPECT_EQ(offshore->child(i)->expandState(), ui::ExpandState::Leaf);
    }
    EXPECT_EQ(keys, (QStringList{"04000US81", "04000US82", "04000US83"}));
    EXPECT_EQ(titles.at(1), "Gulf of Mexico Offshore Areas");

    // child(1) is the area keyed 04000US82, by the key order checked above.
    click(*window, {offshore->child(1)});
    EXPECT_EQ(rows(*window), count(" where GEO_ID = '04000US82'"));
    // Guards the equality above, which would also pass if both counts were 0.
    EXPECT_GT(rows(*window), 0);
}

// The industry tree: whole-level nodes once ahead of the first level, codes expandable only
// when a child has rows; Expand makes one node a prefix; two categories combine.
TEST_F(FilterPaneTest, IndustryTreeExpandAndTwoCategories) {
    frmGridView* window = open("Sector42", "VL0242A1");
    ASSERT_NE(window, nullptr);
    // Slot 3 is the industry slot (DD_NAICS2002 in CategorySlots). Its title names the category in
    // the combo.
    const QString industry = window->strTreeTitle(3);
    ASSERT_FALSE(industry.isEmpty());
    choose(*window, industry);
    // The Expand action shows for the industry category; it is hidden again once geography is
    // chosen.
    EXPECT_TRUE(window->filterPane()->expandAction()->isVisible());
    ui::TreeNode* root = window->ssGridTree()->firstNode();
    ASSERT_NE(root, nullptr);
    root->setExpanded(true);
    ASSERT_GT(root->childCount(), 1);
    EXPECT_EQ(root->child(0)->text(), "All Sectors (2-digit)");
    int wholeLevels = 0;
    for (int i = 0; i < root->childCount(); ++i) {
        // Whole-level nodes are the children whose dataKey holds "_". Five of them means one per
        // digit count from 2 to 6, even if the root's children arrive in chunks.
        wholeLevels += root->child(i)->dataKey().contains(u'_') ? 1 : 0;
    }
    EXPECT_EQ(wholeLevels, 5) << "once per level, not per chunk";
    ui::TreeNode* sector = childKeyed(root, "42");
    ASSERT_NE(sector, nullptr);
    EXPECT_EQ(sector->expandState(), ui::ExpandState::HasChildren);
    sector->setExpanded(true);
    ASSERT_GT(sector->childCount(), 0);
    ui::TreeNode* sub = sector->child(0);
    const QString code = sub->dataKey();
    // The first child of a sector is a 3-digit subsector code.
    EXPECT_EQ(code.size(), 3);

    // With Expand checked, one node becomes the prefix condition "like 'code%'".
    window->filterPane()->expandAction()->setChecked(true);
    click(*window, {sub});
    EXPECT_EQ(window->strFilter(3), "(\"NAICS2002\" like '" + code + "%')");
    EXPECT_EQ(rows(*window), count(" where NAICS2002 like '" + code + "%'"));
    EXPECT_EQ(lines(*window->lstShop()), QStringList{sub->text()}) << "one node: its text alone";
    // Unchecked again, so the next click takes codes exactly.
    window->filterPane()->expandAction()->setChecked(false);

    // The whole 2-digit level and one code together.
    click(*window, {root->child(0), sector});
    EXPECT_EQ(window->strFilter(3),
              "(\"NAICS2002\" in ('42') or \"NAICS2002\" like '##' or \"NAICS2002\" like '##-##')");

    // Geography hides Expand; the two conditions combine.
    choose(*window, "Geographic area");
    EXPECT_FALSE(window->filterPane()->expandAction()->isVisible());
    ui::TreeNode* ca =
        childKeyed(childKeyed(childKeyed(window->ssGridTree()->firstNode(), "01000US"), "04000US"),
                   "04000US06");
    ASSERT_NE(ca, nullptr);
    click(*window, {ca});
    // Each category's condition is parenthesised and the two are joined by and.
    const QString both =
        " where (NAICS2002 in ('42') or NAICS2002 glob '[0-9][0-9]' or NAICS2002 glob "
        "'[0-9][0-9]-[0-9][0-9]') and (GEO_ID = '04000US06')";
    EXPECT_EQ(rows(*window), count(both));
    // One line per category that has a condition.
    EXPECT_EQ(lines(*window->lstShop()).size(), 2);

    // Reset: the whole table, no list, the first category's tree open at its root.
    window->sscmdReset()->click();
    // Reset drops both conditions and returns the combo to its first entry with that tree's root
    // expanded.
    EXPECT_EQ(rows(*window), count());
    EXPECT_TRUE(lines(*window->lstShop()).isEmpty());
    EXPECT_EQ(window->cboCategory()->currentIndex(), 0);
    ASSERT_NE(window->ssGridTree()->firstNode(), nullptr);
    EXPECT_TRUE(window->ssGridTree()->firstNode()->isExpanded());
}

// A whole-level node takes the codes of as many digits as its caption says (the 2-digit one the
// sector ranges too), clicked alone or with Ctrl beside another, also under an area: never a
// range such as 44-45 for its five characters.
TEST_F(FilterPaneTest, WholeLevelNodesTakeTheCodesOfTheirDigits) {
    frmGridView* window = open("Sector44", "VL0244A1");
    ASSERT_NE(window, nullptr);
    // A precondition: rows coded '44-45' exist, so leaving them out of the 5-digit level can be
    // seen.
    ASSERT_GT(count(" where NAICS2002 = '44-45'"), 0) << "a five-character range to leave out";
    // The codes of n digits, counted with the engine directly; the ranges are sectors.
    const auto digits = [](int n) {
        const QString codes =
            QStringLiteral("(length(NAICS2002) = %1 and NAICS2002 not glob '*[^0-9]*')").arg(n);
        return n == 2 ? "(" + codes + " or NAICS2002 glob '[0-9][0-9]-[0-9][0-9]')" : codes;
    };
    choose(*window, window->strTreeTitle(3));
    ui::OnDemandTree& tree = *window->ssGridTree();
    ui::TreeNode* root = tree.firstNode();
    ASSERT_NE(root, nullptr);
    root->setExpanded(true);
    // The mouse on a node of the shown tree, as the user clicks.
    const auto mouse = [&tree](ui::TreeNode* node, Qt::KeyboardModifiers modifiers = {}) {
        tree.ensureNodeVisible(*node);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, modifiers,
                          tree.visualRect(tree.nodes().indexOf(*node)).center());
    };
    const std::pair<int, QString> captions[] = {{2, "All Sectors (2-digit)"},
                                                {3, "All Subsectors (3-digit)"},
                                                {4, "All Industry Groups (4-digit)"},
                                                {5, "All Industries (5-digit)"},
                                                {6, "All US Industries (6-digit)"}};
    std::map<int, ui::TreeNode*> levels;
    // Each level is clicked without a modifier, so it replaces the previous selection and is
    // counted alone.
    for (const auto& [n, caption] : captions) {
        SCOPED_TRACE(caption.toStdString());
        ui::TreeNode* level = child(root, caption);
        ASSERT_NE(level, nullptr);
        levels[n] = level;
        mouse(level);
        EXPECT_EQ(rows(*window), count(" where " + digits(n)));
    }
    // A plain click on level 3, then Ctrl on level 5, adds the second level: the rows of either
    // digit count.
    mouse(levels[3]);
    mouse(levels[5], Qt::ControlModifier);
    const QString both = digits(3) + " or " + digits(5);
    EXPECT_EQ(rows(*window), count(" where " + both));

    choose(*window, "Geographic area");
    ui::TreeNode* ca =
        childKeyed(childKeyed(childKeyed(window->ssGridTree()->firstNode(), "01000US"), "04000US"),
                   "04000US06");
    ASSERT_NE(ca, nullptr);
    mouse(ca);
    // The two levels are parenthesised together and joined by and to the geography condition.
    EXPECT_EQ(rows(*window), count(" where (" + both + ") and GEO_ID = '04000US06'"));
}

// Coded values: each under its title, Null and '' as one "NA" that finds both; a key with an
// apostrophe, "_" or "%" is matched exactly, also as a prefix while Expand is pressed.
TEST_F(FilterPaneTest, CodedValuesWithNullAndApostrophe) {
    // Each update hits every k-th rowid, and later updates overwrite earlier ones. Rowid 143 = 11
    // × 13 ends as '', not A'B. 'AX1' and '55' are there to be wrongly caught if '_' or '%' worked
    // as pattern characters. Rows hit by none keep their own values.
    m_fixture = {"update VL0254A1 set OPTAX = 'A''B' where rowid % 11 = 0",
                 "update VL0254A1 set OPTAX = '' where rowid % 13 = 0",
                 "update VL0254A1 set OPTAX = 'A_1' where rowid % 17 = 0",
                 "update VL0254A1 set OPTAX = 'AX1' where rowid % 19 = 0",
                 "update VL0254A1 set OPTAX = '5%' where rowid % 23 = 0",
                 "update VL0254A1 set OPTAX = '55' where rowid % 29 = 0"};
    frmGridView* window = open("Sector54", "VL0254A1");
    ASSERT_NE(window, nullptr);
    // Both Null and '' must exist for the single NA node to be shown finding both.
    ASSERT_GT(count(" where OPTAX is null"), 0);
    ASSERT_GT(count(" where OPTAX = ''"), 0);
    choose(*window, "Tax status");
    ui::TreeNode* root = window->ssGridTree()->firstNode();
    ASSERT_NE(root, nullptr);
    ui::TreeNode* na = child(root, "NA");
    ASSERT_NE(na, nullptr);
    // The NA node's dataKey is the empty string.
    EXPECT_EQ(na->dataKey(), "");
    int naNodes = 0;
    for (int i = 0; i < root->childCount(); ++i) {
        naNodes += root->child(i)->text() == u"NA" ? 1 : 0;
    }
    EXPECT_EQ(naNodes, 1) << "Null and '' are one node";
    click(*window, {na});
    EXPECT_EQ(rows(*window), count(" where OPTAX is null or OPTAX = ''"));

    // Values with the pattern characters: alone, with Expand, and among others.
    ui::TreeNode* underscore = childKeyed(root, "A_1");
    ui::TreeNode* percent = childKeyed(root, "5%");
    ASSERT_NE(underscore, nullptr);
    ASSERT_NE(percent, nullptr);
    click(*window, {underscore});
    // This category sits in a free slot, so its index is read from curTreeIdx. Its condition keeps
    // '_' literal in an equality.
    EXPECT_EQ(window->strFilter(window->filterPane()->curTreeIdx()), "(\"OPTAX\" = 'A_1')");
    EXPECT_EQ(rows(*window), count(" where OPTAX = 'A_1'"));
    EXPECT_EQ(lines(*window->lstShop()), QStringList{"A_1"});
    // With Expand checked, each key is still matched as a prefix of itself only: 'A_1' must not
    // find 'AX1', and '5%' must not find '55'.
    window->filterPane()->expandAction()->setChecked(true);
    for (ui::TreeNode* node : {underscore, percent}) {
        click(*window, {node});
        // db::quote builds the SQL literal for the key, so the count matches only rows equal to
        // it.
        EXPECT_EQ(rows(*window), count(" where OPTAX = " + db::quote(node->dataKey())))
            << node->dataKey().toStdString() << ": a prefix of itself only";
    }
    window->filterPane()->expandAction()->setChecked(false);
    // The two values go into one in-list and NA adds the Null-or-'' test. The list of filters
    // still shows a single line for the category.
    click(*window, {underscore, percent, na});
    EXPECT_EQ(rows(*window), count(" where OPTAX in ('A_1', '5%') or OPTAX is null or OPTAX = ''"));
    EXPECT_EQ(lines(*window->lstShop()).size(), 1);
    ui::TreeNode* odd = childKeyed(root, "A'B");
    ASSERT_NE(odd, nullptr);
    // A'B is not in the category's list of values, so the node shows the raw value as its text.
    EXPECT_EQ(odd->text(), "A'B") << "a value the list lacks shows itself";
    click(*window, {odd});
    EXPECT_EQ(rows(*window), count(" where OPTAX = 'A''B'"));
    click(*window, {na, odd});
    EXPECT_EQ(rows(*window), count(" where OPTAX = 'A''B' or OPTAX is null or OPTAX = ''"));
}

// Coded values that differ only after a NUL are nodes of their own and select their own rows,
// alone and together; letter case still makes no value of its own.
TEST_F(FilterPaneTest, ValuesDifferingAfterANulAreNodesOfTheirOwn) {
    // Three values with a NUL in the middle. The second differs from the first only in letter
    // case.
    m_fixture = {"update VL0254A1 set OPTAX = 'N' || char(0) || 'B' where rowid % 11 = 0",
                 "update VL0254A1 set OPTAX = 'n' || char(0) || 'b' where rowid % 13 = 0",
                 "update VL0254A1 set OPTAX = 'N' || char(0) || 'C' where rowid % 17 = 0"};
    frmGridView* window = open("Sector54", "VL0254A1");
    ASSERT_NE(window, nullptr);
    // b covers both case forms of the first value and c covers the third. They are compared in hex
    // form, which takes in every byte past the NUL.
    const qint64 b = count(" where hex(OPTAX) in ('4E0042', '6E0062')");
    const qint64 c = count(" where hex(OPTAX) = '4E0043'");
    ASSERT_GT(b, 0);
    ASSERT_GT(c, 0);
    choose(*window, "Tax status");
    ui::TreeNode* root = window->ssGridTree()->firstNode();
    ASSERT_NE(root, nullptr);
    root->setExpanded(true);
    // Keys are upper-cased, so two nodes that differ only in case would land in one bucket. A
    // bucket of size 1 proves the tree merged them.
    std::map<QString, std::vector<ui::TreeNode*>> nodes;  // by the value in upper case
    for (int i = 0; i < root->childCount(); ++i) {
        nodes[root->child(i)->dataKey().toUpper()].push_back(root->child(i));
    }
    // The explicit length of 3 keeps the NUL; without a length, fromUtf16 would stop at it.
    const QString nulB = QString::fromUtf16(u"N\0B", 3);
    const QString nulC = QString::fromUtf16(u"N\0C", 3);
    ASSERT_EQ(nodes[nulB].size(), 1u) << "N\\0B and n\\0b are one node";
    ASSERT_EQ(nodes[nulC].size(), 1u);
    click(*window, {nodes[nulB].front()});
    EXPECT_EQ(rows(*window), b);
    click(*window, {nodes[nulC].front()});
    EXPECT_EQ(rows(*window), c);
    // The two values share no rows, so together they select exactly b + c rows.
    click(*window, {nodes[nulB].front(), nodes[nulC].front()});
    EXPECT_EQ(rows(*window), b + c);
}

// A coded value holding a NUL reaches a screen reader whole, its NUL as the screen shows it: its
// node of the tree, its line in the list of filters in force and its cells in the grid. Runs
// under tests/browser/run-on-a11y-bus (FilterAccessibilityBus).
TEST_F(FilterPaneTest, AValueWithANulReadsWholeOnTheBus) {
    // onbus::available() is false outside the harness, and the test is then skipped.
    if (!onbus::available()) {
        GTEST_SKIP() << "runs under tests/browser/run-on-a11y-bus";
    }
    // Waits up to 10 s for Qt accessibility to become active; until then the bus cannot see the
    // widgets.
    ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000));
    m_fixture = {"update VL0254A1 set OPTAX = 'N' || char(0) || 'L' where rowid % 11 = 0"};
    frmGridView* window = open("Sector54", "VL0254A1");
    ASSERT_NE(window, nullptr);
    choose(*window, "Tax status");
    const QString stored = QString::fromUtf16(u"N\0L", 3);
    // The node is looked up by the stored value, with its NUL.
    ui::TreeNode* node = childKeyed(window->ssGridTree()->firstNode(), stored);
    ASSERT_NE(node, nullptr);
    click(*window, {node});
    ASSERT_EQ(rows(*window), count(" where OPTAX = 'N' || char(0) || 'L'"));
    ASSERT_GT(rows(*window), 0);

    // Three steps, with one result each in order: the names under the tree named "Filter tree",
    // the names in the list "Filters in force", and row 0 of the grid's table.
    const onbus::Outcome read = onbus::run(
        {"names|tree:Filter tree", "names|list:Filters in force", "row|table:VL0254A1|0"});
    // A skipped outcome means the bus could not be used here. The reason is passed on to the skip.
    if (read.skipped) {
        GTEST_SKIP() << read.failure.toStdString();
    }
    ASSERT_TRUE(read.failure.isEmpty()) << read.failure.toStdString();
    ASSERT_EQ(read.results.size(), 3);
    const auto names = [&](int step) {
        QStringList texts;
        for (const QJsonValue name : read.results[step].toArray()) {
            texts << name.toString();
        }
        return texts;
    };
    // shownText turns the NUL into U+FFFD. Every read below must carry that same shown form.
    const QString shown = ui::shownText(stored);
    EXPECT_EQ(shown, QStringLiteral("N\uFFFDL"));
    EXPECT_TRUE(names(0).contains(shown)) << names(0).join(u'|').toStdString();
    EXPECT_EQ(names(1), QStringList{shown});
    EXPECT_TRUE(names(2).contains(shown)) << names(2).join(u'|').toStdString();
}

// A screen reader chooses the row filter's operator through the real accessibility bus, by the
// item's action and by the list's selection, and the grid is narrowed by the operator chosen.
// Runs under tests/browser/run-on-a11y-bus (FilterAccessibilityBus).
TEST_F(FilterPaneTest, RowFilterOperatorChosenOnTheBus) {
    if (!onbus::available()) {
        GTEST_SKIP() << "runs under tests/browser/run-on-a11y-bus";
    }
    ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000));
    frmGridView* window = open("Sector42", "VL0242A1");
    ASSERT_NE(window, nullptr);
    choose(*window, "Data item by Value");
    ui::TreeNode* root = window->ssGridTree()->firstNode();
    ASSERT_NE(root, nullptr);
    ui::TreeNode* estab = childCoded(root, "ESTAB");
    ASSERT_NE(estab, nullptr);
    ScriptedDialogs dialogs;
    // The script runs when frmSelRow opens, which the node click at the end of the test causes.
    dialogs.expectWindow([&](QDialog& dialog) {
        auto& rows = static_cast<frmSelRow&>(dialog);
        rows.show();
        rows.activateWindow();
        // The bus acts on the active window, so the dialog must be active before any step runs.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &rows; }));
        // Each step finds the combo by its current text. The first toggles the item "Less than"
        // while the combo reads "Equal to". The second selects ">=" while it reads "Less than", so
        // the second step relies on the first having worked.
        const std::pair<QString, QString> steps[] = {
            {"act|combo box:Equal to ( = )/list item:Less than ( < )|Toggle", "<"},
            {"select|combo box:Less than ( < )/list item:Greater than or equal to ( >= )", ">="},
        };
        for (const auto& [step, op] : steps) {
            const onbus::Outcome chosen = onbus::run({step});
            if (chosen.skipped) {
                // The dialog is cancelled before skipping, so the modal dialog closes and the node
                // click can return.
                rows.cmdCancel()->click();
                GTEST_SKIP() << chosen.failure.toStdString();
            }
            EXPECT_TRUE(chosen.failure.isEmpty()) << chosen.failure.toStdString();
            EXPECT_EQ(frmSelRow::FldOp(), op) << step.toStdString();
        }
        // With ">=" chosen on the bus, 100 and OK give the condition checked below.
        rows.txtDataItems()->setText("100");
        rows.cmdOk()->click();
    });
    // The click opens the dialog modally. When it returns, the scripted OK has applied the
    // condition.
    window->filterPane()->ssGridTree_NodeClick(estab);
    EXPECT_EQ(rows(*window), count(" where ESTAB >= 100"));
    EXPECT_EQ(lines(*window->lstShop()), QStringList{"(ESTAB >= 100)   *"});
}

// A dictionary heading holding a NUL reads whole on the bus, as the tree reads it: the grid's
// heading, the category list's entry, and the list's name while the category is chosen.
// Runs under tests/browser/run-on-a11y-bus (FilterAccessibilityBus).
TEST_F(FilterPaneTest, AHeadingWithANulReadsWholeOnTheBus) {
    if (!onbus::available()) {
        GTEST_SKIP() << "runs under tests/browser/run-on-a11y-bus";
    }
    ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000));
    for (const char* table : {"DD_FIELD", "DD_CDQPXFILEFLD"}) {
        SampleDisc::exec(m_disc.auxil(QLatin1String(table)),
                         {QStringLiteral("update %1 set colhead = 'Tax' || char(0) || 'status' "
                                         "where fldname = 'OPTAX'")
                              .arg(QLatin1String(table))});
    }
    frmGridView* window = open("Sector54", "VL0254A1");
    ASSERT_NE(window, nullptr);
    // The stored heading, NUL included; its length of 10 counts the NUL.
    const QString stored = QString::fromUtf16(u"Tax\0status", 10);
    const QString shown = ui::shownText(stored);
    QComboBox& categories = *window->cboCategory();
    // Comparing shown forms on both sides finds the entry, whichever form the combo item holds.
    for (int i = 0; i < categories.count(); ++i) {
        if (ui::shownText(categories.itemText(i)) == shown) {
            categories.setCurrentIndex(i);
        }
    }
    ASSERT_NE(window->ssGridTree()->firstNode(), nullptr);
    // The tree's root keeps the stored heading with its NUL, not the shown form.
    EXPECT_EQ(window->ssGridTree()->firstNode()->text(), stored) << "the category's own tree";

    // Each read on its own: the list is found by its name, then its entries are read.
    for (const QString& step :
         QStringList{"headings|table:VL0254A1",
                     "names|combo box:" + shown + "/list:", "names|tree:Filter tree"}) {
        // Each read runs on its own, so only results[0] exists. "combo box:…/list:" finds the
        // combo's list by the combo's name.
        const onbus::Outcome read = onbus::run({step});
        if (read.skipped) {
            GTEST_SKIP() << read.failure.toStdString();
        }
        EXPECT_TRUE(read.failure.isEmpty()) << read.failure.toStdString();
        QStringList texts;
        for (const QJsonValue name : read.results[0].toArray()) {
            texts << name.toString();
        }
        EXPECT_TRUE(texts.contains(shown))
            << step.toStdString() << ": " << texts.join(u'|').toStdString();
    }
}

// "Data item by Value": one node per value column; the row filter's comparison narrows the
// grid, a cancelled dialog changes nothing.
TEST_F(FilterPaneTest, DataItemFilter) {
    frmGridView* window = open("Sector42", "VL0242A1");
    ASSERT_NE(window, nullptr);
    choose(*window, "Data item by Value");
    ui::TreeNode* root = window->ssGridTree()->firstNode();
    ASSERT_NE(root, nullptr);
    // The root's text differs in letter case from the category's entry in the combo.
    EXPECT_EQ(root->text(), "Data Item by Value");
    ui::TreeNode* estab = childCoded(root, "ESTAB");
    ASSERT_NE(estab, nullptr);
    {
        ScriptedDialogs dialogs;
        dialogs.expectWindow([](QDialog& dialog) {
            auto& rows = static_cast<frmSelRow&>(dialog);
            // Index 3 of the operator combo gives ">=", as the expected filter shows.
            rows.cboOp()->setCurrentIndex(3);
            rows.txtDataItems()->setText("100");
            rows.cmdOk()->click();
        });
        window->filterPane()->ssGridTree_NodeClick(estab);
    }
    // The data-item condition goes to DataItemSlot, with the number unquoted.
    EXPECT_EQ(window->strFilter(GridFilterPane::DataItemSlot), "(\"ESTAB\" >= 100)");
    EXPECT_EQ(rows(*window), count(" where ESTAB >= 100"));
    EXPECT_EQ(lines(*window->lstShop()), QStringList{"(ESTAB >= 100)   *"});
    {
        ScriptedDialogs dialogs;
        // Cancel keeps the earlier condition, so the count does not change.
        dialogs.expectWindow(
            [](QDialog& dialog) { static_cast<frmSelRow&>(dialog).cmdCancel()->click(); });
        window->filterPane()->ssGridTree_NodeClick(estab);
    }
    EXPECT_EQ(rows(*window), count(" where ESTAB >= 100"));

    // A comparison that no row meets: the row counter has no row to stand on.
    {
        ScriptedDialogs dialogs;
        dialogs.expectWindow([](QDialog& dialog) {
            auto& rows = static_cast<frmSelRow&>(dialog);
            rows.cboOp()->setCurrentIndex(3);
            rows.txtDataItems()->setText("999999999");
            rows.cmdOk()->click();
        });
        window->filterPane()->ssGridTree_NodeClick(estab);
    }
    // No row meets 999999999.
    EXPECT_EQ(rows(*window), 0);
    // The counter runs on after the query. The test waits for it to stop before the records panel
    // is read.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->Counting(); }));
    EXPECT_EQ(m_main->panel(QStringLiteral("pnlRecs"))->text(), QStringLiteral("0 of 0"));
}

// The row filter's operators, its refusals and Reset.
TEST(SelRowDialog, OperatorsAndRefusals) {
    // Only the dialog is tested: the disc is started, but no table or main window is opened.
    SampleDisc disc;
    disc.start();
    // typed is sent as key presses; pasted is set directly and is used when typed is null. op is
    // the operator combo's index. messages answers the message boxes in order. value and fldOp are
    // what FldVal and FldOp should hold afterwards.
    struct Case {
        const char* typed;  // keys typed
        const char* pasted;
        int op;
        std::vector<ui::Answer> messages;
        bool accepted;
        const char* value;
        const char* fldOp;
    };
    // "1,000" typed gives one message and the value "1000". "-5" typed arrives as "5" with no
    // message, so the minus key is not taken. Pasted text skips key filtering: "12.5.1", "1; drop"
    // and "12\n" are each refused with a message, as is an empty entry.
    const Case cases[] = {
        {"1,000", nullptr, 1, {ui::Answer::OK}, true, "1000", ">"},
        {"-5", nullptr, 2, {}, true, "5", "<"},
        {nullptr, "12.5.1", 0, {ui::Answer::OK}, false, "", "="},
        {nullptr, "1; drop", 4, {ui::Answer::OK}, false, "", "<="},
        {nullptr, "12\n", 0, {ui::Answer::OK}, false, "", "="},
        {"", nullptr, 0, {ui::Answer::OK}, false, "", "="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : c.pasted);
        ScriptedDialogs dialogs;
        dialogs.expectWindow([&](QDialog& dialog) {
            auto& rows = static_cast<frmSelRow&>(dialog);
            // The operator is set before the value, and FldOp reflects it even when the entry is
            // refused.
            rows.cboOp()->setCurrentIndex(c.op);
            if (c.typed) {
                QTest::keyClicks(rows.txtDataItems(), c.typed);
            } else {
                rows.txtDataItems()->setText(c.pasted);
            }
            rows.cmdOk()->click();
            // A refused entry leaves the dialog open after its message, so the script cancels it.
            if (!c.accepted) {
                rows.cmdCancel()->click();
            }
        });
        // The message-box answers are queued before showModal, which raises them.
        for (ui::Answer answer : c.messages) {
            dialogs.expectMsgBox(answer);
        }
        frmSelRow::showModal("Establishments", "ESTAB");
        EXPECT_EQ(frmSelRow::Cancelled(), !c.accepted);
        if (c.accepted) {
            EXPECT_EQ(frmSelRow::FldVal(), c.value);
        }
        // FldOp follows the combo even for a refused entry: "<=" for op 4.
        EXPECT_EQ(frmSelRow::FldOp(), c.fldOp);
    }
    ScriptedDialogs dialogs;
    dialogs.expectWindow([](QDialog& dialog) {
        auto& rows = static_cast<frmSelRow&>(dialog);
        // The heading names the field, not the title "Establishments".
        EXPECT_EQ(rows.lblHeading()->text(), "Restrict the data values of ESTAB.");
        rows.cboOp()->setCurrentIndex(2);
        rows.txtDataItems()->setText("7");
        // Reset returns the operator to "=" and empties the value. The Return key then accepts the
        // dialog as OK does.
        rows.cmdReset()->click();
        EXPECT_EQ(frmSelRow::FldOp(), "=");
        EXPECT_TRUE(rows.txtDataItems()->text().isEmpty());
        QTest::keyClicks(rows.txtDataItems(), "42");
        QTest::keyClick(rows.txtDataItems(), Qt::Key_Return);
    });
    frmSelRow::showModal("Establishments", "ESTAB");
    EXPECT_FALSE(frmSelRow::Cancelled());
    EXPECT_EQ(frmSelRow::FldVal(), "42");
}

// The children condition of each kind of geography node.
TEST(FilterPane, GeoChildConditions) {
    struct Case {
        const char* key;
        const char* parent;
        const char* condition;
    };
    // "NONE" means no condition. The same key "MSA" gives a condition with an empty parent but
    // none under "01000US". In "E6000US06001" the two digits after "US" give st and the next three
    // give county. For "E6000US0'", st is "0'", and its apostrophe is doubled in the literal
    // '0'''.
    const Case cases[] = {
        {"04000US06", "04000US", "NONE"},
        {"01000US", "GEO_ID", "NONE"},
        {"04000US", "01000US", "geotype in ('02')"},
        {"04000IA", "GEO_ID", "geotype in ('02') and st >= '60' and st < '80'"},
        {"05000US06", "04000US06", "geotype in ('03') and st = '06'"},
        {"E6000US06001", "05000US06001", "geotype in ('05') and st = '06' and county = '001'"},
        {"05000US12345", "32000US12345", "geotype in ('03') and msa = '12345'"},
        {"MSA", "", "geotype in ('08', '09')"},
        {"MSA", "01000US", "NONE"},
        {"32000US123", "33000US123", "geotype in ('08') and csa = '123'"},
        {"E6000US0'", "04000US0'", "geotype in ('05') and st = '0'''"},
        {"GEOID", "", "NONE"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetGeoChildSQL(c.key, c.parent), c.condition) << c.key << " " << c.parent;
    }
}

// A long level arrives in chunks; each node goes on from its own rows, even when another node
// was opened between two chunks.
TEST_F(FilterPaneTest, ChunkedLevelsKeepTheirOwnRows) {
    frmGridView* window = open("Sector44", "VL0244A1");
    ASSERT_NE(window, nullptr);
    ui::OnDemandTree& tree = *window->ssGridTree();
    choose(*window, "Geographic area");
    // A load size of 100 while walking down to the states, so those levels load whole.
    tree.setLoadSize(100);
    ui::TreeNode* states = childKeyed(childKeyed(tree.firstNode(), "01000US"), "04000US");
    ASSERT_NE(states, nullptr);
    // The state with the most places and another with counties.
    const QString st =
        dictfixture::queryText(m_host,
                               "select st from VL0244A1 where geotype = '05' group by st order by "
                               "count(distinct GEO_ID) desc limit 1");
    const QString st2 = dictfixture::queryText(
        m_host, "select st from VL0244A1 where geotype = '03' and st <> '" + st +
                    "' group by st order by count(distinct GEO_ID) desc limit 1");
    ui::TreeNode* first = childKeyed(states, "04000US" + st);
    ui::TreeNode* second = childKeyed(states, "04000US" + st2);
    ASSERT_TRUE(first && second);
    ui::TreeNode* places = childKeyed(first, "E6000US" + st);
    ui::TreeNode* counties = childKeyed(second, "05000US" + st2);
    ASSERT_TRUE(places && counties);
    // Load size 3 is set before expanding, so each node loads its first three children and the
    // rest come through fetchMore.
    tree.setLoadSize(3);
    places->setExpanded(true);
    counties->setExpanded(true);
    ui::OnDemandTreeModel& model = tree.nodes();
    const QModelIndex placesIndex = model.indexOf(*places);
    const QModelIndex countiesIndex = model.indexOf(*counties);
    // Alternates fetches so the two nodes' chunks interleave. The loop ends once neither node can
    // fetch more.
    while (model.canFetchMore(placesIndex) || model.canFetchMore(countiesIndex)) {
        if (model.canFetchMore(placesIndex)) {
            model.fetchMore(placesIndex);
        }
        if (model.canFetchMore(countiesIndex)) {
            model.fetchMore(countiesIndex);
        }
    }
    // Collects the child keys and checks that keys starting "E6" are leaves while the others have
    // children.
    auto keys = [](const ui::TreeNode* node) {
        QStringList out;
        for (int i = 0; i < node->childCount(); ++i) {
            out << node->child(i)->dataKey();
            EXPECT_EQ(node->child(i)->expandState(), node->child(i)->dataKey().startsWith("E6")
                                                         ? ui::ExpandState::Leaf
                                                         : ui::ExpandState::HasChildren);
        }
        return out;
    };
    // Distinct GEO_IDs sorted by GEO_ID and joined by commas, then split again, so they compare in
    // the tree's order.
    auto expected = [&](const QString& where) {
        return dictfixture::queryText(m_host,
                                      "select group_concat(GEO_ID, ',') from (select "
                                      "distinct GEO_ID from VL0244A1 where " +
                                          where + " order by GEO_ID)")
            .split(u',');
    };
    // More than 3 children proves that more than one chunk arrived.
    EXPECT_GT(places->childCount(), 3);
    EXPECT_EQ(keys(places), expected("geotype = '05' and st = '" + st + "'"));
    EXPECT_EQ(keys(counties), expected("geotype = '03' and st = '" + st2 + "'"));
}

// A click while the previous query's rows still arrive: the grid and MaxRow follow the last.
TEST_F(FilterPaneTest, RequeryWhileRowsArrive) {
    frmGridView* window = open("Sector00", "VL0200Z1");
    ASSERT_NE(window, nullptr);
    choose(*window, window->strTreeTitle(3));
    ui::TreeNode* root = window->ssGridTree()->firstNode();
    ASSERT_NE(root, nullptr);
    ui::TreeNode* sector = childKeyed(root, "42");
    ASSERT_NE(sector, nullptr);
    click(*window, {sector});
    click(*window, {root});  // the whole table: its rows take a while
    click(*window, {sector});
    // After the third click, MaxRow and the grid follow the sector's query, not the whole-table
    // query still arriving.
    EXPECT_EQ(window->MaxRow(), QString::number(count(" where NAICS2002 = '42'")));
    EXPECT_EQ(rows(*window), count(" where NAICS2002 = '42'"));
}

// Expand with several nodes lists them exactly and warns; the right button names the node
// under the pointer in the status line.
TEST_F(FilterPaneTest, ExpandWarningAndRightButton) {
    frmGridView* window = open("Sector42", "VL0242A1");
    ASSERT_NE(window, nullptr);
    choose(*window, window->strTreeTitle(3));
    ui::TreeNode* sector = childKeyed(window->ssGridTree()->firstNode(), "42");
    ASSERT_NE(sector, nullptr);
    sector->setExpanded(true);
    ASSERT_GE(sector->childCount(), 2);
    ui::TreeNode* a = sector->child(0);
    ui::TreeNode* b = sector->child(1);
    // With Expand checked and two nodes, the filter is an exact in-list, not two prefixes. The
    // status line warns, and the list still marks each key with "*".
    window->filterPane()->expandAction()->setChecked(true);
    click(*window, {a, b});
    EXPECT_EQ(window->strFilter(3),
              "(\"NAICS2002\" in ('" + a->dataKey() + "', '" + b->dataKey() + "'))");
    EXPECT_EQ(m_main->statusText(),
              "Can't select more then one node if the expand button is pressed");
    EXPECT_EQ(lines(*window->lstShop()), QStringList{a->dataKey() + "*, " + b->dataKey() + "*"});

    ui::OnDemandTree& tree = *window->ssGridTree();
    const QRect place = tree.visualRect(tree.nodes().indexOf(*a));
    // A right-button press at the centre of a's row puts its text and key in the status line.
    window->filterPane()->ssGridTree_MouseButton(2, 0, place.center().x(), place.center().y());
    EXPECT_EQ(m_main->statusText(), a->text() + " " + a->dataKey());
    // A point near the viewport's bottom, below the rows.
    window->filterPane()->ssGridTree_MouseButton(2, 0, 5, tree.viewport()->height() - 2);
    EXPECT_EQ(m_main->statusText(), a->text() + " " + a->dataKey()) << "blank space: unchanged";
}

// Expand pressed, a code and a whole level chosen by the mouse: both listed, the code taken
// exactly, and the same warning as for two codes, whole levels counted as chosen nodes.
TEST_F(FilterPaneTest, ExpandWarnsForACodeBesideAWholeLevel) {
    frmGridView* window = open("Sector31", "VL0231A1");
    ASSERT_NE(window, nullptr);
    choose(*window, window->strTreeTitle(3));
    ui::OnDemandTree& tree = *window->ssGridTree();
    ui::TreeNode* root = tree.firstNode();
    ui::TreeNode* level = child(root, "All Sectors (2-digit)");
    ui::TreeNode* code = childKeyed(childKeyed(root, "31-33"), "311");
    ASSERT_TRUE(level && code);
    // The Expand button is the toolbar's widget for the action. Clicking it with the mouse checks
    // the action the way the user would.
    QWidget* expand = window->tbGridView()->widgetForAction(window->filterPane()->expandAction());
    ASSERT_NE(expand, nullptr);
    QTest::mouseClick(expand, Qt::LeftButton);
    ASSERT_TRUE(window->filterPane()->expandAction()->isChecked());
    const auto mouse = [&tree](ui::TreeNode* node, Qt::KeyboardModifiers modifiers = {}) {
        tree.ensureNodeVisible(*node);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, modifiers,
                          tree.visualRect(tree.nodes().indexOf(*node)).center());
    };
    // The code alone with Expand pressed is taken as a prefix and gives no warning.
    mouse(code);
    EXPECT_EQ(rows(*window), count(" where NAICS2002 like '311%'")) << "alone, a prefix";
    EXPECT_NE(m_main->statusText(),
              "Can't select more then one node if the expand button is pressed");
    // Ctrl adds the whole level. The code is then taken exactly, the level adds its two-digit
    // patterns, and the warning appears.
    mouse(level, Qt::ControlModifier);
    EXPECT_EQ(lines(*window->lstShop()), QStringList{"311*, All Sectors (2-digit)"});
    EXPECT_EQ(rows(*window), count(" where NAICS2002 = '311' or NAICS2002 glob '[0-9][0-9]' or "
                                   "NAICS2002 glob '[0-9][0-9]-[0-9][0-9]'"));
    EXPECT_EQ(m_main->statusText(),
              "Can't select more then one node if the expand button is pressed");
}

// A 1997-edition category reads the 1997 dictionary; its whole-level nodes alone give no
// condition.
TEST_F(FilterPaneTest, Industry1997Category) {
    frmGridView* window = open("Sector31", "VL0231N1");
    ASSERT_NE(window, nullptr);
    choose(*window, "1997 NAICS code");
    ui::TreeNode* root = window->ssGridTree()->firstNode();
    ASSERT_NE(root, nullptr);
    // The root carries the 1997 field name as its key.
    EXPECT_EQ(root->dataKey(), "NAICS1997");
    root->setExpanded(true);
    ui::TreeNode* code = nullptr;
    ui::TreeNode* pattern = nullptr;
    for (int i = 0; i < root->childCount(); ++i) {
        ui::TreeNode* node = root->child(i);
        (node->dataKey().contains(u'_') ? pattern : code) = node;
    }
    ASSERT_NE(code, nullptr);
    click(*window, {code});
    EXPECT_EQ(rows(*window), count(" where NAICS1997 = '" + code->dataKey() + "'"));
    // The table may have no whole-level node. When it has one, clicking it alone leaves the whole
    // table.
    if (pattern) {
        click(*window, {pattern});
        EXPECT_EQ(rows(*window), count());
    }
}
