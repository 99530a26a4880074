#include "mainwin/frmMain.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QPixmap>
#include <QStatusBar>
#include <QVBoxLayout>

#include "core/DDConnections.h"
#include "core/DataDrives.h"
#include "core/ErrorBox.h"
#include "core/HeadCols.h"
#include "core/Settings.h"
#include "core/Tarvo2002.h"
#include "mainwin/PictureBox.h"
#include "mainwin/frmAbout.h"
#include "platform/base/AppError.h"
#include "platform/fs/Paths.h"
#include "platform/ui/Hourglass.h"

namespace {
frmMain* g_instance = nullptr;
const QColor kBackground(192, 192, 255);
constexpr long kInvalidPicture = 481;
}  // namespace

frmMain::frmMain(QWidget* parent)
    : QMainWindow(parent), m_mdi(new QMdiArea), m_picMain(new PictureBox) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Tarvo02"));

    // The launcher fills the frame while it shows; the child windows get the space otherwise.
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_picMain->setObjectName(QStringLiteral("picMain"));
    QPalette palette = m_picMain->palette();
    palette.setColor(QPalette::Window, kBackground);
    m_picMain->setPalette(palette);
    m_mdi->setBackground(kBackground);
    m_mdi->hide();
    layout->addWidget(m_picMain);
    layout->addWidget(m_mdi);
    setCentralWidget(central);

    buildMenus();
    buildStatusBar();
    resize(800, 675);

    g_instance = this;
    StatusLine::install(this);
}

frmMain::~frmMain() {
    if (StatusLine::current() == this) {
        StatusLine::install(nullptr);
    }
    if (g_instance == this) {
        g_instance = nullptr;
    }
}

frmMain* frmMain::instance() {
    return g_instance;
}

void frmMain::buildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    for (size_t i = 0; i < m_mru.size(); ++i) {
        QAction* entry = file->addAction(QString());
        entry->setObjectName(QStringLiteral("mnuFileMRU(%1)").arg(i));
        entry->setVisible(i == 0);  // entry 0 shows from the start, empty until the list fills
        m_mru[i] = entry;
    }
    file->addSeparator();
    QAction* exit = file->addAction(QStringLiteral("E&xit"));
    exit->setObjectName(QStringLiteral("mnuFileExit"));
    connect(exit, &QAction::triggered, this, &QWidget::close);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    QAction* about = help->addAction(QStringLiteral("&About Tarvo02..."));
    about->setObjectName(QStringLiteral("mnuHelpAbout"));
    connect(about, &QAction::triggered, this, [this] {
        frmAbout box(this);
        box.exec();
    });
}

void frmMain::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("sbStatusBar"));
    m_pnlStatus = new QLabel(kIdleStatus);
    m_pnlStatus->setObjectName(QStringLiteral("pnlStatus"));
    m_pnlProgress = new QLabel;
    m_pnlProgress->setObjectName(QStringLiteral("pnlProgress"));
    m_pnlProgress->hide();
    m_pnlRecs = new QLabel;
    m_pnlRecs->setObjectName(QStringLiteral("pnlRecs"));
    bar->addWidget(m_pnlStatus, 1);
    bar->addWidget(m_pnlProgress);
    bar->addPermanentWidget(m_pnlRecs);
}

bool frmMain::Form_Load() {
    ui::setBusyPointer();
    if (!FindDataDrives()) {
        return false;
    }
    InitApplication();
    LoadWindowSettings();
    LoadMRUMenu();
    gHeadCols = {};
    showStatusText(kIdleStatus + QLatin1Char(' ') + gDriveLetter + gRootSuffix);
    ui::restorePointer();
    return true;
}

void frmMain::showStatusText(const QString& text) {
    m_pnlStatus->setText(text);
    m_pnlStatus->repaint();
}

QString frmMain::statusText() const {
    return m_pnlStatus->text();
}

void frmMain::setStatus(const QString& text) {
    m_status = text;
    showStatusText(text);
}

QRect frmMain::placement() const {
    return QRect(pos(), size());
}

void frmMain::setPlacement(const QRect& rect) {
    move(rect.topLeft());
    resize(rect.size());
}

QString frmMain::mruCaption(int index) const {
    return mnuFileMRU(index)->data().toString();
}

void frmMain::setMRUCaption(int index, const QString& path) {
    QAction* entry = mnuFileMRU(index);
    entry->setData(path);
    // A path is shown as it is: an "&" in it is no access key.
    entry->setText(QString(path).replace(QLatin1Char('&'), QStringLiteral("&&")));
}

void frmMain::setMRUEntryVisible(int index, bool visible) {
    mnuFileMRU(index)->setVisible(visible);
}

void frmMain::setLauncherPicture(const QString& path) {
    if (!fs::fileExists(path)) {
        throw AppError(err::FileNotFound);
    }
    QPixmap picture;
    if (!picture.load(fs::hostPath(path))) {
        throw AppError(kInvalidPicture, QStringLiteral("Invalid picture"));
    }
    m_picMain->setPicture(picture);
}

void frmMain::bringToFront() {
    if (isMinimized()) {
        showNormal();
    }
    raise();
    activateWindow();
    emit broughtToFront();
}

void frmMain::TerminateProgram() {
    if (m_terminating) {
        return;
    }
    m_terminating = true;
    // A minimised window keeps the placement saved last time.
    if (!isMinimized()) {
        SaveWindowSettings();
    }
    CloseDDConnections();
    QCoreApplication::processEvents();
    m_terminating = false;
}

void frmMain::closeEvent(QCloseEvent* event) {
    TerminateProgram();
    event->accept();
}
