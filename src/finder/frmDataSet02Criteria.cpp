// The finder's search criteria: the pane that folds away, the chooser buttons and what a
// change of criteria does to the programme and sector tree.
#include "finder/frmDataSet02.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <algorithm>

#include "core/CodeAvailability.h"
#include "finder/Availability.h"
#include "finder/FinderSql.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/Twips.h"
#include "platform/ui/tree/OnDemandTree.h"

namespace {

// Expanded, the criteria frame is at least 2500 twips high; collapsed, it is the search button
// plus a 75-twip margin.
constexpr int kExpandedTwips = 2500;
constexpr int kCollapsedMarginTwips = 75;

}  // namespace

int frmDataSet02::criteriaPaneHeight() const {
    // The criteria pane is the first part of the main splitter, so its height is that part's size
    // (0 if the splitter has no parts).
    return m_sssDataSet->sizes().value(0);
}

void frmDataSet02::ToggleSearch(const QString& searchType) {
    // The test ignores case and also accepts "ADVAN". Any other string changes neither the button
    // nor the pane. The button text always names the other mode.
    const QString type = searchType.toUpper();
    if (type == QLatin1String("BASIC")) {
        m_cmdSearch->setText(QStringLiteral("Advance Search -->"));
        m_advanced = false;
        showCriteriaPane(false);
    } else if (type == QLatin1String("ADVANCE") || type == QLatin1String("ADVAN")) {
        m_cmdSearch->setText(QStringLiteral("Basic Search -->"));
        m_advanced = true;
        showCriteriaPane(true);
    }
}

void frmDataSet02::showCriteriaPane(bool expanded) {
    for (QWidget* w : m_criteriaRows) {
        w->setVisible(expanded);
    }
    // Expanded, the height is the larger of the twips minimum and the frame's size hint. The split
    // then keeps the two parts' sum, at least height + 1, as heightWanted does.
    const int height = expanded ? std::max(ui::twipsToPixels(kExpandedTwips, *this),
                                           m_sssAdvSearch->sizeHint().height())
                                : m_cmdSearch->sizeHint().height() +
                                      ui::twipsToPixels(kCollapsedMarginTwips, *this);
    const QList<int> sizes = m_sssDataSet->sizes();
    const int total = std::max(sizes.value(0) + sizes.value(1), height + 1);
    m_sssDataSet->setSizes({height, total - height});
}

bool frmDataSet02::eventFilter(QObject* watched, QEvent* event) {
    // A click on the criteria frame's background collapses it.
    if (watched == m_sssAdvSearch && event->type() == QEvent::MouseButtonPress) {
        ToggleSearch(QStringLiteral("BASIC"));
    }
    // Returning the base class's result means the click still reaches the frame after it
    // collapses.
    return QWidget::eventFilter(watched, event);
}

int frmDataSet02::criteriaRowsShown() const {
    // isHidden is tested rather than isVisible, so rows are counted as shown even while the window
    // itself is hidden.
    return static_cast<int>(std::count_if(m_criteriaRows.begin(), m_criteriaRows.end(),
                                          [](QWidget* w) { return !w->isHidden(); }));
}

void frmDataSet02::SelectDefaultNode() {
    if (m_ssSearchTree->selectedNode()) {
        return;
    }
    ui::TreeNode* node = m_ssSearchTree->node(m_ssSearchTree->nodeCount() > 1 ? 2 : 1);
    if (!node) {
        return;
    }
    m_ssSearchTree->setSelectedNode(node);
    node->setExpanded(true);
    m_ssSearchTree->ensureNodeVisible(*node);
}

void frmDataSet02::RefreshCriteria(bool preferVL) {
    const FinderCriteria& c = finderCriteria();
    // Each label shows its criterion's caption through LabelText, before the tree is reloaded for
    // the new criteria.
    m_lblGeo->setText(LabelText(c.GeoCodeLabel));
    m_lblIndProd->setText(LabelText(c.IndCodeLabel));
    m_lblDataItems->setText(LabelText(c.DataItemLabel));
    m_lblFldType->setText(LabelText(c.DataTypeLabel));
    m_ssSearchTree->reloadTopLevel();
    m_lblDataSetCnt->update();
    // At load and reset the default programme is VL wherever it sorts.
    ui::TreeNode* vl = preferVL ? m_ssSearchTree->node(QStringLiteral("VL")) : nullptr;
    if (vl && vl->level() == 1) {
        m_ssSearchTree->setSelectedNode(vl);
        vl->setExpanded(true);
        m_ssSearchTree->ensureNodeVisible(*vl);
    }
    SelectDefaultNode();
}

