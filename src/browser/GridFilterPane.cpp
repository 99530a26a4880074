/*
 * A row-filter pane: the category combo picks which tree fills m_ssGridTree, a node click builds
 * an SQL condition into the slot of the chosen category, and GetWhereStr joins the slots'
 * conditions and lists their texts before requery is emitted. The FilterSlot array m_slots holds
 * each category: the geography-type, geography and industry fields have fixed slots, other fields
 * are given the slots after m_lastPlaced, and DataItemSlot is left for the data-item-by-value
 * filter. setSource and placeCategory must come before a category is chosen, since
 * cboCategory_Click loads a tree only for a placed slot with a connection and sets m_curTreeIdx,
 * which GetSelectedNodes and node clicks then write through. No condition is used while m_marker
 * is empty.
 */
#include "browser/GridFilterPane.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "browser/frmSelRow.h"
#include "core/ErrorBox.h"
#include "core/GeoCodes.h"
#include "core/Shell.h"
#include "platform/base/AppError.h"
#include "platform/db/Connection.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/ShownText.h"
#include "platform/ui/tree/OnDemandTree.h"
#include "tablewin/GridViewSql.h"
#include "trees/GridIndustryTree.h"
#include "trees/GridTree.h"

namespace {

// Point size for the bold "Row Filter(s)" heading.
constexpr int HeaderPointSize = 12;
// The tree reports buttons as integers; 2 is the one taken as the right button here.
constexpr int RightButton = 2;

// Compared with the upper-cased combo data and with a node's parent text.
const QString kDataItemRoot = QStringLiteral("DATA ITEM BY VALUE");

// Areas whose code carries the state in its 8th and 9th characters.
bool stateBased(const QString& code) {
    // For example "05000US01001" starts with "05000US", so its state code is "01", from mid(7, 2).
    static const QStringList heads{"04000US", "05000US", "17000US", "E6000US", "E6500US"};
    return heads.contains(code.left(7));
}

bool isOperator(const QString& op) {
    // Only these operators reach the data-item condition; anything else, "<>" included, sets no
    // filter.
    static const QStringList ops{"=", ">", "<", ">=", "<="};
    return ops.contains(op);
}

// The fixed slots of the geography and industry fields, whatever their order in the table.
struct FixedSlot {
    const char* field;
    int slot;
    const char* table;
};
// GEOID and GEO_ID share slot 2, so whichever is placed last holds it.
constexpr FixedSlot FixedSlots[] = {
    {"GEOTYPE", 1, "DD_VALIDVAL"},
    {"GEOID", 2, "DD_GEOREF"},
    {"GEO_ID", 2, "DD_GEOREF"},
    {"NAICS2002", 3, "DD_NAICS2002"},
};

}  // namespace

GridFilterPane::GridFilterPane(QWidget* parent)
    : QWidget(parent),
      m_lblHeader(new QLabel(QStringLiteral("Row Filter(s)"))),
      m_cboCategory(new QComboBox),
      m_ssGridTree(new ui::OnDemandTree),
      m_sscmdReset(new QPushButton(QStringLiteral("&Reset All Lists"))),
      m_lstShop(new QListWidget),
      m_cmdArrow(new QPushButton),
      m_expand(new QAction(QStringLiteral("Expand"), this)) {
    m_expand->setObjectName(QStringLiteral("Expand"));
    m_expand->setCheckable(true);
    // Hidden until an industry category is chosen; its checked state is read in GetSelectedNodes.
    m_expand->setVisible(false);
    m_lblHeader->setObjectName(QStringLiteral("lblHeader"));
    m_lblHeader->setAlignment(Qt::AlignCenter);
    QFont headerFont = m_lblHeader->font();
    headerFont.setPointSize(HeaderPointSize);
    headerFont.setBold(true);
    m_lblHeader->setFont(headerFont);
    m_cboCategory->setObjectName(QStringLiteral("cboCategory"));
    m_cboCategory->setAccessibleName(QStringLiteral("Filter category"));
    // The heading names the list on the accessibility bus ("labelled by").
    m_lblHeader->setBuddy(m_cboCategory);
    m_cboCategory->setEditable(false);
    m_ssGridTree->setObjectName(QStringLiteral("ssGridTree"));
    m_ssGridTree->setAccessibleName(QStringLiteral("Filter tree"));
    m_sscmdReset->setObjectName(QStringLiteral("sscmdReset"));
    m_lstShop->setObjectName(QStringLiteral("lstShop"));
    m_lstShop->setAccessibleName(QStringLiteral("Filters in force"));
    m_cmdArrow->setObjectName(QStringLiteral("cmdArrow"));
    m_cmdArrow->setAccessibleName(QStringLiteral("Collapse filter tree"));
    m_cmdArrow->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_lblHeader);
    layout->addWidget(m_cboCategory);
    layout->addWidget(m_ssGridTree, 1);
    layout->addWidget(m_sscmdReset);
    layout->addWidget(m_lstShop);
    layout->addWidget(m_cmdArrow);

    // Every change of the combo's index reloads the tree, so setting the index in code reloads it
    // too.
    connect(m_cboCategory, &QComboBox::currentIndexChanged, this,
            &GridFilterPane::cboCategory_Click);
    connect(m_ssGridTree, &ui::OnDemandTree::nodeClicked, this,
            &GridFilterPane::ssGridTree_NodeClick);
    connect(m_ssGridTree, &ui::OnDemandTree::mouseButton, this,
            &GridFilterPane::ssGridTree_MouseButton);
    connect(
        m_ssGridTree, &ui::OnDemandTree::loadFailed, this,
        [](long number, const QString& description) { ShowError(AppError(number, description)); });
    connect(m_sscmdReset, &QPushButton::clicked, this, &GridFilterPane::sscmdReset_Click);
}

