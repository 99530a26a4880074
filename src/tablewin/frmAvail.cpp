/*
 * Keeps at most one "Data Availability" prompt loaded, in the slot theWindow<frmAvail>(), and
 * keeps its message, series and cancelled flag in folders().availPrompt so they outlive the
 * window. load() creates the dialog over the active window, the caller fills in the message and
 * series, then showModal() runs it. Every way out goes through unload(), which empties the slot
 * and deletes the dialog later: a button, the close box, or the modal loop ending while the prompt
 * is still loaded. So isLoaded() turns false once the prompt is answered.
 */
#include "tablewin/frmAvail.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/FinderCriteria.h"
#include "core/Help.h"
#include "core/Settings.h"
#include "core/Shell.h"
#include "core/Tarvo2002.h"
#include "core/WindowState.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"

namespace {

// Program-wide prompt state. The window only reads and writes it, which is why the static
// accessors work with no window loaded.
AvailPrompt& state() {
    return folders().availPrompt;
}

// Availability codes for which the availability button means something.
bool availabilityCode(const QString& code) {
    static const QStringList codes{"A", "C", "E", "I", "N", "Z"};
    return codes.contains(code);
}

}  // namespace

frmAvail& frmAvail::load() {
    // One prompt at a time: a second load() returns the dialog already in the slot, with the
    // parent it was first given.
    if (!theWindow<frmAvail>()) {
        theWindow<frmAvail>() = new frmAvail(QApplication::activeWindow());
    }
    return *theWindow<frmAvail>();
}

bool frmAvail::isLoaded() {
    return theWindow<frmAvail>() != nullptr;
}

QString frmAvail::MsgText() {
    return state().msgText;
}
void frmAvail::setMsgText(const QString& text) {
    state().msgText = text;
}
QString frmAvail::PubSer() {
    return state().pubSer;
}
void frmAvail::setPubSer(const QString& pubSer) {
    state().pubSer = pubSer;
}
bool frmAvail::Cancelled() {
    return state().cancelled;
}

frmAvail::frmAvail(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint),
      m_lblHeader(new QLabel(this)),
      m_cmdView(new QPushButton(QStringLiteral("&View Data"), this)),
      m_cmdDataAvail(new QPushButton(QStringLiteral("Check Data &Availability"), this)),
      m_cmdCancel(new QPushButton(QStringLiteral("Cancel"), this)) {
    setObjectName(QStringLiteral("frmAvail"));
    setWindowTitle(QStringLiteral("Data Availability"));
    setModal(true);
    m_lblHeader->setObjectName(QStringLiteral("lblHeader"));
    m_lblHeader->setWordWrap(true);
    m_cmdView->setObjectName(QStringLiteral("cmdView"));
    m_cmdDataAvail->setObjectName(QStringLiteral("cmdDataAvail"));
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // No button is default, so Enter does not pick an answer.
    for (QPushButton* button : {m_cmdView, m_cmdDataAvail, m_cmdCancel}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addWidget(m_lblHeader, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_cmdView);
    buttons->addWidget(m_cmdDataAvail);
    buttons->addWidget(m_cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    // A twip is 1/1440 inch, so at 96 dpi the minimum is about 320 by 100 pixels.
    const double dpi = logicalDpiX();
    setMinimumSize(ui::twipsToPixels(4800, dpi), ui::twipsToPixels(1500, dpi));

    connect(m_cmdView, &QPushButton::clicked, this, &frmAvail::cmdView_Click);
    connect(m_cmdDataAvail, &QPushButton::clicked, this, &frmAvail::cmdDataAvail_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmAvail::cmdCancel_Click);

    EnableF1Popups(this);

    // Load.
    state().cancelled = true;
    // The flag is preset before the prompt shows, so every exit except View Data reports a cancel.
    // The availability button is only live for the listed codes.
    m_cmdDataAvail->setEnabled(availabilityCode(folders().gAvailCode));
}

frmAvail::~frmAvail() {
    // Clears the slot only while it still holds this dialog, so a destruction that bypasses
    // unload(), such as with its parent, leaves no dangling pointer.
    if (theWindow<frmAvail>() == this) {
        theWindow<frmAvail>() = nullptr;
    }
}

void frmAvail::showModal() {
    m_lblHeader->setText(state().msgText);
    ui::runModal(*this);
    if (theWindow<frmAvail>() == this) {
        // Left without an answer (a window closed by code): as the close box.
        state().cancelled = true;
        unload();
    }
}

void frmAvail::showEvent(QShowEvent* event) {
    // The text is set here too, so a show not started by showModal() still displays the current
    // message.
    m_lblHeader->setText(state().msgText);
    QDialog::showEvent(event);
}

void frmAvail::closeEvent(QCloseEvent* event) {
    state().cancelled = true;
    event->accept();
    unload();
}

void frmAvail::cmdView_Click() {
    // Resets through the main window when there is one, otherwise the shared criteria directly.
    if (Shell* main = shell()) {
        main->resetFinder();
    } else {
        finderCriteria().reset();
    }
    state().cancelled = false;
    unload();
}

void frmAvail::cmdDataAvail_Click() {
    ui::msgBox(QStringLiteral("Pub Ser: ") + state().pubSer, ui::MsgStyle::OKOnly, kAppTitle);
}

void frmAvail::cmdCancel_Click() {
    state().cancelled = true;
    unload();
}

void frmAvail::unload() {
    // Once the slot is cleared, any further call finds it empty and returns.
    if (theWindow<frmAvail>() != this) {
        return;
    }
    theWindow<frmAvail>() = nullptr;
    // done() ends the modal loop in showModal(). Deletion is deferred because this may be running
    // inside the dialog's own click or close handler.
    if (isVisible()) {
        done(QDialog::Rejected);
    }
    deleteLater();
}
