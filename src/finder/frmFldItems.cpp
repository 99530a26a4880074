/*
 * A modal chooser of one field from the field dictionary: data items when OpType is "DATA", other
 * dimensions otherwise. Choose builds the dialog and runs Form_Activate, which fills the
 * unfiltered list with Ok and Reset off, then runs it modally; it is true only when Ok accepted.
 * Moving to or clicking a row copies that row's name and description into the pending pair. Ok
 * writes the pair into FinderCriteria's data item or other dimension. A keyword search and Reset
 * refill the grid and clear the pending pair.
 */
#include "finder/frmFldItems.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/AppContext.h"
#include "core/DDConnections.h"
#include "core/DictQuery.h"
#include "core/FinderCriteria.h"
#include "core/GridRecordsets.h"
#include "core/Shell.h"
#include "finder/ChooserEvents.h"
#include "finder/FinderSql.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/grid/DataGrid.h"

namespace {

bool dataItems(const QString& opType) {
    // The comparison is exact and case-sensitive, so "data" counts as another dimension.
    return opType == u"DATA";
}

}  // namespace

bool frmFldItems::Choose(const QString& opType, QWidget* parent) {
    // With no parent given, the active window becomes the parent.
    frmFldItems dialog(opType, parent ? parent : QApplication::activeWindow());
    dialog.Form_Activate();
    return ui::runModal(dialog) == QDialog::Accepted;
}

frmFldItems::frmFldItems(const QString& opType, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowSystemMenuHint),
      OpType(opType),
      m_txtKeyWords(new QLineEdit(this)),
      m_cmdGo(ChooserButton(QStringLiteral("Go"), QStringLiteral("cmdGo"), this)),
      m_grid(new ui::DataGrid(this)),
      m_lblFldItems(new QLabel(this)),
      m_cmdOk(ChooserButton(QStringLiteral("Ok"), QStringLiteral("cmdOk"), this)),
      m_cmdCancel(ChooserButton(QStringLiteral("Cancel"), QStringLiteral("cmdCancel"), this)),
      m_cmdReset(ChooserButton(QStringLiteral("&Reset"), QStringLiteral("cmdReset"), this)),
      m_fields(std::make_unique<db::Recordset>()) {
    setObjectName(QStringLiteral("frmFldItems"));
    setModal(true);
    m_txtKeyWords->setObjectName(QStringLiteral("txtKeyWords"));
    m_txtKeyWords->setAccessibleName(QStringLiteral("Keywords"));
    m_grid->setObjectName(QStringLiteral("TDBgrdFldItems"));
    m_lblFldItems->setObjectName(QStringLiteral("lblFldItems"));
    m_lblFldItems->setFont(ChooserFont(9.75, true));

    auto* keywordRow = new QHBoxLayout;
    keywordRow->addWidget(m_txtKeyWords, 1);
    keywordRow->addWidget(m_cmdGo);
    QHBoxLayout* buttons = ChooserButtonRow(m_lblFldItems, {m_cmdOk, m_cmdCancel, m_cmdReset});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(keywordRow);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);

    connect(m_txtKeyWords, &QLineEdit::returnPressed, this, &frmFldItems::cmdGo_Click);
    connect(m_cmdGo, &QPushButton::clicked, this, &frmFldItems::cmdGo_Click);
    connect(m_cmdReset, &QPushButton::clicked, this, &frmFldItems::cmdReset_Click);
    connect(m_cmdOk, &QPushButton::clicked, this, &frmFldItems::cmdOk_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmFldItems::cmdCancel_Click);
    connect(m_grid, &ui::DataGrid::rowColChanged, this, &frmFldItems::takeCurrentRow);
    OnGridRowClick(*m_grid, [this] { TDBgrdFldItems_Click(); });
    ConfirmOnReturn(*this, *m_cmdOk, {m_grid});

    // Form_Load
    if (Shell* main = shell(); main && main->frame()) {
        // The dialog takes 70% of the main frame's width and 85% of its height: a 1000 by 800
        // frame gives 700 by 680.
        const QSize size = main->frame()->frameGeometry().size();
        resize(static_cast<int>(size.width() * 0.7), static_cast<int>(size.height() * 0.85));
    } else {
        resize(640, 480);
    }
    setWindowTitle(dataItems(OpType) ? QStringLiteral("Select Data Items")
                                     : QStringLiteral("Select Other Dimension"));
}

