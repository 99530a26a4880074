/*
 * Lets the user pick one geographic area, from a browse tree or from a keyword search. A stacked
 * pane holds two on-demand trees. The browse tree always uses the GeoPickLoader. The search tree
 * gets a new GeoSearchLoader for each keyword that Go runs. Each node click stores the node's
 * caption and code as the pending pick and decides whether Ok is enabled. Ok copies the pending
 * pick into the finder criteria and accepts the dialog. Reset switches the pane back to the browse
 * tree and reloads it. searching() tells the handlers which pane is current.
 */
#include "finder/frmGeographySearch.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/DDConnections.h"
#include "core/DictQuery.h"
#include "core/ErrorBox.h"
#include "core/FinderCriteria.h"
#include "core/GridRecordsets.h"
#include "finder/ChooserEvents.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Twips.h"
#include "platform/ui/tree/OnDemandTree.h"
#include "trees/GeoPickTree.h"
#include "trees/GeoSearchTree.h"

// The active window stands in for a missing parent. OpType is set and Form_Activate is called
// before the modal run, so the browse tree is already loaded when the dialog appears.
bool frmGeographySearch::Choose(QWidget* parent) {
    frmGeographySearch dialog(parent ? parent : QApplication::activeWindow());
    dialog.OpType = QStringLiteral("SEARCH");
    dialog.Form_Activate();
    return ui::runModal(dialog) == QDialog::Accepted;
}

frmGeographySearch::frmGeographySearch(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowSystemMenuHint),
      m_txtKeyWord(new QLineEdit(this)),
      m_cmdGo(new QPushButton(QStringLiteral("&Go"), this)),
      m_treePane(new QStackedWidget(this)),
      m_ssGeoSel(new ui::OnDemandTree(m_treePane)),
      m_SSGeoSearch(new ui::OnDemandTree(m_treePane)),
      m_lblGeoSearchCnt(new QLabel(this)),
      m_cmdOk(ChooserButton(QStringLiteral("&Ok"), QStringLiteral("cmdOk"), this)),
      m_cmdCancel(ChooserButton(QStringLiteral("&Cancel"), QStringLiteral("cmdCancel"), this)),
      m_cmdReset(ChooserButton(QStringLiteral("&Reset"), QStringLiteral("cmdReset"), this)) {
    setObjectName(QStringLiteral("frmGeographySearch"));
    setWindowTitle(QStringLiteral("Geographic Area"));
    setModal(true);
    setFont(ChooserFont(9.75, true));
    // The size is given in twips and converted for this widget, so the dialog keeps the same
    // physical size at any screen density.
    resize(ui::twipsToPixels(8610, *this), ui::twipsToPixels(6105, *this));

    auto* header = new QLabel(
        QStringLiteral("Enter Keyword(s) to refine Search, or select from the list below"), this);
    header->setObjectName(QStringLiteral("lblHeader"));
    header->setAlignment(Qt::AlignCenter);
    header->setFont(ChooserFont(9.75, false));
    m_txtKeyWord->setObjectName(QStringLiteral("txtKeyWord"));
    m_txtKeyWord->setAccessibleName(QStringLiteral("Keywords"));
    m_txtKeyWord->setFont(ChooserFont(8.25, false));
    m_cmdGo->setObjectName(QStringLiteral("cmdGo"));
    m_cmdGo->setAutoDefault(false);
    m_ssGeoSel->setObjectName(QStringLiteral("ssGeoSel"));
    m_SSGeoSearch->setObjectName(QStringLiteral("SSGeoSearch"));
    m_ssGeoSel->setAccessibleName(QStringLiteral("Geographic areas"));
    m_SSGeoSearch->setAccessibleName(QStringLiteral("Areas found"));
    m_lblGeoSearchCnt->setObjectName(QStringLiteral("lblGeoSearchCnt"));
    // The window's bold face is for its labels; tree nodes set their own weight.
    for (ui::OnDemandTree* tree : {m_ssGeoSel, m_SSGeoSearch}) {
        tree->setFont(ChooserFont(9.75, false));
    }
    m_treePane->addWidget(m_ssGeoSel);
    m_treePane->addWidget(m_SSGeoSearch);

    auto* keywordRow = new QHBoxLayout;
    keywordRow->addWidget(m_txtKeyWord, 1);
    keywordRow->addWidget(m_cmdGo);
    QHBoxLayout* buttons = ChooserButtonRow(m_lblGeoSearchCnt, {m_cmdOk, m_cmdCancel, m_cmdReset});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addLayout(keywordRow);
    layout->addWidget(m_treePane, 1);
    layout->addLayout(buttons);

    // Only the browse tree gets its loader here. The search tree gets a fresh one for each keyword
    // in cmdGo_Click.
    m_ssGeoSel->setLoader(GeoPickLoader(true));
    ReportTreeFailures(*m_ssGeoSel);
    ReportTreeFailures(*m_SSGeoSearch);
    connect(m_txtKeyWord, &QLineEdit::returnPressed, this, &frmGeographySearch::cmdGo_Click);
    connect(m_cmdGo, &QPushButton::clicked, this, &frmGeographySearch::cmdGo_Click);
    connect(m_cmdReset, &QPushButton::clicked, this, &frmGeographySearch::cmdReset_Click);
    connect(m_cmdOk, &QPushButton::clicked, this, &frmGeographySearch::cmdOk_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmGeographySearch::cmdCancel_Click);
    // A node reached with the keyboard is picked as a click picks it.
    for (ui::OnDemandTree* tree : {m_ssGeoSel, m_SSGeoSearch}) {
        connect(tree, &ui::OnDemandTree::nodePicked, this, &frmGeographySearch::NodeClick);
    }
    ConfirmOnReturn(*this, *m_cmdOk, {m_ssGeoSel, m_SSGeoSearch});
    // Right-clicks are watched on the browse tree only. The signal's second argument is ignored.
    connect(m_ssGeoSel, &ui::OnDemandTree::mouseButton, this,
            [this](int button, int, int x, int y) { ssGeoSel_MouseButton(button, x, y); });

    // Form_Load
    m_cmdOk->setEnabled(false);
    m_cmdReset->setEnabled(false);
    m_lblGeoSearchCnt->hide();
    m_treePane->setCurrentWidget(m_ssGeoSel);
}