void GridFilterPane::setSource(const db::Connection* connection, const QString& table,
                               const FileFlags& flags) {
    // The connection is not owned; while it is null no tree loads and checkedField throws.
    m_connection = connection;
    m_table = table;
    m_flags = flags;
}

const FilterSlot& GridFilterPane::slot(int index) const {
    // Out-of-range indexes throw instead of reading past the array.
    if (index < 0 || index >= SlotCount) {
        throw AppError(err::SubscriptOutOfRange);
    }
    return m_slots[static_cast<size_t>(index)];
}

bool GridFilterPane::placeCategory(const QString& field, const QString& title,
                                   const QString& stubTable) {
    // A fixed field always gets its slot, replacing what was there, and the slot's table comes
    // from the list.
    for (const FixedSlot& fixed : FixedSlots) {
        if (field == QLatin1String(fixed.field)) {
            m_slots[static_cast<size_t>(fixed.slot)] = {
                field, title, QString::fromLatin1(fixed.table), {}, {}};
            return true;
        }
    }
    // The count moves on even when it runs out, as every later field is refused too.
    if (++m_lastPlaced >= DataItemSlot) {
        return false;
    }
    // The stub file's name without its extension names the table.
    const qsizetype dot = stubTable.indexOf(QLatin1Char('.'));
    m_slots[static_cast<size_t>(m_lastPlaced)] = {
        field, title, dot < 0 ? stubTable : stubTable.left(dot), {}, {}};
    return true;
}

void GridFilterPane::addCategory(const QString& heading) {
    // Shown and named as the controls show texts; the heading itself stays with the entry.
    m_cboCategory->addItem(ui::shownText(heading), heading);
    // Only the first heading moves the index, from -1 to 0, so only then is currentIndexChanged
    // emitted and the first category loaded.
    m_cboCategory->setCurrentIndex(0);
}

void GridFilterPane::addFilterText(const QString& text) {
    m_lstShop->addItem(ui::shownText(text));
}

void GridFilterPane::clearFilterTexts() {
    m_lstShop->clear();
}

QString FormatShopCode(const QString& code, const QString& fld, const QString& fldtxt, bool multi,
                       bool expandPressed) {
    // A single choice shows its full node text.
    if (!multi) {
        return fldtxt;
    }
    const QString field = fld.toUpper();
    if (field == u"GEOID" || field == u"GEO_ID") {
        const QString abbrev = stateBased(code) ? StateAbbrev(code.mid(7, 2)) : QString();
        // A state-based area shows its state abbreviation unless that is empty or "XX"; every
        // other area keeps its text.
        return abbrev.isEmpty() || abbrev == u"XX" ? fldtxt : abbrev;
    }
    if (field != u"NAICS2002" && field != u"NAICS1997") {
        return fldtxt;
    }
    // Code "31-33" shows "31", and code "336111" with text "336111 Autos" shows "336111"; Expand
    // adds "*", as in "336111*".
    QString shown = code.contains(u'-') ? code.left(2) : fldtxt.section(u' ', 0, 0);
    if (expandPressed) {
        shown += u'*';
    }
    return shown;
}

QString LookupFldName(const QString& fld) {
    static const QStringList levels{"ST",  "COUNTY", "PLACE", "MSA",
                                    "CSA", "MESA",   "MISA",  "METRODIV"};
    // Each geographic level name reads from the GEO_ID column; any other field name is kept.
    return levels.contains(fld) ? QStringLiteral("GEO_ID") : fld;
}

QString GridFilterPane::checkedField(const QString& field) const {
    if (!m_connection) {
        throw AppError(err::ObjectClosed);
    }
    return m_connection->checkedField(m_table, field);
}

