/*
 * Lets the user pick an industry or product code. The combo box lists the entries of
 * kClassifications, in order. Choosing one reloads the tree from that classification's table and
 * column, and shows the synonym search only for the entries flagged for it. Go runs the synonym
 * statement into a recordset shown in the grid, which replaces the tree in the stacked pane. Picks
 * from the tree or the grid both go through pick(), which stores the text, the code and a copy of
 * the current classification. Ok writes the label and code to the finder criteria. Choose then
 * returns the copied classification.
 */
#include "finder/frmIndProd.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <array>

#include "core/DDConnections.h"
#include "core/DictQuery.h"
#include "core/FinderCriteria.h"
#include "core/GridRecordsets.h"
#include "core/Tarvo2002.h"
#include "finder/ChooserEvents.h"
#include "finder/FinderSql.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/grid/DataGrid.h"
#include "platform/ui/tree/OnDemandTree.h"
#include "trees/ChooserTree.h"

namespace {

// The fields are: item is the combo caption, matched without regard to case. flag becomes
// indProdFlag. table and column feed the tree loader and the synonym statement. synonyms says
// whether the search controls are shown.
struct Classification {
    const char* item;
    short flag;
    const char* table;
    const char* column;
    bool synonyms;
};

// The order here is the order of the combo box, and index 0 is loaded when the dialog opens.
constexpr std::array<Classification, 5> kClassifications{{
    {"NAICS Industry 2002", -1, "DD_NAICS2002", "NAICS2002", true},
    {"NAICS Industry 1997", -1, "DD_NAICS1997", "NAICS1997", true},
    {"Type of Construction", -1, "DD_VALIDVAL", "CONTYPE", false},
    {"Construction Kind of Business", -1, "DD_VALIDVAL", "CONKB", false},
    {"PRODUCTS", 0, "DD_PRODSERV", "PSCODE", false},
}};

// Both sides are upper-cased, so "products" matches "PRODUCTS". An unknown caption yields nullptr.
const Classification* classificationOf(const QString& item) {
    for (const Classification& c : kClassifications) {
        if (item.toUpper() == QString::fromLatin1(c.item).toUpper()) {
            return &c;
        }
    }
    return nullptr;
}

}  // namespace

