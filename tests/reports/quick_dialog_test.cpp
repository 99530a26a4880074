/*
 * Drives the quick report dialog through its topic list, table list, tree and buttons against a
 * sample disc that carries the quick-report files. The tests check what each topic sets, the
 * messages for empty or wrong selections, the help topics, failed and stopped builds, and a report
 * database that cannot be opened. Message boxes and the no-data prompt are answered by
 * ScriptedDialogs, in the order they are queued before the call that shows them. Each helper sets
 * a widget's state and then calls the handler that a real click would run. Teardown closes the
 * dialog and every viewer, so the next test starts with no windows open.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QSplitter>
#include <QTimer>

#include "core/DDConnections.h"
#include "core/Help.h"
#include "core/Tarvo2002.h"
#include "platform/db/Connection.h"
#include "platform/help/HelpFile.h"
#include "platform/ui/tree/OnDemandTree.h"
#include "reports/frmCRView92.h"
#include "reports/frmQuick.h"
#include "support/Keyboard.h"
#include "support/OpenWindows.h"
#include "support/QStringPrinter.h"
#include "support/QuickReportDisc.h"
#include "support/SampleDisc.h"
#include "support/ScriptedDialogs.h"
#include "tablewin/frmAvail.h"

namespace {

// The viewers open at this moment.
std::vector<frmCRView92*> viewers() {
    // Lists every frmCRView92 window open now; the tests use an empty list to prove that no report
    // reached a viewer.
    return OpenWindows<frmCRView92>();
}

// Closing may only schedule deletion; sending the DeferredDelete events right away destroys the
// viewers, so a later viewers() call no longer lists them.
void closeViewers() {
    for (frmCRView92* v : viewers()) {
        v->close();
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The first child of node whose text starts with `prefix`, its parent opened; null for none.
ui::TreeNode* childOf(ui::TreeNode& node, const QString& prefix) {
    // The node is opened before its children are counted, so a level that fills when opened is
    // listed. Every text starts with an empty prefix, so childOf(node, QString()) returns the
    // first child.
    node.setExpanded(true);
    for (int i = 0; i < node.childCount(); ++i) {
        if (node.child(i)->text().startsWith(prefix)) {
            return node.child(i);
        }
    }
    return nullptr;
}

class QuickDialog : public ::testing::Test {
  protected:
    // The quick-report files are added before the disc starts, so the started disc includes them.
    void SetUp() override {
        AddQuickReportFiles(disc);
        disc.start();
    }
    void TearDown() override {
        // instance() can already be null, as after the test that closes the dialog during a build.
        if (frmQuick* q = frmQuick::instance()) {
            q->close();
        }
        closeViewers();
        // This second round of deferred deletes also destroys the dialog closed above.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Every test reaches the dialog through showWindow(), which hands back the one dialog
    // instance.
    frmQuick& dialog() { return frmQuick::showWindow(); }

    void chooseTopic(frmQuick& q, int topic) {
        // The handler is called after the index is set, as a click would run it, so the tables,
        // the tree and the report names follow the new topic.
        q.cboTopics()->setCurrentIndex(topic);
        q.cboTopics_Click();
    }

    // Selects node as a click does.
    static void click(frmQuick& q, ui::TreeNode* node) {
        // A null node fails the test here, and the two calls below are skipped.
        ASSERT_NE(node, nullptr);
        q.TreeList()->setSelectedNode(node);
        q.TreeList_NodeClick(node);
    }

    SampleDisc disc;
};

TEST_F(QuickDialog, EachTopicSetsItsTablesTreeAndReportTable) {
    // tables is the entry count of the table list, lastTable the text of its last entry, and
    // rptName and dirName the expected CRRptName() and DirName(); root is the text of the tree's
    // top node.
    struct Case {
        int topic;
        int tables;
        const char* lastTable;
        const char* rptName;
        const char* dirName;
        const char* root;
    };
    const Case cases[] = {
        {0, 4,
         "Table 4: Selected Statistics by Sector, Sub-Sector, Industry Group, NAICS Industry, and "
         "US Industry: 2002",
         "GeoRpt", "Sector00\\", "Geography (Velmar)"},
        {1, 3,
         "Table 3: Selected Statistics for Owner-Group Businesses by Economic Sector and "
         "Sub-Sector",
         "GeoKSMRpt", "KSM\\", "Geography (Kestrum)"},
        {2, 1, "Table 1: Industry selected for the US and by state", "IndSmallRpt", "Sector00\\",
         "NAICS Industry (Velmar)"},
        {3, 1, "Table 1: Industry selected for the US and by state", "INDKSMRpt", "KSM\\",
         "NAICS Industry (Kestrum)"},
        {4, 2,
         "Table 2: Products statistics for all product codes within the industry for the US and "
         "by state.",
         "ProdIndRpt", "Sector00\\",
         "Product by Industry (Except Manufacturing, Mining and Construction)"},
        {5, 2,
         "Table 2: Products statistics for all 7-digit NAICS product codes within the 6-digit by "
         "state",
         "ManMinRpt", "Sector00\\", "Industry by Products (Manufacturing and Mining Sectors)"},
        {6, 2,
         "Table 2: Products statistics for all industries within the product for the US and by "
         "state.",
         "IndProdRpt", "Sector00\\",
         "Industry by Products (Wholesale, Retail, and Accommodation and Food Services Sectors)"},
        {7, 2,
         "Table 2: Products statistics for all industries within the product for the US and "
         "state.",
         "IndProdRpt", "Sector00\\",
         "Industry by Products (All Other Sectors (Except Construction))"},
    };
    frmQuick& q = dialog();
    // Eight topics, indexed 0 to 7 like the cases below.
    ASSERT_EQ(q.cboTopics()->count(), 8);
    EXPECT_EQ(q.cboTopics()->currentIndex(), 0);
    // Activation opens the whole topic list at once, the list standing in the splitter's third
    // pane.
    q.Form_Activate();
    // 22 visible items are more than the 8 topics, so the whole list opens without scrolling.
    EXPECT_EQ(q.cboTopics()->maxVisibleItems(), 22);
    EXPECT_EQ(q.SSSplitter1()->indexOf(q.cboTopics()), 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.topic);
        // Topic 0 is skipped, so the first pass checks the state the dialog opened with, not a
        // reload.
        if (c.topic > 0) {  // the first is what the dialog opens on
            chooseTopic(q, c.topic);
        }
        EXPECT_EQ(q.cboTopics()->currentText(), frmQuick::topicCaption(c.topic));
        EXPECT_EQ(q.topic(), c.topic);
        EXPECT_EQ(q.cmbTable()->count(), c.tables);
        EXPECT_EQ(q.cmbTable()->currentIndex(), 0);
        // The last entry sits at tables - 1; for topic 0, with 4 tables, that is index 3.
        EXPECT_EQ(q.cmbTable()->itemText(c.tables - 1), QString::fromLatin1(c.lastTable));
        EXPECT_EQ(q.CRRptName(), QString::fromLatin1(c.rptName));
        EXPECT_EQ(q.DirName(), QString::fromLatin1(c.dirName));
        EXPECT_TRUE(q.cmdOK()->isEnabled());
        ui::TreeNode* root = q.TreeList()->firstNode();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->text(), QString::fromLatin1(c.root));
        EXPECT_TRUE(root->isExpanded());
        EXPECT_GT(root->childCount(), 0);
    }
    // The products switch changes only with a product topic.
    chooseTopic(q, 4);
    // Topic 4 turns the switch on. Topic 3 is not a product topic, so the value from topic 4
    // stays. Topic 7 is a product topic and turns it off.
    EXPECT_TRUE(q.prodByInd());
    chooseTopic(q, 3);
    EXPECT_TRUE(q.prodByInd());
    chooseTopic(q, 7);
    EXPECT_FALSE(q.prodByInd());
}

TEST_F(QuickDialog, SelectionRulesAndMessages) {
    ScriptedDialogs dialogs;
    frmQuick& q = dialog();
    dialogs.expectMsgBox(ui::Answer::OK);
    // A fresh dialog has no selection, so OK only warns.
    q.cmdOK_Click();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("You must select an item!"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Tarvo02"));

    // A node without a code can be neither reported nor double-clicked into a report.
    ui::TreeNode* root = q.TreeList()->firstNode();
    // The root carries no code: OK is disabled and NodeResult is empty.
    click(q, root);
    EXPECT_FALSE(q.cmdOK()->isEnabled());
    EXPECT_EQ(q.NodeResult(), QString());
    q.TreeList_DblClick();
    // Still one box shown in total, so the double-click on the root opened nothing.
    EXPECT_EQ(dialogs.shown().size(), 1u);

    // The builder's own check of the selection, shown as it words it.
    dialogs.expectMsgBox(ui::Answer::OK);
    // The handler is called directly, although the button is disabled, so the message comes from
    // the geography builder's own check of the root.
    q.cmdOK_Click();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("You must select a Geography!"));
    EXPECT_TRUE(viewers().empty());

    // Choosing a topic again reloads the tree from the root, with nothing selected.
    click(q, childOf(*root, QStringLiteral("United States")));
    EXPECT_TRUE(q.cmdOK()->isEnabled());
    // The United States node carries the nation code, which enables OK.
    EXPECT_EQ(q.NodeResult(), QStringLiteral("01000US"));
    // Choosing the topic already shown still reloads the tree and clears the selection.
    chooseTopic(q, 0);
    EXPECT_EQ(q.TreeList()->selectedNode(), nullptr);

    dialogs.expectMsgBox(ui::Answer::OK);
    q.cmdMoreInfo_Click();
    EXPECT_EQ(dialogs.last().title, QStringLiteral("More Information"));
    EXPECT_EQ(dialogs.last().style, ui::MsgStyle::OKOnly | ui::MsgStyle::Information);
    EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("A more complete list")));
}

// F1 on any control of the dialog has a topic of its own in the help file the build writes.
TEST_F(QuickDialog, EveryControlHasAHelpTopic) {
    frmQuick& q = dialog();
    // TARVO02_BUILD_DIR is set at compile time, so the help file read is the one this build
    // produced.
    const QString helpFile = QStringLiteral(TARVO02_BUILD_DIR "/Help/Tarvo97.hlp");
    QSet<long> ids;
    for (QWidget* control :
         std::initializer_list<QWidget*>{q.cboTopics(), q.cmbTable(), q.TreeList(), q.cmdOK(),
                                         q.cmdCancel(), q.cmdMoreInfo()}) {
        const long id = WhatsThisHelpID(control);
        EXPECT_TRUE(help::readTopic(helpFile, id).found) << control->objectName().toStdString();
        ids.insert(id);
    }
    // Six ids for six controls, so no two controls share a topic.
    EXPECT_EQ(ids.size(), 6);
}

TEST_F(QuickDialog, NoDataPromptsAsEachBuilderWantsThem) {
    struct Case {
        int topic;
        // An empty code keeps the node's own code; text replaces the node's caption, message is
        // the prompt's header, viewData says whether View Data is enabled, and pubSer is the
        // expected PubSer() afterwards, with empty meaning it stays "before".
        const char* prefix;  // the node to pick under the root
        const char* code;    // given to it: a code without rows
        const char* text;
        const char* message;
        bool viewData;
        const char* pubSer;
    };
    const Case cases[] = {
        {0, "United States", "05000US06001", "Alameda County, California",
         "Some other useful message", false, ""},
        {2, "42", "", "99 Nothing", "No industry currently available", true, "Q"},
        {6, "", "NOPE", "NOPE", "This will be some useful message.", false, ""},
    };
    ScriptedDialogs dialogs;
    frmQuick& q = dialog();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.topic);
        chooseTopic(q, c.topic);
        // Picks the second table when there is one: topics 0 and 6 get index 1, and topic 2, with
        // a single table, gets 0.
        q.cmbTable()->setCurrentIndex(1 < q.cmbTable()->count() ? 1 : 0);
        ui::TreeNode* node = childOf(*q.TreeList()->firstNode(), QString::fromLatin1(c.prefix));
        ASSERT_NE(node, nullptr);
        node->setText(QString::fromLatin1(c.text));
        if (*c.code) {
            node->setCode(QString::fromLatin1(c.code));
        }
        click(q, node);
        // A known value is set first, so a prompt that leaves PubSer alone can be told from one
        // that writes it; only the industry case expects "Q".
        frmAvail::setPubSer(QStringLiteral("before"));
        // Starts opposite to the expected value, so the check fails if the prompt never opens.
        bool viewEnabled = !c.viewData;
        QString text;
        // Runs when the frmAvail prompt opens. It records the View button and header, then
        // cancels, so no viewer may follow.
        dialogs.expectWindow([&](QDialog& window) {
            auto& prompt = static_cast<frmAvail&>(window);
            viewEnabled = prompt.cmdView()->isEnabled();
            text = prompt.lblHeader()->text();
            prompt.cmdCancel()->click();
        });
        q.cmdOK_Click();
        EXPECT_EQ(text, QString::fromLatin1(c.message));
        EXPECT_EQ(viewEnabled, c.viewData);
        EXPECT_EQ(frmAvail::PubSer(),
                  *c.pubSer ? QString::fromLatin1(c.pubSer) : QStringLiteral("before"));
        EXPECT_TRUE(viewers().empty());
    }
}

TEST_F(QuickDialog, AFailedBuildShowsTheErrorBox) {
    // Nulls the firm count and its flag in one row of the industry total. report_builders_test
    // shows that this change makes the builder fail with err::InvalidUseOfNull; here the box ends
    // with that error's number.
    SampleDisc::exec(disc.hostDataFile("KSM", "KS0200A1"),
                     {"update KS0200A1 set FIRMS = null, FIRMS_F = null where GEO_ID = "
                      "'04000US48' and NAICS2002 = '00'"});
    ScriptedDialogs dialogs;
    frmQuick& q = dialog();
    chooseTopic(q, 3);
    // The trailing blank picks the node whose text is "00 " plus a title, not a longer code that
    // also starts with 00.
    click(q, childOf(*q.TreeList()->firstNode(), QStringLiteral("00 ")));
    dialogs.expectMsgBox(ui::Answer::OK);
    q.cmdOK_Click();
    EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("The following Error occurred:")));
    EXPECT_TRUE(dialogs.last().text.endsWith(QStringLiteral("Number: 94")));
    EXPECT_TRUE(viewers().empty());
    // After the failure the dialog is no longer building, and OK works again.
    EXPECT_FALSE(q.building());
    EXPECT_TRUE(q.cmdOK()->isEnabled());
}

TEST_F(QuickDialog, StopEndsALongBuildAndKeepsThePreviousReport) {
    // Adds 20000 rows under the code BIG, so the build lasts long enough for the queued timer
    // below to fire during it.
    SampleDisc::exec(disc.hostDataFile("Sector00", "VL0200SL1"),
                     {"insert into VL0200SL1 (GEO_ID, GEOTYPE, ST, NAICS2002, PSCODE, ESTAB, "
                      "RCPTOT) with recursive n(i) as (select 1 union all select i + 1 from n "
                      "where i < 20000) select '01000US', '01', '00', '42', 'BIG', i, i * 1000 "
                      "from n"});
    frmQuick& q = dialog();
    chooseTopic(q, 6);
    // The empty prefix takes the first child; its code is replaced by BIG, so the long build is
    // the one requested.
    ui::TreeNode* line = childOf(*q.TreeList()->firstNode(), QString());
    ASSERT_NE(line, nullptr);
    line->setCode(QStringLiteral("BIG"));
    click(q, line);
    // Counts IndProdRpt in the QuickRpt database on the disc; the same count before and after
    // shows that the previous report was kept.
    const auto count = [this] {
        return dictfixture::queryText(disc.auxil(QStringLiteral("QuickRpt")),
                                      QStringLiteral("select count(*) from IndProdRpt"));
    };
    const QString before = count();
    ASSERT_FALSE(before.isEmpty());

    // Stop is pressed while the rows are being written; the window answers meanwhile.
    bool stopShown = false;
    // A zero timer fires only once events are processed, so it runs inside cmdOK_Click's build.
    // Running at all proves the window answers meanwhile; it records the mid-build state and
    // presses Stop.
    QTimer::singleShot(0, &q, [&] {
        stopShown =
            q.cmdStop()->isVisible() && !q.cmdOK()->isEnabled() && !q.cboTopics()->isEnabled();
        q.cmdStop()->click();
    });
    q.cmdOK_Click();
    EXPECT_TRUE(stopShown);
    EXPECT_FALSE(q.cmdStop()->isVisible());
    EXPECT_TRUE(q.cmdOK()->isEnabled());
    EXPECT_TRUE(viewers().empty());
    EXPECT_EQ(count(), before);

    // Closing during a build stops it; the window goes once the builder has returned.
    QTimer::singleShot(0, &q, [&] { q.close(); });
    q.cmdOK_Click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmQuick::instance(), nullptr);
    EXPECT_EQ(count(), before);
}

TEST_F(QuickDialog, WithoutTheReportDatabaseTheDialogStillOpensAndBuildsNothing) {
    // The connection is closed so the file can be removed.
    ddConnections().gConnQuickRpt->close();
    const QString file = disc.auxil(QStringLiteral("QuickRpt"));
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkpath(file));  // a folder in its place cannot be opened
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(ui::Answer::OK);
    frmQuick& q = dialog();
    EXPECT_TRUE(
        dialogs.last().text.startsWith(QStringLiteral("The report database cannot be opened")));
    EXPECT_TRUE(q.cmdOK()->isEnabled());

    // The tree still loads; Get Report says why it cannot build, every time.
    dialogs.expectMsgBox(ui::Answer::OK);
    (void)childOf(*q.TreeList()->firstNode(), QStringLiteral("United States"));
    // The root's first child, now loaded, is selected.
    click(q, q.TreeList()->firstNode()->child(0));
    q.cmdOK_Click();
    EXPECT_TRUE(
        dialogs.last().text.startsWith(QStringLiteral("The report database cannot be opened")));
    EXPECT_TRUE(viewers().empty());
    q.close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmQuick::instance(), nullptr);
}

}  // namespace

// A report without a mouse: Tab to the tree, arrows to an item (Get Report follows the item),
// Return builds the report as a double-click does.
TEST_F(QuickDialog, AReportBuiltFromTheKeyboard) {
    frmQuick& q = dialog();
    ASSERT_TRUE(keyboard::showActive(q));
    chooseTopic(q, 3);
    ASSERT_TRUE(keyboard::tabTo(q.TreeList()));
    // Home selects the root, and Down moves to its first child.
    keyboard::press({Qt::Key_Home, Qt::Key_Down});
    ui::TreeNode* item = q.TreeList()->firstNode()->child(0);
    ASSERT_EQ(q.TreeList()->selectedNode(), item);
    // Moving with the arrows already sets NodeResult and OK, with no click.
    EXPECT_EQ(q.NodeResult(), item->code());
    EXPECT_TRUE(q.cmdOK()->isEnabled());
    keyboard::press(Qt::Key_Return);
    // Return opens exactly one viewer, as a double-click would.
    EXPECT_EQ(viewers().size(), 1u);
}