void GridFilterPane::cboCategory_Click() {
    ui::Hourglass busy;
    try {
        // The tree is set back to multi-select, on-demand loading, no loader and no nodes before a
        // category fills it.
        m_ssGridTree->setMultiSelect(true);
        m_ssGridTree->setProduct(false);
        m_ssGridTree->setLoadOnDemand(true);
        m_ssGridTree->setLoader({});
        m_ssGridTree->removeAll();
        m_expand->setVisible(false);
        const QString text = m_cboCategory->currentData().toString();
        const QString upper = text.toUpper();
        if (upper == u"PRODUCTS") {
            m_ssGridTree->setProduct(true);
        }
        // The data-item tree is single-select and built in full by FillDataItems instead of
        // loading on demand.
        if (upper == kDataItemRoot) {
            m_ssGridTree->setMultiSelect(false);
            m_ssGridTree->setLoadOnDemand(false);
            FillDataItems();
        }
        // With no title matching, the index stays at DataItemSlot, which is how the data-item
        // category gets its slot.
        m_curTreeIdx = DataItemSlot;
        for (int i = 0; i < DataItemSlot; ++i) {
            const FilterSlot& s = m_slots[static_cast<size_t>(i)];
            if (!s.title.isEmpty() && s.title.compare(text, Qt::CaseInsensitive) == 0) {
                m_curTreeIdx = i;
                static const QStringList industry{"NAICS2002", "NAICS1997", "NAICS", "NPC"};
                // Expand is offered only for industry and product-line fields.
                m_expand->setVisible(industry.contains(s.field));
                break;
            }
        }
        if (m_curTreeIdx < DataItemSlot && m_connection) {
            const FilterSlot& s = m_slots[static_cast<size_t>(m_curTreeIdx)];
            if (std::optional<ui::TreeLoader> loader =
                    GridTreeLoader({m_connection, m_table, m_flags, s.field, s.table, text})) {
                m_ssGridTree->setLoader(std::move(*loader));
                m_ssGridTree->reloadTopLevel();
            }
        }
        if (ui::TreeNode* first = m_ssGridTree->firstNode()) {
            first->setExpanded(true);
        }
    } catch (const AppError& error) {
        ShowError(error);
    }
}

void GridFilterPane::FillDataItems() {
    // Children are added under the "rSC" key; the root's empty code means a click on it clears the
    // slot.
    ui::TreeNode& root = m_ssGridTree->addChild(nullptr, QStringLiteral("rSC"),
                                                QStringLiteral("Data Item by Value"));
    root.setCode({});
    // Without an m_dataItems callback the tree holds the root alone.
    if (!m_dataItems) {
        return;
    }
    for (const auto& [caption, field] : m_dataItems()) {
        m_ssGridTree->addChild(QStringLiteral("rSC"), {}, caption).setCode(field);
    }
}

QString GridFilterPane::GetSelectedNodes(const QString& field) {
    ui::Hourglass busy;
    SetStatus(QString());
    // The slot is the one set by the last category click.
    FilterSlot& slot = m_slots[static_cast<size_t>(m_curTreeIdx)];
    slot.shopText.clear();
    // Checked before reading the selection, so a missing connection or unknown column throws
    // before the slot gets a new text.
    const QString column = checkedField(field);
    const std::vector<ui::TreeNode*> selected = m_ssGridTree->selectedNodes();

    // Only the industry tree's whole-level nodes are patterns; any other key is a value, "_"
    // and "%" in it included.
    const bool industry = ListsIndustries(slot.table);
    const auto isLevel = [industry](const ui::TreeNode* node) {
        return industry && IsWholeLevelPattern(node->dataKey());
    };
    FilterChoice choice;
    choice.expand = m_expand->isChecked();
    // Level patterns are used only for the NAICS2002 field.
    choice.patterns = field.toUpper() == u"NAICS2002";
    std::vector<const ui::TreeNode*> values;
    QStringList levelTexts;
    for (const ui::TreeNode* node : selected) {
        if (isLevel(node)) {
            choice.levels << node->dataKey();
            levelTexts << node->text();
        } else {
            choice.keys << node->dataKey();
            values.push_back(node);
        }
    }
    // What the filter list shows for the choice: the values first, then the levels.
    QStringList shops;
    // One value chosen alone shows its node text unchanged; several go through FormatShopCode, as
    // in "AL, GA".
    if (selected.size() == 1 && values.size() == 1) {
        shops << values.front()->text();
    } else {
        for (const ui::TreeNode* node : values) {
            shops << FormatShopCode(node->dataKey(), field, node->text(), true, choice.expand);
        }
    }
    // Expand widens one node alone: with any other chosen beside it, a whole level too, the
    // codes are taken exactly, and the user is told.
    if (choice.expand && selected.size() > 1) {
        // Only a status message: the condition is still built from all chosen nodes.
        SetStatus(
            QStringLiteral("Can't select more then one node if the expand button is pressed"));
    }
    if (choice.patterns) {
        // Whole-level texts go after the values, and only when patterns are used.
        shops << levelTexts;
    }
    slot.shopText = shops.join(QStringLiteral(", "));
    return FilterCondition(column, choice);
}

