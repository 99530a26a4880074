#include "reference/frmFootnote.h"

#include <QCloseEvent>
#include <QFile>
#include <QPointer>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>
#include <array>
#include <cmath>

#include "core/DocumentShown.h"
#include "core/PageText.h"
#include "core/Settings.h"
#include "core/Shell.h"
#include "core/Tarvo2002.h"
#include "core/WindowState.h"
#include "pageview/PageView.h"
#include "pageview/RtfText.h"
#include "platform/base/AppError.h"
#include "platform/fs/Paths.h"
#include "platform/ui/CloseKeys.h"
#include "platform/ui/ScreenFit.h"
#include "platform/ui/Twips.h"

namespace {

const QString kSettings = QStringLiteral("Settings");
const std::array<QString, 4> kPlacementKeys{QStringLiteral("FootLeft"), QStringLiteral("FootTop"),
                                            QStringLiteral("FootWidth"),
                                            QStringLiteral("FootHeight")};

// The text of a file for the text canvas: rich text without its codes, other text as UTF-8
// when it reads as such, else as Windows-1252.
QString fileText(const QByteArray& data) {
    return IsRichText(data) ? RichTextToPlain(data) : PlainFileText(data);
}

}  // namespace

void frmFootnote::setDispCanvas(const QString& canvas) {
    documentShown().DispCanvas = canvas;
}

QString frmFootnote::DispCanvas() {
    return documentShown().DispCanvas;
}

void frmFootnote::setDispTitle(const QString& title) {
    documentShown().DispTitle = title;
}

QString frmFootnote::DispTitle() {
    return documentShown().DispTitle;
}

void frmFootnote::setDispFile(const QString& file) {
    documentShown().DispFile = file;
    loaded().DisplayFile();
}

QString frmFootnote::DispFile() {
    return documentShown().DispFile;
}

void frmFootnote::showWindow() {
    frmFootnote& window = loaded();
    // Placed once its document is laid out (a stored size below the smallest the page needs
    // takes that size), and before it becomes a platform window: only then does a place give
    // the frame's corner rather than the inner area's.
    if (!window.m_placed) {
        window.m_placed = true;
        window.loadPlacement();
    }
    window.show();
    window.raise();
    window.activateWindow();
}

void frmFootnote::unload() {
    if (theWindow<frmFootnote>()) {
        theWindow<frmFootnote>()->close();
    }
}

frmFootnote* frmFootnote::instance() {
    return theWindow<frmFootnote>();
}

frmFootnote& frmFootnote::loaded() {
    if (!theWindow<frmFootnote>()) {
        theWindow<frmFootnote>() = new frmFootnote;
    }
    return *theWindow<frmFootnote>();
}