void frmDataSet02::sscmdReset_Click() {
    ui::Hourglass busy;
    // A reset returns to the first availability tab.
    m_sstabAvail->setCurrentIndex(0);
    finderCriteria().reset();
    {
        // With the signal blocked, unchecking the box does not run the history handler, which
        // would rebuild the condition and refresh in the middle of the reset.
        const QSignalBlocker block(m_sschkHistory);
        m_sschkHistory->setChecked(false);
    }
    setFileButtons(false, false);
    ToggleSearch(QStringLiteral("BASIC"));
    RefreshCriteria(true);
    if (m_ssSearchTree->nodeCount() > 2) {
        if (ui::TreeNode* sector = m_ssSearchTree->node(QStringLiteral("VL00"))) {
            m_ssSearchTree->setSelectedNode(sector);
            DoNodeClick();
        }
    }
}

void frmDataSet02::setFileButtons(bool view, bool others) {
    cmdDataSet(0)->setEnabled(view);
    cmdDataSet(1)->setEnabled(others);
    cmdDataSet(2)->setEnabled(others);
}

void frmDataSet02::afterChooser() {
    // The condition is rebuilt from the new criteria before the tree reloads and the selected
    // node's files are listed.
    BuildSearchWhere(finderCriteria());
    RefreshCriteria(false);
    DoNodeClick();
}

void frmDataSet02::sscmdGeo_Click() {
    guarded([this] {
        if (!m_choosers.geography || !m_choosers.geography()) {
            return;  // a cancelled chooser changes nothing
        }
        afterChooser();
    });
}

void frmDataSet02::sscmdIndProd_Click() {
    guarded([this] {
        if (!m_choosers.industryOrProduct) {
            return;
        }
        const std::optional<IndProdChoice> choice = m_choosers.industryOrProduct();
        if (!choice) {
            return;
        }
        FinderCriteria& c = finderCriteria();
        c.IndProdFlag = choice->indProdFlag;
        // The chosen code's availability in the chosen dictionary table is split into its NAICS
        // level, its programmes and its sectors.
        const AvailabilityParts r = CutAvailability(
            GetCodeAvailability(c.IndCode, choice->naicsFileName, choice->naicsFldName));
        c.NaicsLevel = r.level;
        c.ProgCode = r.programmes;
        // An industry code with a nonzero flag (-1) takes the industry sector and the table name
        // without its first three characters: "DD_NAICS2002" becomes "NAICS2002". A product, or an
        // empty code, takes the product sectors.
        if (!c.IndCode.isEmpty() && c.IndProdFlag != 0) {
            c.Sector = r.industrySector;
            c.NaicsFileName = choice->naicsFileName.mid(3);
            c.NaicsFldName = choice->naicsFldName;
        } else {
            c.Sector = r.productSectors;
        }
        c.ChosenSector = c.Sector;
        afterChooser();
    });
}

void frmDataSet02::chooseFieldItems(const QString& opType, QString FinderCriteria::*code) {
    // The member pointer lets one flow serve both dataType and DataItem. Programmes are looked up
    // in DD_FIELD only when the chosen code is not empty; otherwise they stay as they were.
    guarded([this, opType, code] {
        if (!m_choosers.fieldItems || !m_choosers.fieldItems(opType)) {
            return;
        }
        FinderCriteria& c = finderCriteria();
        if (!(c.*code).isEmpty()) {
            c.ProgCode = CutAvailability(GetCodeAvailability(c.*code, QStringLiteral("DD_FIELD"),
                                                             QStringLiteral("Fldname")))
                             .programmes;
        }
        afterChooser();
    });
}

void frmDataSet02::sscmdFldType_Click() {
    chooseFieldItems(QStringLiteral("OTHER"), &FinderCriteria::dataType);
}

void frmDataSet02::sscmdDataItem_Click() {
    chooseFieldItems(QStringLiteral("DATA"), &FinderCriteria::DataItem);
}

void frmDataSet02::sschkHistory_Click(int value) {
    guarded([this, value] {
        // A checked box stores -1 and an unchecked box 0. The tree is refreshed, but the file list
        // is not shown again.
        finderCriteria().HistFlag = value != 0 ? -1 : 0;
        BuildSearchWhere(finderCriteria());
        RefreshCriteria(false);
    });
}
