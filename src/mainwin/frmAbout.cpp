/*
 * Builds the about box at fixed positions given in twips, showing the program name, version and a
 * description over an etched line. A hidden credits view goes with it: double-clicking the
 * disclaimer label arms it, a press on the icon then puts the credits in the version label's place
 * and on the bold button, and a ten-second timer puts version and OK back.
 */
#include "mainwin/frmAbout.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include "core/Settings.h"
#include "mainwin/VersionText.h"
#include "platform/ui/Twips.h"

namespace {
const QString kCredits = QStringLiteral("Built for Harnwick");
const QString kOK = QStringLiteral("OK");
// How long the credits show before they are hidden again.
constexpr int kCreditsMs = 10000;

// Changes only the weight of the widget's current font.
void setBold(QWidget& widget, bool bold) {
    QFont font = widget.font();
    font.setBold(bold);
    widget.setFont(font);
}
}  // namespace

frmAbout::frmAbout(QWidget* parent)
    : QDialog(parent),
      m_picIcon(new QLabel(this)),
      m_lblTitle(new QLabel(this)),
      m_lblVersion(new QLabel(this)),
      m_lblDescription(new QLabel(this)),
      m_lblDisclaimer(new QLabel(this)),
      m_lblNothing(new QLabel(this)),
      m_ssNothing(new QPushButton(kOK, this)),
      m_timer(new QTimer(this)) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // Twips turn into pixels with the resolution of their own axis; the box keeps this fixed size.
    const double dpiX = logicalDpiX();
    const double dpiY = logicalDpiY();
    auto tx = [dpiX](int twips) { return ui::twipsToPixels(twips, dpiX); };
    auto ty = [dpiY](int twips) { return ui::twipsToPixels(twips, dpiY); };
    setFixedSize(tx(5550), ty(3120));

    const QString appTitle = QCoreApplication::applicationName();
    setWindowTitle(QStringLiteral("About ") + appTitle);

    m_picIcon->setObjectName(QStringLiteral("picIcon"));
    QIcon icon = QApplication::windowIcon();
    // Without an application icon, the style's computer icon is shown.
    if (icon.isNull()) {
        icon = style()->standardIcon(QStyle::SP_ComputerIcon);
    }
    m_picIcon->setPixmap(icon.pixmap(32, 32));
    // The icon's size is in pixels, matching the 32 by 32 image, while its position is in twips.
    m_picIcon->setGeometry(tx(240), ty(240), 32, 32);
    // Filtered so that a press on it can show the credits; see eventFilter.
    m_picIcon->installEventFilter(this);

    m_lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont{QString::fromLatin1(kFontName)};
    titleFont.setPointSize(18);
    m_lblTitle->setFont(titleFont);
    m_lblTitle->setText(appTitle);
    m_lblTitle->setGeometry(tx(1050), ty(120), tx(4000), ty(480));

    m_lblVersion->setObjectName(QStringLiteral("lblVersion"));
    m_lblVersion->setText(programVersionText());
    m_lblVersion->setGeometry(tx(1050), ty(660), tx(4000), ty(260));

    m_lblNothing->setObjectName(QStringLiteral("lblNothing"));
    m_lblNothing->setText(kCredits);
    m_lblNothing->setAlignment(Qt::AlignCenter);
    m_lblNothing->setFrameShape(QFrame::Box);
    m_lblNothing->setAutoFillBackground(true);
    QPalette yellow = m_lblNothing->palette();
    yellow.setColor(QPalette::Window, Qt::yellow);
    m_lblNothing->setPalette(yellow);
    // Same rectangle as the version label, so the credits take its place when the two are swapped.
    m_lblNothing->setGeometry(m_lblVersion->geometry());
    m_lblNothing->hide();

    m_lblDescription->setObjectName(QStringLiteral("lblDescription"));
    m_lblDescription->setText(
        QStringLiteral("Tarvo02 is the NAICS-based CD version of the Harnwick's 2002 Velmar."));
    m_lblDescription->setWordWrap(true);
    m_lblDescription->setGeometry(tx(1050), ty(1000), tx(4200), ty(900));

    // Etched separator: a grey line over a white one.
    auto* grey = new QFrame(this);
    grey->setFrameShape(QFrame::HLine);
    grey->setStyleSheet(QStringLiteral("color: grey"));
    // A 1-pixel grey line with a 2-pixel white one just below it, both inset by 100 twips on
    // either side.
    grey->setGeometry(tx(100), ty(2100), width() - tx(200), 1);
    auto* white = new QFrame(this);
    white->setFrameShape(QFrame::HLine);
    white->setStyleSheet(QStringLiteral("color: white"));
    white->setGeometry(tx(100), ty(2100) + 1, width() - tx(200), 2);

    m_lblDisclaimer->setObjectName(QStringLiteral("lblDisclaimer"));
    m_lblDisclaimer->setText(QStringLiteral("Harnwick"));
    m_lblDisclaimer->setGeometry(tx(240), ty(2400), tx(3000), ty(400));
    // Filtered for the double-click that arms the credits.
    m_lblDisclaimer->installEventFilter(this);

    m_ssNothing->setObjectName(QStringLiteral("ssNothing"));
    m_ssNothing->setGeometry(tx(3900), ty(2400), tx(1400), ty(420));
    // Default, so Enter presses it.
    m_ssNothing->setDefault(true);
    // A plain button, so that a screen reader announces a button: its second state, while the
    // credits show, is their caption in bold.
    connect(m_ssNothing, &QPushButton::clicked, this, &QDialog::accept);

    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(kCreditsMs);
    // The timer repeats by default; hideCredits stops it, so it fires once per showing.
    connect(m_timer, &QTimer::timeout, this, &frmAbout::hideCredits);
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_lblDisclaimer && event->type() == QEvent::MouseButtonDblClick) {
        m_credits = !m_credits;
        // Each double-click only flips the switch and is swallowed; nothing is shown until the
        // icon is pressed.
        return true;
    }
    if (watched == m_picIcon && event->type() == QEvent::MouseButtonPress) {
        if (m_credits) {
            showCredits();
        }
        // Presses on the icon are swallowed whether the switch is on or not.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Swaps the two labels' visibility, whatever it was, as the credits click does.
void frmAbout::swapVersionAndCredits() {
    m_lblNothing->setHidden(!m_lblNothing->isHidden());
    m_lblVersion->setHidden(!m_lblVersion->isHidden());
}

void frmAbout::showCredits() {
    swapVersionAndCredits();
    m_ssNothing->setText(kCredits);
    setBold(*m_ssNothing, true);
    // Starts or restarts the ten-second countdown.
    m_timer->start();
}

void frmAbout::hideCredits() {
    m_ssNothing->setText(kOK);
    setBold(*m_ssNothing, false);
    swapVersionAndCredits();
    m_timer->stop();
}