// NodeClick relies on this to tell the search tree's group nodes apart from real areas.
bool frmGeographySearch::searching() const {
    return m_treePane->currentWidget() == m_SSGeoSearch;
}

void frmGeographySearch::Form_Activate() {
    // Reloading drops any earlier expansion. Expanding the first node makes its children visible
    // as soon as the dialog appears.
    ChooserEvent([this] {
        m_ssGeoSel->reloadTopLevel();
        if (ui::TreeNode* first = m_ssGeoSel->firstNode()) {
            first->setExpanded(true);
        }
    });
}

void frmGeographySearch::cmdGo_Click() {
    const QString keyword = m_txtKeyWord->text();  // searched as typed, blanks included
    // A keyword made only of blanks leaves the pane, the pick and the buttons untouched.
    if (keyword.trimmed().isEmpty()) {
        return;
    }
    ChooserEvent([this, &keyword] {
        // The earlier pick may belong to the tree that is about to be hidden or refilled.
        m_cmdOk->setEnabled(false);
        // The old nodes are removed before the new loader is set, so results from the previous
        // keyword cannot mix with the new ones.
        m_SSGeoSearch->removeAll();
        m_SSGeoSearch->setLoader(GeoSearchLoader(keyword));
        m_treePane->setCurrentWidget(m_SSGeoSearch);
        m_cmdReset->setEnabled(true);
        m_lblGeoSearchCnt->show();
        // The label shows without a number until the count is known. If the search yields no root
        // node, it keeps this text.
        m_lblGeoSearchCnt->setText(QStringLiteral("Records Found: "));
        m_SSGeoSearch->reloadTopLevel();
        ui::TreeNode* root = m_SSGeoSearch->firstNode();
        if (!root) {
            return;
        }
        root->setExpanded(true);
        // Only the root and its direct children are expanded. Deeper levels load when the user
        // opens them.
        for (int i = 0; i < root->childCount(); ++i) {
            root->child(i)->setExpanded(true);
        }
        // The count covers the titles of every summary level, not only the six groups.
        const db::Query condition = GeoKeywordCondition(keyword);
        // The count comes from a separate query against DD_GEOREF, using the same keyword
        // condition with its parameters bound. It is not the number of nodes in the tree.
        const long count =
            CountRows(OpenConnection(ddConnections().gConnDDGeoRef), QStringLiteral("DD_GEOREF"),
                      QStringLiteral(" where ") + condition.sql, condition.parameters);
        m_lblGeoSearchCnt->setText(QStringLiteral("Records Found: ") + QString::number(count));
    });
}

void frmGeographySearch::cmdReset_Click() {
    // Ok is disabled here, so the pending pick left over from the search pane can no longer be
    // confirmed.
    m_cmdReset->setEnabled(false);
    m_cmdOk->setEnabled(false);
    m_lblGeoSearchCnt->hide();
    m_txtKeyWord->clear();
    m_treePane->setCurrentWidget(m_ssGeoSel);
    // This reloads the browse tree from scratch, so it comes back collapsed except for its first
    // node.
    Form_Activate();
}

void frmGeographySearch::NodeClick(ui::TreeNode* node) {
    if (!node) {
        return;
    }
    // The pick is stored even when Ok stays off. cmdOk_Click checks the button, so such a pick is
    // never handed over.
    m_pendingText = node->text();
    m_pendingCode = node->code();
    // Group nodes of the search carry their group number, which is no area.
    const bool group = searching() && node->level() == 2;
    // For example, a browse-tree node with a code enables Ok. A level-2 node in the search tree
    // does not, even though it carries a code.
    m_cmdOk->setEnabled(!m_pendingCode.isEmpty() && !group);
}

void frmGeographySearch::cmdOk_Click() {
    // When Ok is disabled, the finder criteria are left unchanged and the dialog stays open.
    if (!m_cmdOk->isEnabled()) {
        return;
    }
    FinderCriteria& criteria = finderCriteria();
    criteria.GeoCodeLabel = m_pendingText;
    criteria.GeoCode = m_pendingCode;
    accept();
}

void frmGeographySearch::cmdCancel_Click() {
    reject();
}

void frmGeographySearch::ssGeoSel_MouseButton(int button, int x, int y) {
    // Only button 2 is acted on. Every other button is ignored.
    if (button != 2) {
        return;
    }
    // The status line shows the caption and code of the node under the pointer. A click on empty
    // space shows nothing.
    if (const ui::TreeNode* node = m_ssGeoSel->nodeAt(QPoint(x, y))) {
        SetStatus(node->text() + u' ' + node->code());
    }
}