// Returns nullopt on Cancel or the close box. Otherwise it returns the classification that was
// current when the confirmed row or node was picked.
std::optional<IndProdChoice> frmIndProd::Choose(QWidget* parent) {
    frmIndProd dialog(parent ? parent : QApplication::activeWindow());
    if (ui::runModal(dialog) != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.confirmedPick();
}

frmIndProd::frmIndProd(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowSystemMenuHint),
      m_cboIndDtl(new QComboBox(this)),
      m_lblHeader2(new QLabel(QStringLiteral("Or by"), this)),
      m_label6(new QLabel(QStringLiteral("and then choose from the list below"), this)),
      m_optSearch{new QRadioButton(QStringLiteral("NAICS Text"), this),
                  new QRadioButton(QStringLiteral("NAICS Code"), this),
                  new QRadioButton(QStringLiteral("SIC Code"), this)},
      m_txtProdInd(new QLineEdit(this)),
      m_cmdGo(ChooserButton(QStringLiteral("Go"), QStringLiteral("cmdGo"), this)),
      m_paneB(new QStackedWidget(this)),
      m_ssIndProd(new ui::OnDemandTree(m_paneB)),
      m_grid(new ui::DataGrid(m_paneB)),
      m_lblRecCnt(new QLabel(this)),
      m_cmdOk(ChooserButton(QStringLiteral("Ok"), QStringLiteral("cmdOk"), this)),
      m_cmdCancel(ChooserButton(QStringLiteral("Cancel"), QStringLiteral("cmdCancel"), this)),
      m_cmdReset(ChooserButton(QStringLiteral("&Reset"), QStringLiteral("cmdReset"), this)),
      m_synonyms(std::make_unique<db::Recordset>()) {
    setObjectName(QStringLiteral("frmIndProd"));
    setWindowTitle(QStringLiteral("Industry or Products"));
    setModal(true);
    // The size is fixed in pixels, not converted from twips.
    resize(613, 422);  // 9195 by 6330 twips at the usual 96 dpi
    m_cboIndDtl->setObjectName(QStringLiteral("cboIndDtl"));
    m_txtProdInd->setObjectName(QStringLiteral("txtProdInd"));
    m_ssIndProd->setObjectName(QStringLiteral("ssIndProd"));
    m_ssIndProd->setAccessibleName(QStringLiteral("Industries and products"));
    m_txtProdInd->setAccessibleName(QStringLiteral("Search for"));
    m_grid->setObjectName(QStringLiteral("TDBGrid2"));
    m_lblRecCnt->setObjectName(QStringLiteral("lblRecCnt"));
    m_lblRecCnt->setFont(ChooserFont(9.75, true));
    m_paneB->addWidget(m_ssIndProd);
    m_paneB->addWidget(m_grid);

    auto* criteria = new QGridLayout;
    auto* detail = new QLabel(QStringLiteral("Select Industry or Product information"), this);
    detail->setBuddy(m_cboIndDtl);
    criteria->addWidget(detail, 0, 0);
    criteria->addWidget(m_cboIndDtl, 1, 0);
    auto* options = new QHBoxLayout;
    options->addWidget(m_lblHeader2);
    for (QRadioButton* option : m_optSearch) {
        options->addWidget(option);
    }
    criteria->addLayout(options, 0, 1);
    auto* search = new QHBoxLayout;
    search->addWidget(m_txtProdInd, 1);
    search->addWidget(m_cmdGo);
    criteria->addLayout(search, 1, 1);
    criteria->addWidget(m_label6, 2, 1);
    QHBoxLayout* buttons = ChooserButtonRow(m_lblRecCnt, {m_cmdOk, m_cmdCancel, m_cmdReset});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(criteria);
    layout->addWidget(m_paneB, 1);
    layout->addLayout(buttons);

    ReportTreeFailures(*m_ssIndProd);
    // A node or row reached with the keyboard is picked as a click picks it.
    connect(m_ssIndProd, &ui::OnDemandTree::nodePicked, this, &frmIndProd::ssIndProd_NodeClick);
    ConfirmOnReturn(*this, *m_cmdOk, {m_ssIndProd, m_grid});
    // Each radio button passes its index, 0 to 2, which optSearch_Click maps to a search type.
    for (int i = 0; i < 3; ++i) {
        // Followed however the button is set: mouse, keys or an assistive tool.
        connect(m_optSearch[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) {
                optSearch_Click(i);
            }
        });
    }
    connect(m_txtProdInd, &QLineEdit::returnPressed, this, &frmIndProd::cmdGo_Click);
    connect(m_cmdGo, &QPushButton::clicked, this, &frmIndProd::cmdGo_Click);
    connect(m_cmdReset, &QPushButton::clicked, this, &frmIndProd::cmdReset_Click);
    connect(m_cmdOk, &QPushButton::clicked, this, &frmIndProd::cmdOk_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmIndProd::cmdCancel_Click);
    OnGridRowClick(*m_grid, [this] { TDBGrid2_Click(); });

    // Form_Load
    m_ssIndProd->setLoadSize(30);
    m_cmdOk->setEnabled(false);
    for (const Classification& c : kClassifications) {
        m_cboIndDtl->addItem(QLatin1String(c.item));
    }
    // Checking the first button fires toggled, which sets the search type to "TEXT" through
    // optSearch_Click.
    m_optSearch[0]->setChecked(true);
    m_lblRecCnt->hide();
    m_cmdReset->setEnabled(false);
    connect(m_cboIndDtl, &QComboBox::activated, this, &frmIndProd::cboIndDtl_Click);
    m_cboIndDtl->setCurrentIndex(0);
    // The first classification is loaded directly, because the activated signal was connected only
    // after the combo was filled and the index was set.
    cboIndDtl_Click();
}

frmIndProd::~frmIndProd() = default;

void frmIndProd::fitResultColumns() {
    // Title, code, and the rest for the synonym text, so that it can be read.
    SetColumnShares(*m_grid, {0.4, 0.1, 0.45});
}

void frmIndProd::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    fitResultColumns();
}

bool frmIndProd::showingResults() const {
    return m_paneB->currentWidget() == m_grid;
}

// The search text, Go, both captions and all three radio buttons are shown or hidden together.
void frmIndProd::setSearchVisible(bool visible) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_txtProdInd, m_label6, m_lblHeader2, m_cmdGo,
                                         m_optSearch[0], m_optSearch[1], m_optSearch[2]}) {
        w->setVisible(visible);
    }
}

void frmIndProd::cboIndDtl_Click() {
    ChooserEvent([this] {
        // If search results are showing, Reset runs first, so the tree pane is visible again
        // before it is refilled.
        if (showingResults()) {
            cmdReset_Click();
        }
        setSearchVisible(false);
        m_lblRecCnt->hide();
        // The pick belonged to the classification left behind.
        m_cmdOk->setEnabled(false);
        m_pendingText.clear();
        m_pendingCode.clear();
        m_ssIndProd->removeAll();
        const QString item = m_cboIndDtl->currentText();
        const Classification* c = classificationOf(item);
        if (!c) {
            // An unknown caption leaves an empty classification with no loader. The empty file
            // name then makes cmdGo_Click return at once.
            m_classification = {0, {}, {}};
            m_ssIndProd->setLoader({});
            return;
        }
        // The order is flag, table name, column name, matching indProdFlag, naicsFileName and
        // naicsFldName.
        m_classification = {c->flag, QLatin1String(c->table), QLatin1String(c->column)};
        setSearchVisible(c->synonyms);
        if (m_classification.indProdFlag == 0) {
            m_ssIndProd->setLoadSize(500);  // for the rest of this showing
        }
        m_ssIndProd->setLoader(
            ChooserLoader(QLatin1String(c->table), QLatin1String(c->column), item));
        m_ssIndProd->reloadTopLevel();
        if (ui::TreeNode* first = m_ssIndProd->firstNode()) {
            first->setExpanded(true);
        }
    });
}

