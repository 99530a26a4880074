/*
 * Builds and paints the startup splash window: a fixed-size frameless window, centred on the
 * primary screen, with three labels for the program version, the platform and the organisation.
 * The constructor sizes the window, fills and sizes the labels, then places them against its
 * edges. paintEvent draws everything else (gradient, title banner, logo box and a rule) beneath
 * them, and reads the platform label's position for the rule, so the constructor's layout must
 * already be done. Any key closes the window.
 */
#include "mainwin/frmSplash.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QSysInfo>

#include "mainwin/VersionText.h"
#include "platform/ui/Twips.h"

namespace {

const QColor kDarkBlue(0, 0, 128);

// Each label gets an Arial font at the given point size and its colour through the WindowText
// palette role. Its background is translucent so the gradient from paintEvent shows behind the
// text. `parent` owns the label.
QLabel* makeLabel(QWidget* parent, const char* name, double points, const QColor& colour) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

}  // namespace

frmSplash::frmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint),
      m_lblVersion(makeLabel(this, "lblVersion", 12, kDarkBlue)),
      m_lblPlatform(makeLabel(this, "lblPlatform", 9.75, kDarkBlue)),
      m_lblCompany(makeLabel(this, "lblCompany", 8.25, Qt::white)) {
    setObjectName(QStringLiteral("frmSplash"));
    setFocusPolicy(Qt::StrongFocus);  // keys reach the window itself
    const double dpiX = logicalDpiX();
    const double dpiY = logicalDpiY();
    // Width and height are given in twips and converted with each axis's own logical DPI, so the
    // window's size follows the screen's resolution.
    setFixedSize(ui::twipsToPixels(7380, dpiX), ui::twipsToPixels(4245, dpiY));

    m_lblVersion->setText(programVersionText());
    m_lblPlatform->setText(platformText());
    m_lblCompany->setText(QCoreApplication::organizationName());
    // adjustSize after the text is set makes each label exactly as wide as its text, which the
    // right-edge placement below depends on.
    for (QLabel* label : {m_lblVersion, m_lblPlatform, m_lblCompany}) {
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->adjustSize();
    }
    m_lblCompany->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // Right-aligned texts against the right edge; the company at the bottom left.
    const int margin = ui::twipsToPixels(240, dpiX);
    const int right = width() - margin;
    // Heights are fractions of the window's height, multiplied before dividing so integer division
    // loses little: at a height of 300 the version's top is at 135 and the platform's at 210.
    m_lblVersion->move(right - m_lblVersion->width(), height() * 45 / 100);
    m_lblPlatform->move(right - m_lblPlatform->width(), height() * 70 / 100);
    m_lblCompany->move(margin, height() - margin - m_lblCompany->height());

    // primaryScreen can be null when there is no screen; the window then keeps its default
    // position.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Setting the top-left to the available area's centre minus the window's own centre puts
        // the two centres together.
        move(screen->availableGeometry().center() - rect().center());
    }
}

QString frmSplash::platformText() {
    QString kernel = QSysInfo::kernelType();
    if (!kernel.isEmpty()) {
        // Capitalises the first letter, so the kernel type "linux" reads "Linux". An empty kernel
        // type gives ", Qt " followed by the runtime Qt version.
        kernel[0] = kernel[0].toUpper();
    }
    return QStringLiteral("%1, Qt %2").arg(kernel, QString::fromLatin1(qVersion()));
}

void frmSplash::keyPressEvent(QKeyEvent* event) {
    // Any key closes the splash, a lone modifier key included, because the event is accepted and
    // never passed on.
    event->accept();
    close();
}

void frmSplash::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The gradient runs vertically, from a light blue at the top to a darker blue at the bottom.
    QLinearGradient background(0, 0, 0, height());
    background.setColorAt(0, QColor(214, 222, 255));
    background.setColorAt(1, QColor(64, 80, 160));
    painter.fillRect(rect(), background);

    // Banner near the top with the program's name.
    const double dpiX = logicalDpiX();
    const double dpiY = logicalDpiY();
    // The banner spans the full width; its top and height are twips converted with the vertical
    // DPI.
    const QRect banner(0, ui::twipsToPixels(300, dpiY), width(), ui::twipsToPixels(700, dpiY));
    painter.fillRect(banner, QColor(0, 0, 128, 200));
    QFont title(QStringLiteral("Arial"));
    title.setPointSize(24);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(Qt::white);
    painter.drawText(banner, Qt::AlignCenter, QCoreApplication::applicationName());

    // Logo on the left.
    const QRect logo(ui::twipsToPixels(240, dpiX), banner.bottom() + ui::twipsToPixels(240, dpiY),
                     ui::twipsToPixels(1812, dpiX), ui::twipsToPixels(2388, dpiY));
    painter.setPen(QPen(kDarkBlue, 2));
    painter.setBrush(QColor(255, 255, 255, 160));
    painter.drawRoundedRect(logo, 8, 8);
    painter.drawText(logo, Qt::AlignCenter, QStringLiteral("2002"));

    // Thin line above the platform and company texts.
    const int lineY = m_lblPlatform->y() - ui::twipsToPixels(120, dpiY);
    // The rule starts one margin right of the logo box and ends one margin short of the right
    // edge, 120 twips above the platform label placed by the constructor.
    painter.setPen(QPen(kDarkBlue, 1));
    painter.drawLine(logo.right() + ui::twipsToPixels(240, dpiX), lineY,
                     width() - ui::twipsToPixels(240, dpiX), lineY);
}