frmFldItems::~frmFldItems() = default;

void frmFldItems::Form_Activate() {
    m_cmdOk->setEnabled(false);
    m_cmdReset->setEnabled(false);
    ChooserEvent([this] { FetchFldItemsGrid({}); });
}

void frmFldItems::FetchFldItemsGrid(const QString& keyword) {
    const db::Query sql = FieldItemsSql(keyword, dataItems(OpType));
    // The pending pair is cleared before the list is refilled, so if the new current row cannot be
    // read nothing from the old list remains.
    m_pendingName.clear();
    m_pendingDescription.clear();
    const long count =
        OpenGridRecordset(*m_grid, OpenConnection(ddConnections().gConnDDField), *m_fields, sql);
    m_lblFldItems->setText(QStringLiteral("Records Found: ") + QString::number(count));
    fitColumns();
    takeCurrentRow();
}

void frmFldItems::fitColumns() {
    // The first column gets a quarter of the grid's width and the second 70%.
    SetColumnShares(*m_grid, {0.25, 0.7});
}

void frmFldItems::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    fitColumns();
}

void frmFldItems::takeCurrentRow() {
    // A closed recordset, no current grid row, or a recordset before its first or past its last
    // record leaves the pending pair unchanged.
    if (!m_fields->isOpen() || m_grid->currentRow() < 0 || m_fields->bof() || m_fields->eof()) {
        return;
    }
    m_pendingName = TextOf(m_fields->field(QStringLiteral("Field Name")).value());
    m_pendingDescription = TextOf(m_fields->field(QStringLiteral("Fields Description")).value());
}

void frmFldItems::TDBgrdFldItems_Click() {
    takeCurrentRow();
    // Only a listed field can be handed over: an empty list leaves Ok as it was.
    if (!m_pendingName.isEmpty()) {
        m_cmdOk->setEnabled(true);
    }
}

void frmFldItems::cmdGo_Click() {
    const QString keyword = m_txtKeyWords->text();
    // A blank keyword does nothing: the list, Reset and Ok stay as they were.
    if (keyword.trimmed().isEmpty()) {
        return;
    }
    ChooserEvent([this, &keyword] {
        FetchFldItemsGrid(keyword);
        m_cmdReset->setEnabled(true);
        // Otherwise Ok keeps the state it had before the search.
        if (m_grid->rowCount() == 0) {
            m_cmdOk->setEnabled(false);  // nothing listed, nothing to hand over
        }
    });
}

void frmFldItems::cmdReset_Click() {
    m_txtKeyWords->clear();
    ChooserEvent([this] { FetchFldItemsGrid({}); });
    // After the refill, Ok waits for a row click, and Reset for the next search.
    m_cmdOk->setEnabled(false);
    m_cmdReset->setEnabled(false);
}

void frmFldItems::cmdOk_Click() {
    // The button's state is checked as well as the name, so a call that does not come from an
    // enabled Ok hands nothing over.
    if (!m_cmdOk->isEnabled() || m_pendingName.isEmpty()) {
        return;
    }
    FinderCriteria& criteria = finderCriteria();
    // The description becomes the label the finder shows, and the name becomes the criterion's
    // code.
    if (dataItems(OpType)) {
        criteria.DataItemLabel = m_pendingDescription;
        criteria.DataItem = m_pendingName;
    } else {
        criteria.DataTypeLabel = m_pendingDescription;
        criteria.dataType = m_pendingName;
    }
    accept();
}

void frmFldItems::cmdCancel_Click() {
    reject();
}
