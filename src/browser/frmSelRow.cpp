/*
 * Asks for one comparison operator and one number, and keeps the answer in a SelRowState reached
 * through windowState() rather than in the dialog, so the static accessors can still read it after
 * showModal has destroyed the dialog. The constructor fills the operator list, sets the operator
 * to "=" and marks the result cancelled. The key filter lets only digits, "." and editing keys
 * into the value box. OK checks the whole value again with isNumber before it stores the value and
 * clears the cancelled flag.
 */
#include "browser/frmSelRow.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include "core/ErrorBox.h"
#include "core/HelpIDs.h"
#include "core/Settings.h"
#include "core/WindowState.h"
#include "platform/ui/Dialogs.h"

namespace {

// Starts cancelled, so any way out other than a valid OK reads as cancelled.
struct SelRowState {
    bool cancelled = true;
    QString op;
    QString value;
};

SelRowState& state() {
    return windowState().of<SelRowState>();
}

// cboOp_Click takes the operator from between "( " and " )" of each item. Index 0, the one that
// load and Reset pick, yields "=".
const char* const kOperators[] = {
    "Equal to ( = )",
    "Greater than ( > )",
    "Less than ( < )",
    "Greater than or equal to ( >= )",
    "Less than or equal to ( <= )",
};

const QString kNumericOnly = QStringLiteral("Please enter only numeric characters and decimals");

}  // namespace

bool frmSelRow::Cancelled() {
    return state().cancelled;
}
QString frmSelRow::FldOp() {
    return state().op;
}
void frmSelRow::setFldOp(const QString& op) {
    state().op = op;
}
QString frmSelRow::FldVal() {
    return state().value;
}
void frmSelRow::setFldVal(const QString& value) {
    state().value = value;
}

// The lookahead demands a digit somewhere, and the rest allows digits, one optional "." and more
// digits: "12.5", ".5" and "5." pass, while "", "." and "1.2.3" fail.
bool frmSelRow::isNumber(const QString& text) {
    // Anchored at the very end: "$" would also pass a text ending in a line break.
    static const QRegularExpression number(
        QRegularExpression::anchoredPattern(QStringLiteral("(?=.*[0-9])[0-9]*\\.?[0-9]*")));
    return number.match(text).hasMatch();
}