void GridFilterPane::ssGridTree_NodeClick(ui::TreeNode* node) {
    if (!node) {
        return;
    }
    try {
        ui::Hourglass busy;
        FilterSlot& current = m_slots[static_cast<size_t>(m_curTreeIdx)];
        const QString category = m_cboCategory->currentData().toString();
        // A click on a root node clears the current slot's condition and text, and in the
        // data-item slot its field too.
        if (!node->parent()) {
            current.filter.clear();
            current.shopText.clear();
            if (m_curTreeIdx == DataItemSlot) {
                current.field.clear();
            }
        } else if (node->parent()->text().toUpper() == kDataItemRoot &&
                   m_curTreeIdx == DataItemSlot) {
            // The hourglass is set back to the normal pointer while the modal row dialog is open.
            ui::restorePointer();
            frmSelRow::showModal(node->text(), node->code());
            // The number stands unquoted: only a checked operator and number get there.
            if (!frmSelRow::Cancelled() && isOperator(frmSelRow::FldOp()) &&
                frmSelRow::isNumber(frmSelRow::FldVal())) {
                const QString column = checkedField(node->code());
                m_marker = node->code();
                current.field = category.toUpper();
                current.filter = DataItemCondition(column, frmSelRow::FldOp(), frmSelRow::FldVal());
                // For example "(SALES > 100)   *".
                current.shopText = u'(' + node->code() + u' ' + frmSelRow::FldOp() + u' ' +
                                   frmSelRow::FldVal() + QStringLiteral(")   *");
            }
        } else {
            // The condition goes to the slot whose title matches the category, while
            // GetSelectedNodes writes its display text into the slot at m_curTreeIdx.
            for (int i = 1; i < DataItemSlot; ++i) {
                FilterSlot& s = m_slots[static_cast<size_t>(i)];
                if (!s.title.isEmpty() && s.title.compare(category, Qt::CaseInsensitive) == 0) {
                    // The "NA" node's key is empty: the field marks the condition instead.
                    m_marker = node->dataKey().isEmpty() ? node->root().dataKey() : node->dataKey();
                    // m_marker is set first, so GetWhereStr uses the new condition.
                    s.filter = GetSelectedNodes(LookupFldName(node->root().dataKey()));
                    break;
                }
            }
        }
        // Emitted after every click, root clicks that clear a slot included.
        emit requery(GetWhereStr());
    } catch (const AppError& error) {
        ShowError(error);
    }
}

QString GridFilterPane::GetWhereStr() {
    // The filter list is rebuilt on each call, and with no marker it stays empty.
    m_lstShop->clear();
    if (m_marker.isEmpty()) {
        return {};
    }
    QStringList conditions;
    // Slot 0 is never joined.
    for (int i = 1; i < SlotCount; ++i) {
        const FilterSlot& s = m_slots[static_cast<size_t>(i)];
        if (!s.filter.isEmpty()) {
            conditions << s.filter;
            addFilterText(s.shopText);
        }
    }
    return FilterWhere(conditions);
}

void GridFilterPane::sscmdReset_Click() {
    // Only conditions and texts are cleared; the slots' fields, titles and tables stay placed.
    for (FilterSlot& s : m_slots) {
        s.filter.clear();
        s.shopText.clear();
    }
    m_marker.clear();
    m_lstShop->clear();
    if (m_cboCategory->count() > 0) {
        // An index already at 0 emits no change, so the tree is reloaded directly.
        if (m_cboCategory->currentIndex() == 0) {
            cboCategory_Click();
        } else {
            m_cboCategory->setCurrentIndex(0);
        }
    }
    if (ui::TreeNode* first = m_ssGridTree->firstNode()) {
        // A click on the first node's root clears the current slot and emits requery; without a
        // tree, requery is emitted here.
        ssGridTree_NodeClick(&first->root());
    } else {
        emit requery(GetWhereStr());
    }
}

void GridFilterPane::ssGridTree_MouseButton(int button, int /*shift*/, int x, int y) {
    // Only the right button counts, and it shows the node's text and key in the shell's status
    // line.
    if (button != RightButton) {
        return;
    }
    if (const ui::TreeNode* node = m_ssGridTree->nodeAt(QPoint(x, y))) {
        if (Shell* main = shell()) {
            main->showStatusText(node->text() + u' ' + node->dataKey());
        }
    }
}
