#include "browser/GridFilterPane.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/base/AppError.h"
#include "platform/ui/tree/OnDemandTree.h"

namespace {

constexpr int HeaderPointSize = 12;

// The fixed slots of the geography and industry fields, whatever their order in the table.
struct FixedSlot {
    const char* field;
    int slot;
    const char* table;
};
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
      m_cmdArrow(new QPushButton) {
    m_lblHeader->setObjectName(QStringLiteral("lblHeader"));
    m_lblHeader->setAlignment(Qt::AlignCenter);
    QFont headerFont = m_lblHeader->font();
    headerFont.setPointSize(HeaderPointSize);
    headerFont.setBold(true);
    m_lblHeader->setFont(headerFont);
    m_cboCategory->setObjectName(QStringLiteral("cboCategory"));
    m_cboCategory->setEditable(false);
    m_ssGridTree->setObjectName(QStringLiteral("ssGridTree"));
    m_sscmdReset->setObjectName(QStringLiteral("sscmdReset"));
    m_lstShop->setObjectName(QStringLiteral("lstShop"));
    m_cmdArrow->setObjectName(QStringLiteral("cmdArrow"));
    m_cmdArrow->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_lblHeader);
    layout->addWidget(m_cboCategory);
    layout->addWidget(m_ssGridTree, 1);
    layout->addWidget(m_sscmdReset);
    layout->addWidget(m_lstShop);
    layout->addWidget(m_cmdArrow);
}

const FilterSlot& GridFilterPane::slot(int index) const {
    if (index < 0 || index >= SlotCount) {
        throw AppError(err::SubscriptOutOfRange);
    }
    return m_slots[static_cast<size_t>(index)];
}

bool GridFilterPane::placeCategory(const QString& field, const QString& title,
                                   const QString& stubTable) {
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
    m_cboCategory->addItem(heading);
    m_cboCategory->setCurrentIndex(0);
}

void GridFilterPane::addFilterText(const QString& text) {
    m_lstShop->addItem(text);
}

void GridFilterPane::clearFilterTexts() {
    m_lstShop->clear();
}