void frmIndProd::optSearch_Click(int index) {
    static const char* const types[] = {"TEXT", "NAICS", "SIC"};
    // Index 0 gives "TEXT", 1 gives "NAICS" and 2 gives "SIC". Any other index would read past the
    // table.
    m_searchType = QLatin1String(types[index]);
}

db::Query frmIndProd::SynonymStatement(const QString& searchType, const QString& text) const {
    // The classification's table name is passed both on its own and appended to the auxiliary
    // folder, together with its column name.
    return SynonymSql(NaicsFileName(), NaicsFldName(), folders().gAuxilDir + NaicsFileName(),
                      searchType, text);
}

void frmIndProd::cmdGo_Click() {
    const QString text = m_txtProdInd->text();  // searched as typed
    // Nothing happens for blank text, or while no classification is loaded.
    if (text.trimmed().isEmpty() || m_classification.naicsFileName.isEmpty()) {
        return;
    }
    ChooserEvent([this, &text] {
        m_cmdReset->setEnabled(true);
        m_cmdOk->setEnabled(false);
        m_pendingText.clear();
        m_pendingCode.clear();
        m_paneB->setCurrentWidget(m_grid);
        const db::Query sql = SynonymStatement(m_searchType, text);
        // A fresh recordset replaces the old one, so grid clicks read only the rows of this
        // search.
        m_synonyms = std::make_unique<db::Recordset>();
        m_lblRecCnt->setText(QStringLiteral("Records Found: "));
        m_lblRecCnt->show();
        const long count = OpenGridRecordset(*m_grid, OpenConnection(ddConnections().gConnDDValSyn),
                                             *m_synonyms, sql);
        m_lblRecCnt->setText(QStringLiteral("Records Found: ") + QString::number(count));
        // The flag is set to -1, so picks from the grid are recorded with flag -1.
        m_classification.indProdFlag = -1;
        fitResultColumns();
    });
}

void frmIndProd::cmdReset_Click() {
    m_paneB->setCurrentWidget(m_ssIndProd);
    // The pending text and code stay as they were. With Ok disabled, cmdOk_Click will not hand
    // them over.
    m_classification.indProdFlag = -1;
    m_txtProdInd->clear();
    m_cmdOk->setEnabled(false);
    m_cmdReset->setEnabled(false);
    m_lblRecCnt->hide();
}

void frmIndProd::pick(const QString& text, const QString& code) {
    m_pendingText = text;
    m_pendingCode = code;
    // The classification is copied at pick time, so a later change in the combo box does not alter
    // what Choose returns for this pick.
    m_pickClassification = m_classification;
    // Only a real code can be handed over.
    m_cmdOk->setEnabled(!code.isEmpty());
}

void frmIndProd::ssIndProd_NodeClick(ui::TreeNode* node) {
    // Top-level nodes have no parent and cannot be picked. Clicking one also cancels any earlier
    // pick.
    if (!node || !node->parent()) {
        m_cmdOk->setEnabled(false);
        return;
    }
    pick(node->text(), node->code());
}

void frmIndProd::TDBGrid2_Click() {
    // The guard covers a closed recordset, a grid without a current row, and a recordset
    // positioned before the first or after the last row.
    if (!m_synonyms->isOpen() || m_grid->currentRow() < 0 || m_synonyms->bof() ||
        m_synonyms->eof()) {
        return;  // an empty result has no row to hand over
    }
    ChooserEvent([this] {
        // The label is the code, a space, then the description. For example, code "X" with
        // description "Y" gives the label "X Y" and the code "X".
        const QString code = TextOf(m_synonyms->field(QStringLiteral("Naics Code")).value());
        pick(code + u' ' + TextOf(m_synonyms->field(QStringLiteral("Naics Description")).value()),
             code);
    });
}

void frmIndProd::cmdOk_Click() {
    if (!m_cmdOk->isEnabled() || m_pendingCode.isEmpty()) {
        return;
    }
    FinderCriteria& criteria = finderCriteria();
    // A single & in a Qt caption marks a shortcut key, so it is doubled to stay visible as text:
    // "A&B" becomes "A&&B".
    criteria.IndCodeLabel = QString(m_pendingText).replace(u'&', QStringLiteral("&&"));
    criteria.IndCode = m_pendingCode;
    accept();
}

void frmIndProd::cmdCancel_Click() {
    reject();
}