frmSelRow::frmSelRow(const QString& caption, const QString& fieldName)
    : m_lblHeading(new QLabel(this)),
      m_lblDataItems(new QLabel(caption, this)),
      m_cboOp(new QComboBox(this)),
      m_txtDataItems(new QLineEdit(this)),
      m_cmdOk(new QPushButton(QStringLiteral("OK"), this)),
      m_cmdCancel(new QPushButton(QStringLiteral("Cancel"), this)),
      m_cmdReset(new QPushButton(QStringLiteral("&Reset"), this)) {
    setObjectName(QStringLiteral("frmSelRow"));
    setWindowTitle(QStringLiteral("Select Rows"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    m_lblHeading->setObjectName(QStringLiteral("lblHeading"));
    m_lblDataItems->setObjectName(QStringLiteral("lblDataItems"));
    m_lblDataItems->setProperty("Tag", fieldName);
    m_lblDataItems->setToolTip(caption);
    m_cboOp->setObjectName(QStringLiteral("cboOp"));
    m_txtDataItems->setObjectName(QStringLiteral("txtDataItems"));
    m_txtDataItems->setAccessibleName(QStringLiteral("Value"));
    m_cmdOk->setObjectName(QStringLiteral("cmdOk"));
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cmdReset->setObjectName(QStringLiteral("cmdReset"));
    // No button acts as an automatic default; Enter in the value box reaches eventFilter, which
    // runs the OK checks.
    m_cmdOk->setAutoDefault(false);
    m_cmdCancel->setAutoDefault(false);
    m_cmdReset->setAutoDefault(false);
    m_lblHeading->setText(QStringLiteral("Restrict the data values of ") + fieldName +
                          QStringLiteral("."));

    auto* grid = new QGridLayout(this);
    grid->addWidget(m_lblHeading, 0, 0, 1, 3);
    grid->addWidget(m_lblDataItems, 1, 0);
    grid->addWidget(m_cboOp, 1, 1);
    grid->addWidget(m_txtDataItems, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_cmdOk);
    buttons->addWidget(m_cmdCancel);
    buttons->addWidget(m_cmdReset);
    grid->addLayout(buttons, 2, 0, 1, 3);

    SetFormHelpIDs(this, QStringLiteral("CSH_SELECT_ROWS"));
    // Only the cancelled flag is reset on each load; the value from an earlier OK stays until the
    // next OK.
    state().cancelled = true;
    for (const char* item : kOperators) {
        m_cboOp->addItem(QLatin1String(item));
    }
    connect(m_cboOp, &QComboBox::currentIndexChanged, this, &frmSelRow::cboOp_Click);
    m_cboOp->setCurrentIndex(0);
    // The first addItem already made index 0 current before the connection existed, so
    // setCurrentIndex(0) emits nothing and this direct call is what sets the operator.
    cboOp_Click();
    m_txtDataItems->installEventFilter(this);
    connect(m_cmdOk, &QPushButton::clicked, this, &frmSelRow::cmdOk_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmSelRow::cmdCancel_Click);
    connect(m_cmdReset, &QPushButton::clicked, this, &frmSelRow::cmdReset_Click);
}

void frmSelRow::showModal(const QString& caption, const QString& fieldName) {
    frmSelRow dialog(caption, fieldName);
    SetStatus(QStringLiteral("Ready"));
    // Closing by the title bar leaves Cancelled as load set it.
    ui::runModal(dialog);
}

void frmSelRow::cboOp_Click() {
    // The operator stands between "( " and " )" of the item's text.
    const QString item = m_cboOp->currentText();
    const qsizetype open = item.indexOf(u'(');
    // For "Greater than or equal to ( >= )" the two characters after "(" and its blank are ">=";
    // for "Equal to ( = )" they are "= ", which trims to "=".
    state().op = open < 0 ? QString() : item.mid(open + 2, 2).trimmed();
}

// Keys are tried in this order: Enter runs OK; Backspace and non-printing keys pass; digits and
// "." pass; "$", "%" and "," bring the numeric-only message and are dropped; any other printable
// key is dropped silently. Typing can still produce "1.2.3", and a paste never goes through this
// check, so cmdOk_Click tests the whole text.
bool frmSelRow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_txtDataItems || event->type() != QEvent::KeyPress) {
        return QDialog::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        cmdOk_Click();
        return true;
    }
    const QString text = key->text();
    if (text.isEmpty() || key->key() == Qt::Key_Backspace || !text[0].isPrint()) {
        return false;  // editing and moving keys pass
    }
    if (text == u"." || (text.size() == 1 && text[0] >= u'0' && text[0] <= u'9')) {
        return false;
    }
    if (text == u"$" || text == u"%" || text == u",") {
        ui::msgBox(kNumericOnly, ui::MsgStyle::OKOnly, kAppTitle);
    }
    return true;
}

// cboOp_Click has already stored the operator, so OK only checks and stores the value; either
// failed check keeps the dialog open with focus back in the value box.
void frmSelRow::cmdOk_Click() {
    const QString value = m_txtDataItems->text();
    if (value.isEmpty()) {
        ui::msgBox(QStringLiteral("You must fill in a value, or cancel to quit."),
                   ui::MsgStyle::Information, kAppTitle);
        m_txtDataItems->setFocus();
        return;
    }
    if (!isNumber(value)) {
        ui::msgBox(kNumericOnly, ui::MsgStyle::OKOnly, kAppTitle);
        m_txtDataItems->setFocus();
        return;
    }
    state().value = value;
    state().cancelled = false;
    accept();
}

void frmSelRow::cmdCancel_Click() {
    state().cancelled = true;
    reject();
}

void frmSelRow::cmdReset_Click() {
    m_cboOp->setCurrentIndex(0);
    // setCurrentIndex emits nothing when index 0 is already current, so this direct call makes
    // sure the operator is "="; only the box is emptied, and the stored value stays.
    cboOp_Click();
    m_txtDataItems->clear();
}
