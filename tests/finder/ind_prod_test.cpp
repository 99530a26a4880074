/*
 * Tests frmIndProd, the chooser for an industry or product code. A combo box picks a
 * classification, which sets the dictionary file, column and flag the dialog reads and replaces
 * the tree. A synonym search fills a result grid by text, NAICS code or SIC code. A pick from the
 * tree or the grid enables Ok, which writes code and label into the shared finder criteria and
 * makes Choose return an IndProdChoice. The fixture seeds a retail pick so Cancel can be shown to
 * keep it. Further tests cover code availability, the synonym SQL with its bound pattern, pasted
 * text and doubled ampersands.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "core/CodeAvailability.h"
#include "core/FinderCriteria.h"
#include "core/Tarvo2002.h"
#include "finder/frmIndProd.h"
#include "platform/ui/grid/DataGrid.h"
#include "platform/ui/tree/OnDemandTree.h"
#include "support/Paste.h"
#include "support/ScriptedDialogs.h"
#include "trees/TreeHarness.h"

using namespace treetest;

namespace {

class IndProd : public SampleDictionary {
  protected:
    void SetUp() override {
        SampleDictionary::SetUp();
        finderCriteria() = FinderCriteria{};
        // The seeded pick is what the Cancel test expects to find unchanged afterwards.
        finderCriteria().IndCode = QStringLiteral("44");
        finderCriteria().IndCodeLabel = QStringLiteral("44 Retail trade");
    }

    // Sets the combo text and then calls its click handler, the call the tests use to switch
    // classification.
    static void classify(frmIndProd& dialog, const QString& item) {
        dialog.cboIndDtl()->setCurrentText(item);
        dialog.cboIndDtl_Click();
    }
    static ui::TreeNode& root(frmIndProd& dialog) { return *dialog.ssIndProd()->firstNode(); }
    // As a user searches without the mouse: the search type set by an assistive tool's toggle
    // action, the text typed, Enter.
    static void search(frmIndProd& dialog, int type, const QString& text) {
        // The radio button's accessibility toggle action sets the search type, so this path also
        // checks that the option works without a mouse. The ASSERTs end the helper if no action
        // interface is exposed.
        QAccessibleInterface* option =
            QAccessible::queryAccessibleInterface(dialog.optSearch(type));
        ASSERT_NE(option, nullptr);
        ASSERT_NE(option->actionInterface(), nullptr);
        option->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        ASSERT_TRUE(dialog.optSearch(type)->isChecked());
        QLineEdit& box = *dialog.txtProdInd();
        // The box is cleared first so that keyClicks types into empty text. Return then starts the
        // search without Go being clicked.
        box.clear();
        QTest::keyClicks(&box, text);
        QTest::keyClick(&box, Qt::Key_Return);
    }
    // The result rows' codes and descriptions.
    static QStringList results(frmIndProd& dialog) {
        QStringList rows;
        ui::DataGrid& grid = *dialog.TDBGrid2();
        // Each row is made current and clicked so that pendingText reports it. The grid is left on
        // its last row.
        for (qint64 r = 0; r < grid.rowCount(); ++r) {
            grid.setCurrentRow(r);
            dialog.TDBGrid2_Click();
            rows << dialog.pendingText();
        }
        return rows;
    }
};

// One dialog steps through all five classifications. Each switch must set the file, column and
// flag, show the synonym box only for the two NAICS editions, and leave Ok off.
TEST_F(IndProd, EachClassificationShowsItsTreeAndHandsOverItsPick) {
    struct Case {
        QString item;
        QString root;
        QString firstChild;
        QString file, column;
        short flag;
        bool synonyms;
    };
    const Case cases[] = {
        {"NAICS Industry 2002", "NAICS Industry 2002", "00 Total for all sectors", "DD_NAICS2002",
         "NAICS2002", -1, true},
        {"NAICS Industry 1997", "NAICS Industry 1997", "00 Total for all sectors", "DD_NAICS1997",
         "NAICS1997", -1, true},
        {"Type of Construction", "Type of Construction", "00 All types of construction",
         "DD_VALIDVAL", "CONTYPE", -1, false},
        {"Construction Kind of Business", "Construction Kind of Business",
         "0000 All kinds of business", "DD_VALIDVAL", "CONKB", -1, false},
        {"PRODUCTS", "PRODUCTS", "", "DD_PRODSERV", "PSCODE", 0, false},
    };
    frmIndProd dialog;
    EXPECT_EQ(dialog.cboIndDtl()->currentText(), "NAICS Industry 2002");
    // The tree starts with a load size of 30, which the product check further down compares
    // against.
    EXPECT_EQ(dialog.ssIndProd()->loadSize(), 30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item.toStdString());
        classify(dialog, c.item);
        EXPECT_EQ(dialog.NaicsFileName(), c.file);
        EXPECT_EQ(dialog.NaicsFldName(), c.column);
        EXPECT_EQ(dialog.IndProdFlag(), c.flag);
        EXPECT_EQ(dialog.txtProdInd()->isVisibleTo(&dialog), c.synonyms);
        EXPECT_FALSE(dialog.cmdOk()->isEnabled());
        EXPECT_EQ(root(dialog).text(), c.root);
        ASSERT_TRUE(root(dialog).isExpanded());
        ASSERT_GT(root(dialog).childCount(), 0);
        ui::TreeNode& first = *root(dialog).child(0);
        dialog.ssIndProd_NodeClick(&root(dialog));
        EXPECT_FALSE(dialog.cmdOk()->isEnabled()) << "the top node is no choice";
        if (c.flag == 0) {
            // A sector carries no code; its products do.
            dialog.ssIndProd_NodeClick(&first);
            EXPECT_FALSE(dialog.cmdOk()->isEnabled());
            // Sectors are expanded one at a time until one has products, and that sector's first
            // product is clicked.
            ui::TreeNode* product = nullptr;
            for (int i = 0; i < root(dialog).childCount() && !product; ++i) {
                root(dialog).child(i)->setExpanded(true);
                if (root(dialog).child(i)->childCount() > 0) {
                    product = root(dialog).child(i)->child(0);
                }
            }
            ASSERT_NE(product, nullptr);
            dialog.ssIndProd_NodeClick(product);
            // Clicking a product raises the tree's load size from 30 to 500.
            EXPECT_EQ(dialog.ssIndProd()->loadSize(), 500);
        } else {
            EXPECT_EQ(first.text(), c.firstChild);
            dialog.ssIndProd_NodeClick(&first);
        }
        EXPECT_TRUE(dialog.cmdOk()->isEnabled());
        EXPECT_FALSE(dialog.pendingCode().isEmpty());
    }
    EXPECT_EQ(dialog.ssIndProd()->loadSize(), 500) << "kept for the rest of the showing";

    // A 1997 pick is made and then dropped by switching classification. The final pick is the
    // second top node under Construction Kind of Business, which hands over 1100 with column
    // CONKB.
    classify(dialog, "NAICS Industry 1997");
    root(dialog).child(0)->setExpanded(true);
    dialog.ssIndProd_NodeClick(root(dialog).child(0));
    classify(dialog, "PRODUCTS");  // leaves the pick behind
    EXPECT_FALSE(dialog.cmdOk()->isEnabled());
    classify(dialog, "Construction Kind of Business");
    dialog.ssIndProd_NodeClick(root(dialog).child(1));
    dialog.cmdOk_Click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(finderCriteria().IndCode, "1100");
    EXPECT_EQ(finderCriteria().IndCodeLabel, "1100 Single-family houses, detached");
    EXPECT_EQ(dialog.confirmedPick().naicsFldName, "CONKB");
}

// Search type 0 searches description text, 1 NAICS codes and 2 SIC codes, matching the ndxtext,
// naics and sic columns used in the pasted-text test.
TEST_F(IndProd, SynonymSearchByTextCodeAndSic) {
    struct Case {
        int type;
        QString text;
        QStringList rows;
    };
    const Case cases[] = {
        // one word, several codes, and an old code that the 2002 edition no longer has
        {0,
         "grocery",
         {"445110 Grocery stores", "424410 Grocery wholesalers, general line",
          " Grocery wholesalers, general line (1997)"}},
        {0, "Women's", {"448120 Women's clothing stores"}},
        {1, "72111", {"721110 Hotels", "721110 Motels"}},
        {2, "5411", {"445110 Grocery stores", "445110 Supermarkets", "445120 Convenience stores"}},
        {2, "S8111", {"541110 Lawyers"}},
        {0, "nothing like it", {}},
    };
    frmIndProd dialog;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        search(dialog, c.type, c.text);
        ASSERT_TRUE(dialog.showingResults());
        EXPECT_EQ(dialog.lblRecCnt()->text(),
                  QStringLiteral("Records Found: %1").arg(c.rows.size()));
        QStringList rows = results(dialog);
        QStringList expected = c.rows;
        if (c.type != 0) {  // rows of one code come in no particular order
            rows.sort();
            expected.sort();
        }
        EXPECT_EQ(rows, expected);
    }
    // A row without a code in this edition cannot be handed over; the old edition has it.
    search(dialog, 0, "Grocery wholesalers, general line (");
    ASSERT_EQ(dialog.TDBGrid2()->rowCount(), 1);
    dialog.TDBGrid2_Click();
    EXPECT_FALSE(dialog.cmdOk()->isEnabled());
    // Switching to the 1997 edition ends the result view and clears the text, so the search is
    // repeated before the row can be handed over.
    classify(dialog, "NAICS Industry 1997");
    EXPECT_FALSE(dialog.showingResults());
    EXPECT_TRUE(dialog.txtProdInd()->text().isEmpty());
    search(dialog, 0, "Grocery wholesalers, general line (");
    dialog.TDBGrid2_Click();
    ASSERT_TRUE(dialog.cmdOk()->isEnabled());
    dialog.cmdOk_Click();
    EXPECT_EQ(finderCriteria().IndCode, "422410");
    EXPECT_EQ(finderCriteria().IndCodeLabel, "422410 Grocery wholesalers, general line (1997)");
    EXPECT_EQ(dialog.confirmedPick().naicsFileName, "DD_NAICS1997");
}

// Both construction columns give the same availability marker for a code that exists, and
// kCodeNotAvailable otherwise. A quote in the code or the column name also yields
// kCodeNotAvailable rather than an error.
TEST_F(IndProd, ConstructionValuesAreAvailableInTheConstructionSector) {
    EXPECT_EQ(GetCodeAvailability("1100", "DD_VALIDVAL", "CONKB"), "230'VL'!");
    EXPECT_EQ(GetCodeAvailability("10", "DD_VALIDVAL", "CONTYPE"), "230'VL'!");
    EXPECT_EQ(GetCodeAvailability("1100", "DD_VALIDVAL", "CONTYPE"), kCodeNotAvailable);
    EXPECT_EQ(GetCodeAvailability("0'0", "DD_VALIDVAL", "CON'KB"), kCodeNotAvailable);
}

// The auxiliary folder becomes part of the SQL text, while the search text goes only into the
// parameter. For SIC, "58'12" becomes "_58'12%" and "S58" becomes "S58%". For NAICS only % is
// added, and the leading blank of " 44" is kept.
TEST_F(IndProd, StatementBindsTheSearchText) {
    frmIndProd dialog;
    const QString auxil = folders().gAuxilDir;
    const db::Query sic = dialog.SynonymStatement("SIC", "58'12");
    EXPECT_EQ(sic.sql,
              "SELECT DD_NAICS2002.short_ttl as [Naics Industy], DD_NAICS2002.NAICS2002 as [Naics "
              "Code], naicssyn.ndxtext as [Naics Description] FROM naicssyn left JOIN [" +
                  auxil +
                  "DD_NAICS2002].DD_NAICS2002 ON DD_NAICS2002.NAICS2002 = NAICSSYN.NAICS where "
                  "naicssyn.sic like ? order by naicssyn.sic");
    EXPECT_EQ(sic.parameters, QVariantList{"_58'12%"});
    EXPECT_EQ(dialog.SynonymStatement("SIC", "S58").parameters, QVariantList{"S58%"});
    const db::Query naics = dialog.SynonymStatement("NAICS", " 44");
    EXPECT_TRUE(naics.sql.endsWith("naicssyn.naics like ? order by naicssyn.naics"));
    EXPECT_EQ(naics.parameters, QVariantList{" 44%"});
}

// Whatever a user pastes is searched for as text, never read as part of the statement: the
// count is the engine's own for the pattern bound as a value, and no error is shown.
TEST_F(IndProd, PastedSearchTextsAreSearchedAsText) {
    struct Case {
        int type;
        QString text;
        bool byButton;
        qint64 found;
    };
    // The over-long NAICS digits are cut to maxLength. An embedded NUL, a quote before %, and a
    // control character with a quote in the SIC text are each expected to find nothing.
    const Case cases[] = {
        {0, QString::fromUtf16(u"Grocery\0", 8), false, 0},
        {0, "Women's", true, 1},
        {0, "'%ab", false, 0},
        {1, "7211" + QString(40000, u'1'), true, 0},  // longer than the box takes
        {2, "5411", false, 3},
        {2, QStringLiteral("5411\x01'"), true, 0},
    };
    frmIndProd dialog;
    ScriptedDialogs dialogs;  // an error box fails the test
    for (const Case& c : cases) {
        // Unlike search(), this sets the search type with a direct click() on the radio button.
        dialog.optSearch(c.type)->click();
        QLineEdit& box = *dialog.txtProdInd();
        pasteAndSearch(box, c.text, c.byButton ? dialog.cmdGo() : nullptr);
        const QString text = box.text();
        SCOPED_TRACE(text.left(20).toStdString());
        ASSERT_EQ(text, c.text.left(box.maxLength()));
        ASSERT_TRUE(dialog.showingResults());
        const char* const columns[] = {"ndxtext", "naics", "sic"};
        // The pattern is built like the SIC parameter in StatementBindsTheSearchText, so the
        // engine's count can be compared with the label and the grid's rows.
        const QString pattern = (c.type == 2 ? QStringLiteral("_") : QString()) + text + u'%';
        EXPECT_EQ(
            dictfixture::boundCount(s_auxil->file("DD_VALSYN.mdb"),
                                    QStringLiteral("select count(*) from naicssyn where %1 like ?")
                                        .arg(QLatin1String(columns[c.type])),
                                    pattern),
            c.found);
        EXPECT_EQ(dialog.lblRecCnt()->text(), QStringLiteral("Records Found: %1").arg(c.found));
        EXPECT_EQ(dialog.TDBGrid2()->rowCount(), c.found);
    }
}

TEST_F(IndProd, BlankSearchBadPatternResetAndCancel) {
    frmIndProd dialog;
    // Blanks leave the result view off and the count hidden.
    search(dialog, 0, "  ");
    EXPECT_FALSE(dialog.showingResults());
    EXPECT_TRUE(dialog.lblRecCnt()->isHidden());

    search(dialog, 0, "[unclosed");  // matches nothing, and nothing breaks
    EXPECT_EQ(dialog.lblRecCnt()->text(), "Records Found: 0");
    search(dialog, 0, "Hotels");
    dialog.TDBGrid2_Click();
    EXPECT_TRUE(dialog.cmdOk()->isEnabled());
    // Reset ends the result view, drops the pick and disables itself.
    dialog.cmdReset_Click();
    EXPECT_FALSE(dialog.showingResults());
    EXPECT_FALSE(dialog.cmdOk()->isEnabled());
    EXPECT_FALSE(dialog.cmdReset()->isEnabled());

    ScriptedDialogs dialogs;
    // The classification is changed inside the modal Choose before Cancel, and the seeded retail
    // criteria must survive both steps.
    dialogs.expectWindow([](QDialog& window) {
        auto& chooser = dynamic_cast<frmIndProd&>(window);
        chooser.cboIndDtl()->setCurrentText("PRODUCTS");
        chooser.cboIndDtl_Click();
        chooser.cmdCancel_Click();
    });
    EXPECT_FALSE(frmIndProd::Choose().has_value());
    EXPECT_EQ(finderCriteria().IndCode, "44");
    EXPECT_EQ(finderCriteria().IndCodeLabel, "44 Retail trade");
}

TEST_F(IndProd, AmpersandsOfTheLabelAreDoubled) {
    ScriptedDialogs dialogs;
    // The grid click takes whatever row is current after the search, and Ok then hands that row
    // over through Choose.
    dialogs.expectWindow([](QDialog& window) {
        auto& chooser = dynamic_cast<frmIndProd&>(window);
        chooser.txtProdInd()->setText("Bed &");
        chooser.cmdGo_Click();
        chooser.TDBGrid2_Click();
        chooser.cmdOk_Click();
    });
    const std::optional<IndProdChoice> pick = frmIndProd::Choose();
    ASSERT_TRUE(pick.has_value());
    // The single & of the label is stored as &&, the form Qt widget text uses for a literal
    // ampersand, while the code stays as it is.
    EXPECT_EQ(finderCriteria().IndCodeLabel, "721191 Bed && breakfast inns");
    EXPECT_EQ(finderCriteria().IndCode, "721191");
    EXPECT_EQ(pick->indProdFlag, -1);
    EXPECT_EQ(pick->naicsFileName, "DD_NAICS2002");
}

}  // namespace