frmFootnote::frmFootnote()
    : m_toolbar(new QToolBar), m_webText(new PageView), m_rtbText(new QTextEdit) {
    setObjectName(QStringLiteral("frmFootnote"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::Window);
    ui::setCloseKeys(*this, ui::EscCloses::Yes);
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    for (const QString& key :
         {QStringLiteral("Print"), QStringLiteral("Preview"), QStringLiteral("Save")}) {
        QAction* button = m_toolbar->addAction(key);
        button->setObjectName(key);
        connect(button, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
    }
    m_webText->setObjectName(QStringLiteral("webText"));
    m_rtbText->setObjectName(QStringLiteral("rtbText"));
    m_webText->setAccessibleName(QStringLiteral("Document"));
    m_rtbText->setAccessibleName(QStringLiteral("Document"));
    // Typing changes nothing; selecting and copying still work.
    m_rtbText->setReadOnly(true);
    m_rtbText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_toolbar);
    layout->addWidget(m_webText, 1);
    layout->addWidget(m_rtbText, 1);
    m_webText->hide();
    m_rtbText->hide();
}

void frmFootnote::loadPlacement() {
    const double dpiX = logicalDpiX();
    const double dpiY = logicalDpiY();
    const int left = ui::twipsToPixels(getAppSettingNumber(kSettings, kPlacementKeys[0]), dpiX);
    const int top = ui::twipsToPixels(getAppSettingNumber(kSettings, kPlacementKeys[1]), dpiY);
    const int width = ui::twipsToPixels(getAppSettingNumber(kSettings, kPlacementKeys[2]), dpiX);
    Shell* main = shell();
    int height = 0;
    bool stored = false;
    const int storedHeight = getAppSetting(kSettings, kPlacementKeys[3]).trimmed().toInt(&stored);
    if (stored) {
        height = ui::twipsToPixels(storedHeight, dpiY);
    } else if (main) {
        height = static_cast<int>(std::lround(main->frame()->frameGeometry().height() * 0.8));
    } else {
        height = static_cast<int>(std::lround(ui::availableScreenArea({}).height() * 0.8));
    }
    // The stored place is the outer frame's. Before this window is framed, the main window's
    // frame tells how much the window manager adds. Stored values may come from a larger
    // screen or be anything: the window always shows whole.
    const QMargins frame = main ? ui::decoration(*main->frame()) : QMargins();
    // Never placed by the user: over the main window, as the other windows of their own.
    if (main && !hasAppSetting(kSettings, kPlacementKeys[0]) &&
        !hasAppSetting(kSettings, kPlacementKeys[1])) {
        resize(QSize(width, height).shrunkBy(frame));
        placeOverMainWindow(*this);
        return;
    }
    ui::placeFrame(*this, QRect(left, top, width, height), frame);
}

void frmFootnote::savePlacement() const {
    // A minimised or maximised window keeps the placement of its last normal state, one never
    // shown the stored one.
    if (!m_placed || isMinimized() || isMaximized()) {
        return;
    }
    const QRect placement = frameGeometry();
    const double dpiX = logicalDpiX();
    const double dpiY = logicalDpiY();
    const std::array<int, 4> twips{
        ui::pixelsToTwips(placement.left(), dpiX), ui::pixelsToTwips(placement.top(), dpiY),
        ui::pixelsToTwips(placement.width(), dpiX), ui::pixelsToTwips(placement.height(), dpiY)};
    for (size_t i = 0; i < twips.size(); ++i) {
        saveAppSetting(kSettings, kPlacementKeys[i], QString::number(twips[i]));
    }
}

void frmFootnote::DisplayFile() {
    const DocumentShown& shown = documentShown();
    m_webText->hide();
    m_rtbText->hide();
    if (shown.DispCanvas == QLatin1String("WEB")) {
        m_webText->show();
        m_webText->navigate(fs::fileExists(shown.DispFile)
                                ? shown.DispFile
                                : folders().gAuxilDir + QStringLiteral("Blank.htm"));
    } else if (shown.DispCanvas == QLatin1String("TEXT")) {
        m_rtbText->show();
        QString text = QStringLiteral("Not found: ") + shown.DispFile;
        if (fs::fileExists(shown.DispFile)) {
            QFile file(fs::hostPath(shown.DispFile));
            if (!file.open(QIODevice::ReadOnly)) {
                throw AppError(75, QStringLiteral("Path/File access error: ") + shown.DispFile);
            }
            text = fileText(file.readAll());
        }
        m_rtbText->setPlainText(text);
    } else {
        m_rtbText->show();
        m_rtbText->setPlainText(shown.DispFile);
    }
    setWindowTitle(shown.DispTitle);
}

void frmFootnote::Toolbar1_ButtonClick(const QString& key) {
    if (m_webText->isVisibleTo(this)) {
        m_webText->command(key);
    }
}

void frmFootnote::closeEvent(QCloseEvent* event) {
    savePlacement();
    QWidget::closeEvent(event);
    // The next document makes a new window, even before this one is gone.
    if (theWindow<frmFootnote>() == this) {
        theWindow<frmFootnote>() = nullptr;
    }
}
