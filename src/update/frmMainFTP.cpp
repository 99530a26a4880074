#include "update/frmMainFTP.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

#include "core/Tarvo2002.h"
#include "core/TempFolder.h"
#include "platform/fs/Paths.h"
#include "platform/fs/UserData.h"
#include "platform/ftp/Errors.h"
#include "platform/ftp/LocalName.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Twips.h"
#include "update/FTPRoutines.h"
#include "update/FtpSettings.h"
#include "update/FtpTexts.h"
#include "update/TextViewer.h"

namespace {

const QString kTitle = QStringLiteral("Tarvo02");
constexpr long kSilentError = 11101;
constexpr int kTagRole = Qt::UserRole;
constexpr int kIconRole = Qt::UserRole + 1;
constexpr int kCheckRole = Qt::UserRole + 2;  // the tick as last seen, to tell tick changes

// The password is not among them: it stays in memory only, never in a widget that the
// accessibility bus would show to every client of the session.
const char* const kHiddenTexts[] = {"txtHost",    "txtPort",    "txtUsername", "txtMaxData",
                                    "txtMinData", "txtTimeout", "txtPath"};

QString joinRemote(const QString& directory, const QString& name) {
    return directory.endsWith(u'/') ? directory + name : directory + u'/' + name;
}

int roundHalfEven(double value) {
    return static_cast<int>(std::nearbyint(value));
}

}  // namespace

frmMainFTP::frmMainFTP(QWidget* parent, std::function<void(QWidget*)> showAbout)
    : QDialog(parent), m_showAbout(std::move(showAbout)), m_probe(new OnlineProbe(this)) {
    setObjectName(QStringLiteral("frmMainFTP"));
    setModal(true);
    setSizeGripEnabled(true);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setWindowFlag(Qt::WindowMinimizeButtonHint);
    buildControls();

    connect(&m_ftp, &ftp::Session::stateChanged, this, &frmMainFTP::Ftp1_StateChanged);
    connect(&m_ftp, &ftp::Session::started, this, [this] { m_cmdAbort->setEnabled(false); });
    connect(&m_ftp, &ftp::Session::progress, this,
            [this](ftp::Operation operation, qint64 done, qint64) {
                Ftp1_TransferProgress(operation, done);
            });
    connect(&m_ftp, &ftp::Session::replyReceived, this,
            [this](const QString& line) { AddLog(line + u'\n'); });
    connect(&m_ftp, &ftp::Session::finished, this,
            [this](ftp::Operation, long number, const QString& description) {
                m_cmdAbort->setEnabled(false);
                if (number == ftp::error::NotConnected)
                    number = kSilentError;
                if (Answer answer = std::exchange(m_answer, {}))
                    answer(number, description);
            });
    connect(m_probe, &OnlineProbe::answered, this, [this](bool online, const QString&) {
        if (!online && !m_onlineShown) {
            m_onlineShown = true;
            ui::msgBox(QStringLiteral("You are not connected to the Internet."),
                       ui::MsgStyle::OKOnly, QStringLiteral("Internet Connection Status"));
        }
    });

    LoadFtpSettings();
    DefaultSite();
    m_cmdAbort->setEnabled(false);
}

frmMainFTP::~frmMainFTP() = default;

// ---- controls, menus, layout

void frmMainFTP::buildControls() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* bar = new QMenuBar(this);
    outer->setMenuBar(bar);
    m_client = new QWidget(this);
    outer->addWidget(m_client);
    m_client->installEventFilter(this);

    const QStyle* style = QApplication::style();
    m_imgSmallIcon = {
        {QStringLiteral("Cdup"), style->standardIcon(QStyle::SP_FileDialogToParent)},
        {QStringLiteral("FolderClose"), style->standardIcon(QStyle::SP_DirClosedIcon)},
        {QStringLiteral("FolderOpen"), style->standardIcon(QStyle::SP_DirOpenIcon)},
        {QStringLiteral("FolderLink"), style->standardIcon(QStyle::SP_DirLinkIcon)},
        {QStringLiteral("FolderLinkOpen"), style->standardIcon(QStyle::SP_DirLinkOpenIcon)},
        {QStringLiteral("Link"), style->standardIcon(QStyle::SP_FileLinkIcon)},
        {QStringLiteral("FileLink"), style->standardIcon(QStyle::SP_FileLinkIcon)},
        {QStringLiteral("File"), style->standardIcon(QStyle::SP_FileIcon)},
        {QStringLiteral("TextFile"), style->standardIcon(QStyle::SP_FileDialogDetailedView)},
        {QStringLiteral("ZipFile"), style->standardIcon(QStyle::SP_DriveFDIcon)},
        {QStringLiteral("ExeFile"), style->standardIcon(QStyle::SP_ComputerIcon)},
        {QStringLiteral("Nope"), style->standardIcon(QStyle::SP_MessageBoxCritical)},
        {QStringLiteral("RemoteHost"), style->standardIcon(QStyle::SP_DriveNetIcon)},
        {QStringLiteral("Drive"), style->standardIcon(QStyle::SP_DriveHDIcon)},
        {QStringLiteral("Localhost"), style->standardIcon(QStyle::SP_ComputerIcon)},
        {QStringLiteral("lt"), style->standardIcon(QStyle::SP_ArrowLeft)},
    };

    m_lvwListing = new QTreeWidget(m_client);
    m_lvwListing->setObjectName(QStringLiteral("lvwListing"));
    m_lvwListing->setRootIsDecorated(false);
    m_lvwListing->setUniformRowHeights(true);
    m_lvwListing->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_lvwListing->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lvwListing->setHeaderLabels(
        {QStringLiteral("File Name"), QStringLiteral("Size"), QStringLiteral("Date")});
    m_lvwListing->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    m_lvwListing->setContextMenuPolicy(Qt::CustomContextMenu);
    m_lvwListing->installEventFilter(this);
    connect(m_lvwListing, &QTreeWidget::itemDoubleClicked, this, [this] { OpenSelectedRow(); });
    connect(m_lvwListing, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* row, int column) {
                if (row == m_renaming && column == 0) {
                    // The edit is always refused: no name changes, here or on the server.
                    QSignalBlocker block(m_lvwListing);
                    row->setText(0, m_renamingText);
                    row->setFlags(row->flags() & ~Qt::ItemIsEditable);
                    m_renaming = nullptr;
                    return;
                }
                if (column == 0 && row->data(0, kCheckRole).toInt() != row->checkState(0))
                    itemCheckChanged(row);
            });
    connect(m_lvwListing, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (m_ftp.state() != ftp::State::Connected || m_ftp.isBusy())
            return;
        EnableActions();
        m_mnuActions->popup(m_lvwListing->viewport()->mapToGlobal(at));
    });

    QFont bold = font();
    bold.setBold(true);
    m_lblLog = new QLabel(QStringLiteral("Status Log:"), m_client);
    m_lblLog->setObjectName(QStringLiteral("lblLog"));
    m_lblLog->setFont(bold);
    m_txtLog = new QPlainTextEdit(m_client);
    m_txtLog->setObjectName(QStringLiteral("txtLog"));
    m_txtLog->setReadOnly(true);
    m_txtLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::Monospace);
    courier.setPointSizeF(8.25);
    courier.setBold(true);
    m_txtLog->setFont(courier);
    m_txtLog->setStyleSheet(
        QStringLiteral("QPlainTextEdit { color: rgb(255,255,0); background: rgb(0,0,128); }"));
    m_progress = new QProgressBar(m_client);
    m_progress->setObjectName(QStringLiteral("Progress"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_cmdAbort = new QPushButton(QStringLiteral("&Abort"), m_client);
    m_cmdAbort->setObjectName(QStringLiteral("cmdAbort"));
    m_cmdAbort->setFont(bold);
    connect(m_cmdAbort, &QPushButton::clicked, this, &frmMainFTP::cmdAbort_Click);
    m_lblRate = new QLabel(m_client);
    m_lblRate->setObjectName(QStringLiteral("lblRate"));
    m_lblRate->setFont(bold);
    m_cmdStart = new QPushButton(QStringLiteral("&Start Download"), m_client);
    m_cmdStart->setObjectName(QStringLiteral("cmdStart"));
    m_cmdStart->setFont(bold);
    m_cmdStart->setAutoDefault(false);
    m_cmdAbort->setAutoDefault(false);
    connect(m_cmdStart, &QPushButton::clicked, this, &frmMainFTP::cmdStart_Click);

    for (const char* name : kHiddenTexts) {
        auto* box = new QLineEdit(m_client);
        box->setObjectName(QLatin1String(name));
        box->hide();
    }

    // The prompt covers everything until Connect is pressed.
    m_fraConnect = new QGroupBox(QStringLiteral("Connect to the internet"), m_client);
    m_fraConnect->setObjectName(QStringLiteral("fraConnect"));
    m_fraConnect->setAutoFillBackground(true);
    m_lblConnect = new QLabel(m_fraConnect);
    m_lblConnect->setObjectName(QStringLiteral("lblConnect"));
    m_lblConnect->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_lblConnect->setWordWrap(true);
    QFont big = font();
    big.setPointSizeF(12);
    m_lblConnect->setFont(big);
    QFont buttons = font();
    buttons.setPointSizeF(9.75);
    m_cmdConnect = new QPushButton(QStringLiteral("Connec&t"), m_fraConnect);
    m_cmdConnect->setObjectName(QStringLiteral("cmdConnect"));
    m_cmdConnect->setFont(buttons);
    m_cmdCancel = new QPushButton(QStringLiteral("&Cancel"), m_fraConnect);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cmdCancel->setFont(buttons);
    connect(m_cmdConnect, &QPushButton::clicked, this, [this] {
        m_fraConnect->hide();
        LoginToSite();
    });
    connect(m_cmdCancel, &QPushButton::clicked, this, [this] { reject(); });

    buildMenus(bar);
}

void frmMainFTP::buildMenus(QMenuBar* bar) {
    auto add = [this](QMenu* menu, const char* name, const QString& caption, auto handler,
                      QKeySequence key = {}) {
        QAction* item = menu->addAction(caption);
        item->setObjectName(QLatin1String(name));
        if (!key.isEmpty()) {
            item->setShortcut(key);
            addAction(item);  // the shortcut works while the menu is closed
        }
        connect(item, &QAction::triggered, this, handler);
        return item;
    };
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    add(file, "mnuFileLogin", QStringLiteral("&Login..."), [this] { LoginToSite(); });
    add(file, "mnuFileLogout", QStringLiteral("L&ogout"), [this] {
        if (m_ftp.state() == ftp::State::Connected)
            LogoutFromSite();
    });
    add(file, "mnuFileClose", QStringLiteral("&Close"), [this] { fileClose(); });
    file->addSeparator();
    add(file, "mnuFileExit", QStringLiteral("E&xit"), [this] { reject(); });

    // Shown only as the list's popup.
    m_mnuActions = new QMenu(QStringLiteral("Actions"), this);
    m_mnuActions->setObjectName(QStringLiteral("mnuActions"));
    add(
        m_mnuActions, "mnuActRename", QStringLiteral("&Rename"), [this] { renameSelected(); },
        QKeySequence(Qt::Key_F2));
    add(m_mnuActions, "mnuActMakeDir", QStringLiteral("&Make Directory"), [] {});
    add(m_mnuActions, "mnuActDelete", QStringLiteral("&Delete"), [] {});
    m_mnuActions->addSeparator();
    add(m_mnuActions, "mnuActRetrieve", QStringLiteral("Retrieve"), [this] { Retrieve(); });
    add(m_mnuActions, "mnuActStore", QStringLiteral("Store..."), [this] { UploadFile(false); });
    add(m_mnuActions, "mnuActStoreUnique", QStringLiteral("StoreUnique..."),
        [this] { UploadFile(true); });
    m_mnuActions->addSeparator();
    add(m_mnuActions, "mnuActView", QStringLiteral("&View"), [this] {
        if (QTreeWidgetItem* row = m_lvwListing->currentItem(); row && row->isSelected())
            ViewItem(row);
    });
    m_mnuActions->addSeparator();
    add(
        m_mnuActions, "mnuActRefresh", QStringLiteral("&Refresh"), [this] { RefreshListing(); },
        QKeySequence(Qt::Key_F5));
    connect(m_mnuActions, &QMenu::aboutToShow, this, &frmMainFTP::EnableActions);

    m_mnuOptions = new QMenu(QStringLiteral("&Options"), this);  // never shown
    m_mnuOptions->setObjectName(QStringLiteral("mnuOptions"));
    add(m_mnuOptions, "mnuOptSettings", QStringLiteral("&Settings..."), [] {});

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    add(help, "mnuHelpAbout", QStringLiteral("&About..."), [this] {
        if (m_showAbout)
            m_showAbout(this);
    });
}

QAction* frmMainFTP::action(const QString& name) const {
    for (QAction* item : findChildren<QAction*>())
        if (item->objectName() == name)
            return item;
    return nullptr;
}

QLineEdit* frmMainFTP::hiddenText(const QString& name) const {
    return m_client->findChild<QLineEdit*>(name);
}

void frmMainFTP::layoutControls() {
    const auto tw = [this](double twips) { return ui::twipsToPixels(twips, *this); };
    const int width = m_client->width();
    const int height = m_client->height();
    m_fraConnect->setGeometry(0, 0, width, height);
    const QSize button(tw(1095), tw(375));
    const int gap = tw(200);
    m_cmdConnect->setGeometry(width / 2 - button.width() - gap / 2,
                              height - button.height() - tw(400), button.width(), button.height());
    m_cmdCancel->setGeometry(width / 2 + gap / 2, m_cmdConnect->y(), button.width(),
                             button.height());
    m_lblConnect->setGeometry(tw(100), tw(300), width - tw(200),
                              qMax(0, m_cmdConnect->y() - tw(400)));

    const int logHeight = qMax(height / 4, tw(750));
    const int labelHeight = m_lblLog->sizeHint().height();
    if (logHeight + labelHeight > height)
        return;
    const int barHeight = qMax(tw(435), m_cmdStart->sizeHint().height());
    const int abortWidth = qMax(tw(1000), m_cmdAbort->sizeHint().width());
    const int rateWidth = qMax(tw(1155), m_cmdStart->sizeHint().width());
    const int barTop = height - barHeight;
    const int barWidth = qMax(0, width - abortWidth - rateWidth - tw(40) - tw(50));
    m_progress->setGeometry(0, barTop, barWidth, barHeight);
    m_cmdAbort->setGeometry(barWidth + tw(40), barTop, abortWidth, barHeight);
    const int rateLeft = m_cmdAbort->x() + abortWidth + tw(50);
    m_lblRate->setGeometry(rateLeft, barTop + barHeight / 4, rateWidth, barHeight / 2);
    m_cmdStart->setGeometry(rateLeft, barTop, rateWidth, barHeight);
    m_txtLog->setGeometry(0, height - logHeight - barHeight - tw(40), width, logHeight);
    m_lblLog->setGeometry(0, m_txtLog->y() - labelHeight, width, labelHeight);
    m_lvwListing->setGeometry(0, 0, width, m_lblLog->y());
    if (!m_columnsSized && isVisible()) {
        m_columnsSized = true;  // "File Name" takes half the list's width when it first shows
        m_lvwListing->setColumnWidth(0, m_lvwListing->width() / 2);
    }
}

void frmMainFTP::keepBounds() {
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const double dpi = logicalDpiX();
    const QRect g = geometry();
    m_savedBounds = QRect(ui::pixelsToTwips(g.x(), dpi), ui::pixelsToTwips(g.y(), dpi),
                          ui::pixelsToTwips(g.width(), dpi), ui::pixelsToTwips(g.height(), dpi));
}

void frmMainFTP::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    keepBounds();
}

void frmMainFTP::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    keepBounds();
}

bool frmMainFTP::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_client && event->type() == QEvent::Resize)
        layoutControls();
    if (watched == m_lvwListing && event->type() == QEvent::KeyPress) {
        const auto key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            OpenSelectedRow();
            return true;
        }
        if (key == Qt::Key_Delete)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmMainFTP::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    layoutControls();
}

void frmMainFTP::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() &&
        m_ftp.state() != ftp::State::Connected)
        CheckOnline();
}

// ---- settings and placement

void frmMainFTP::LoadFtpSettings() {
    const FtpRegistry r = LoadFtpRegistry();
    Host = r.Host;
    Port = r.Port;
    Username = r.Username;
    Password = r.Password;
    ProxyHost = r.ProxyHost;
    ProxyPort = r.ProxyPort;
    ProxyUsername = r.ProxyUser;
    ProxyPassword = r.ProxyPass;
    RemoteDir = r.RemoteDir;
    PASV = r.PASV;
    ManualPort = r.ManualPort;
    Timeout = r.Timeout;
    MaxDataPort = r.MaxDataPort;
    MinDataPort = r.MinDataPort;
    AvgSpeedRate = r.AvgSpeedRate;
    applyPlacement();
    setWindowTitle(kTitle);
    const QString temp = copyTempFolder();
    m_scratchFile = temp.isEmpty() ? QString() : temp + QStringLiteral("/FtpScratchFile");
    hiddenText(QStringLiteral("txtHost"))->setText(Host);
    hiddenText(QStringLiteral("txtPort"))->setText(QString::number(Port));
    hiddenText(QStringLiteral("txtUsername"))->setText(Username);
    hiddenText(QStringLiteral("txtMaxData"))->setText(QString::number(MaxDataPort));
    hiddenText(QStringLiteral("txtMinData"))->setText(QString::number(MinDataPort));
    hiddenText(QStringLiteral("txtTimeout"))->setText(QString::number(Timeout));
    hiddenText(QStringLiteral("txtPath"))->setText(RemoteDir);
    m_lblConnect->setText(
        QStringLiteral("\nPlease make sure you are connected to the "
                       "internet.\nClick the CONNECT button"));
}

void frmMainFTP::applyPlacement() {
    const double dpi = logicalDpiX();
    setMinimumSize(ui::twipsToPixels(9000, dpi), ui::twipsToPixels(8000, dpi));
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const FtpPlacement p = LoadFtpPlacement(ui::pixelsToTwips(area.width(), dpi),
                                            ui::pixelsToTwips(area.height(), dpi));
    // A minimised modal window would hide the one window that takes input, so state 1 opens
    // in the normal state.
    if (p.WindowState == 2) {
        setWindowState(Qt::WindowMaximized);
        return;
    }
    QRect bounds(ui::twipsToPixels(p.LastLeft, dpi), ui::twipsToPixels(p.LastTop, dpi),
                 ui::twipsToPixels(p.LastWidth, dpi), ui::twipsToPixels(p.LastHeight, dpi));
    bounds.setSize(bounds.size().expandedTo(minimumSize()));
    // Keep the title bar reachable when the screen has changed since the last opening.
    if (!area.intersects(bounds))
        bounds.moveCenter(area.center());
    setGeometry(bounds);
    keepBounds();
}

void frmMainFTP::DefaultSite() {
    auto box = [this](const char* name) { return hiddenText(QLatin1String(name)); };
    auto number = [&](const char* name) { return LeadingNumber(box(name)->text()); };
    if (box("txtHost")->text().isEmpty())
        box("txtHost")->setText(DefaultFtpHost);
    if (box("txtUsername")->text().isEmpty())
        box("txtUsername")->setText(QStringLiteral("anonymous"));
    if (Password.isEmpty())
        Password = DefaultFtpPassword;
    if (number("txtPort") < 1 || number("txtPort") > 65535)
        box("txtPort")->setText(QStringLiteral("21"));
    if (number("txtMinData") < 1 || number("txtMinData") > 65535)
        box("txtMinData")->setText(QStringLiteral("1"));
    if (number("txtMinData") > number("txtMaxData") || number("txtMaxData") > 65535)
        box("txtMaxData")->setText(box("txtMinData")->text());
    if (number("txtTimeout") < 1 || number("txtTimeout") > 9999)
        box("txtTimeout")->setText(QStringLiteral("60"));
    Host = box("txtHost")->text();
    Port = roundHalfEven(number("txtPort"));
    MaxDataPort = roundHalfEven(number("txtMaxData"));
    MinDataPort = roundHalfEven(number("txtMinData"));
    Username = box("txtUsername")->text();
    RemoteDir = box("txtPath")->text();
    PASV = true;
    ManualPort = false;
    Timeout = roundHalfEven(number("txtTimeout"));
}

void frmMainFTP::SetFtpProperties() {
    if (Timeout < 1 || Timeout > 999)
        Timeout = 60;
    ftp::Settings s;
    s.host = Host;
    s.port = Port;
    s.user = Username;
    s.password = Password;
    s.passive = PASV;
    s.timeoutMs = Timeout * 1000;
    s.proxyHost = ProxyHost;  // proxy type 0: SOCKS5
    s.proxyPort = ProxyPort;
    s.proxyUser = ProxyUsername;
    s.proxyPassword = ProxyPassword;
    m_ftp.setSettings(s);
}

void frmMainFTP::SaveSettings(bool PosOnly) {
    Q_UNUSED(PosOnly);  // the connection settings are never written back
    keepBounds();
    FtpPlacement p;
    p.LastTop = m_savedBounds.y();
    p.LastLeft = m_savedBounds.x();
    p.LastWidth = m_savedBounds.width();
    p.LastHeight = m_savedBounds.height();
    p.WindowState = (windowState() & Qt::WindowMaximized) ? 2 : 0;
    SaveFtpPlacement(p, !(windowState() & Qt::WindowMinimized));
}

void frmMainFTP::done(int result) {
    if (!m_scratchFile.isEmpty() && QFile::exists(m_scratchFile))
        QFile::remove(m_scratchFile);
    if (m_ftp.state() == ftp::State::Connected)
        m_ftp.close();
    m_ftp.abortTransfer();
    SaveSettings(true);
    QDialog::done(result);
}

// ---- log, busy state, errors

void frmMainFTP::AddLog(const QString& text) {
    QTextCursor end = m_txtLog->textCursor();
    end.movePosition(QTextCursor::End);
    m_txtLog->setTextCursor(end);
    m_txtLog->insertPlainText(text);
}

void frmMainFTP::ClearLog() {
    m_txtLog->clear();
}

void frmMainFTP::SetBusy(bool busy) {
    for (const char* name : {"mnuFileLogin", "mnuFileLogout"})
        action(QLatin1String(name))->setEnabled(!busy);
    m_mnuOptions->setEnabled(!busy);
    m_mnuActions->setEnabled(!busy);
    for (QAction* item : m_mnuActions->actions())
        if (!item->isSeparator())
            item->setEnabled(!busy);
}

void frmMainFTP::ShowFtpError(const QString& description, long number) {
    if (description.isEmpty() || number == kSilentError)
        return;
    ui::msgBox(description, ui::MsgStyle::Exclamation, kTitle);
    m_ftp.close();
    SetBusy(false);
}

void frmMainFTP::command(const Then& start, Answer answer) {
    m_answer = std::move(answer);
    start();
}

void frmMainFTP::finish(const Then& then) {
    if (then)
        then();
    else
        emit commandFinished();
}

void frmMainFTP::CheckOnline() {
    if (m_onlineShown)
        return;
    const bool proxy = !ProxyHost.isEmpty();
    m_probe->IsOnline(proxy ? ProxyHost : Host, proxy ? ProxyPort : Port,
                      qBound(1, Timeout, 10) * 1000);
}

// ---- connection

void frmMainFTP::LoginToSite() {
    SelFileCnt = 0;
    ClearLog();
    m_lvwListing->clear();
    SetBusy(true);
    AddLog(QStringLiteral("Connecting ...\n"));
    SetFtpProperties();
    // The trace lives in the per-user data folder; a trace that cannot be written costs the
    // trace, never the login.
    const QString folder = fs::userDataFolder();
    if (!folder.isEmpty()) {
        m_traceFile = folder + QStringLiteral("/Tarvo02.log");
        m_ftp.startTrace(m_traceFile, QStringLiteral("\n---> "), QStringLiteral("\n<--- "));
    }
    command([this] { m_ftp.login(); },
            [this](long number, const QString& description) {
                if (number > 0) {
                    AddLog(description + u' ' + QString::number(number) + u'\n');
                    ShowFtpError(description, number);
                    SetBusy(false);
                    emit commandFinished();
                    return;
                }
                auto enter = [this] {
                    m_currentDir = RemoteDir;
                    refresh([this] {
                        SetBusy(false);
                        emit commandFinished();
                    });
                };
                if (RemoteDir.isEmpty()) {
                    RemoteDir = m_ftp.remoteDirectory();
                    enter();
                    return;
                }
                command([this] { m_ftp.changeDirectory(RemoteDir); },
                        [this, enter](long failed, const QString&) {
                            // A refused folder: the one the server started in.
                            RemoteDir = m_ftp.remoteDirectory();
                            Q_UNUSED(failed);
                            enter();
                        });
            });
}

void frmMainFTP::LogoutFromSite() {
    AddLog(QStringLiteral("Logging out ...\n"));
    SetFtpProperties();
    command([this] { m_ftp.logout(); },
            [this](long number, const QString& description) {
                if (number != 0)
                    ShowFtpError(description, number);
                SetBusy(false);
                emit commandFinished();
            });
}

void frmMainFTP::fileClose() {
    m_ftp.close();
    SetBusy(false);
}

void frmMainFTP::Ftp1_StateChanged() {
    if (m_ftp.state() == ftp::State::Connected) {
        setWindowTitle(kTitle + QStringLiteral(" (Connected to: ") + m_ftp.serverHost() + u')');
        AddLog(QStringLiteral("Connected to: ") + m_ftp.serverHost() + u'\n');
    } else {
        setWindowTitle(kTitle);
        m_lvwListing->clear();
        AddLog(QStringLiteral("Connection Closed\n"));
    }
}

// ---- listing and navigation

void frmMainFTP::RefreshListing() {
    refresh({});
}

void frmMainFTP::refresh(Then then) {
    if (m_ftp.state() != ftp::State::Connected) {
        SetBusy(false);
        finish(then);
        return;
    }
    SetBusy(true);
    SetFtpProperties();
    command([this] { m_ftp.list(); },
            [this, then](long number, const QString& description) {
                if (number != 0)
                    ShowFtpError(description, number);
                else
                    ShowListing(m_ftp.listing());
                SetBusy(false);
                finish(then);
            });
}

QTreeWidgetItem* frmMainFTP::makeRow(const QString& text, const QString& icon, const QString& size,
                                     const QString& date) const {
    auto* row = new QTreeWidgetItem({text, size, date});
    row->setIcon(0, m_imgSmallIcon.value(icon));
    row->setData(0, kIconRole, icon);
    row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    row->setData(0, kCheckRole, int(Qt::Unchecked));
    row->setCheckState(0, Qt::Unchecked);
    return row;
}

QString frmMainFTP::iconKey(const QTreeWidgetItem* row) {
    return row ? row->data(0, kIconRole).toString() : QString();
}

void frmMainFTP::ShowListing(const ftp::Listing& listing) {
    QSignalBlocker block(m_lvwListing);
    m_lvwListing->clear();
    // The rows are made apart from the list and go in with one insertion: a row at a time
    // costs a model signal (and an accessibility event) each, minutes for a long listing.
    QList<QTreeWidgetItem*> rows;
    rows.reserve(listing.entries.size() + 1);
    const auto addRow = [&](const QString& text, const QString& icon, const QString& size,
                            const QString& date) {
        rows.append(makeRow(text, icon, size, date));
        return rows.back();
    };
    addRow(QString(), QStringLiteral("Cdup"), QString(), QString());
    if (listing.unparsedCount > 0) {
        QString lines = listing.unparsedLines.join(u'\n');
        if (listing.unparsedCount > listing.unparsedLines.size())
            lines += QStringLiteral("\n(%1 lines in all)").arg(listing.unparsedCount);
        if (!lines.isEmpty())
            ShowListingWarning(lines);
    } else {
        const QDateTime now = QDateTime::currentDateTime();
        auto shown = [](const ftp::Entry& e) {
            return e.name != QLatin1String(".") && e.name != QLatin1String("..");
        };
        for (const ftp::Entry& e : listing.entries)
            if (e.kind == ftp::Entry::Kind::Directory && shown(e))
                addRow(e.name, QStringLiteral("FolderClose"), QString::number(e.size),
                       FormatListDate(e.date, now));
        for (const ftp::Entry& e : listing.entries) {
            if (e.kind == ftp::Entry::Kind::Directory || !shown(e))
                continue;
            if (e.kind == ftp::Entry::Kind::Link) {
                QTreeWidgetItem* row =
                    addRow(e.name, QStringLiteral("Link"), FormatFileSize({}, e.size),
                           FormatListDate(e.date, now));
                row->setData(0, kTagRole, e.linkTarget);
            } else {
                QTreeWidgetItem* row =
                    addRow(e.name, FileIconKey(e.name), FormatFileSize({}, e.size),
                           FormatListDate(e.date, now));
                row->setData(0, kTagRole, joinRemote(m_ftp.remoteDirectory(), e.name));
            }
        }
        if (listing.entriesCut > 0)
            AddLog(
                QStringLiteral("Listing cut: %1 more entries not shown\n").arg(listing.entriesCut));
    }
    m_lvwListing->addTopLevelItems(rows);
    m_lvwListing->clearSelection();
}

void frmMainFTP::ShowListingWarning(const QString& lines) {
    ui::msgBox(QStringLiteral("Some non-UNIX or non-DOS listing were encountered. \n"
                              "This only supports UNIX and DOS listings. \n\n"
                              "Here are some of the lines that failed: \n\n") +
                   lines,
               ui::MsgStyle::Information, kTitle);
}

void frmMainFTP::OpenSelectedRow() {
    QTreeWidgetItem* row = m_lvwListing->currentItem();
    if (m_ftp.state() != ftp::State::Connected || m_ftp.isBusy() || !row || !row->isSelected())
        return;
    const QString key = iconKey(row);
    if (key == QLatin1String("Cdup"))
        ChangeToParent({});
    else if (key == QLatin1String("FolderClose"))
        ChangeDir(row->text(0), {});
    else if (key == QLatin1String("FolderLink"))
        ChangeDir(row->data(0, kTagRole).toString(), {});
    else if (key == QLatin1String("Link"))
        ProbeLink(row->text(0), {});
    else
        DownloadItem(row, {});
}

void frmMainFTP::ChangeDir(const QString& path, Then then) {
    SetBusy(true);
    SetFtpProperties();
    enter([this, path] { m_ftp.changeDirectory(path); }, std::move(then));
}

void frmMainFTP::ChangeToParent(Then then) {
    SetFtpProperties();
    SetBusy(true);
    enter([this] { m_ftp.cdUp(); }, std::move(then));
}

void frmMainFTP::enter(const Then& change, Then then) {
    command(change, [this, then](long number, const QString& description) {
        if (number != 0) {
            ShowFtpError(description, number);
            SetBusy(false);
            finish(then);
            return;
        }
        m_currentDir = m_ftp.remoteDirectory();
        refresh([this, then] {
            SetBusy(false);
            finish(then);
        });
    });
}

void frmMainFTP::ProbeLink(const QString& rowText, Then then) {
    // The row is found again by its name: the list may have changed while the probe ran.
    auto setIcon = [this, rowText](const QString& key) {
        const auto rows = m_lvwListing->findItems(rowText, Qt::MatchExactly, 0);
        for (QTreeWidgetItem* row : rows) {
            if (iconKey(row) == QLatin1String("Link")) {
                row->setData(0, kIconRole, key);
                row->setIcon(0, m_imgSmallIcon.value(key));
                return;
            }
        }
    };
    SetBusy(true);
    SetFtpProperties();
    command([this, rowText] { m_ftp.changeDirectory(rowText); },
            [this, then, setIcon](long number, const QString&) {
                if (number != 0) {
                    setIcon(QStringLiteral("File"));
                    SetBusy(false);
                    finish(then);
                    return;
                }
                setIcon(QStringLiteral("FolderLink"));
                command([this] { m_ftp.changeDirectory(m_currentDir); },
                        [this, then](long, const QString&) {
                            SetBusy(false);
                            finish(then);
                        });
            });
}

// ---- transfers

QString frmMainFTP::updateFolder() const {
    return folders().gHelpDir + QStringLiteral("update\\");
}

void frmMainFTP::setProgressMaximum(qint64 maximum) {
    m_progressMaximum = qMax<qint64>(maximum, 0);
    m_progressShift = 0;
    while ((m_progressMaximum >> m_progressShift) > std::numeric_limits<int>::max())
        ++m_progressShift;
    m_progress->setRange(0, static_cast<int>(m_progressMaximum >> m_progressShift));
}

void frmMainFTP::setProgressValue(qint64 value) {
    value = qBound<qint64>(0, value, m_progressMaximum);
    m_progress->setValue(static_cast<int>(value >> m_progressShift));
}

void frmMainFTP::endTransfer() {
    setProgressValue(0);
    m_lblRate->clear();
    SetBusy(false);
}

void frmMainFTP::DownloadItem(QTreeWidgetItem* row, Then then) {
    RemoteFileName = row->data(0, kTagRole).toString();
    RemoteFileSize = ConvertFileSize(row->text(1));
    Overwrite = true;
    TransferType = 1;
    LocalFileSize = 0;
    if (RemoteFileSize > 0)
        setProgressMaximum(RemoteFileSize);
    setProgressValue(0);
    QString local;
    try {
        // The listed name can never place the file outside the update folder.
        LocalFileName = updateFolder() + ftp::safeLocalName(row->text(0));
        const QString folder = fs::hostPath(updateFolder());
        if (!QDir().mkpath(folder))
            throw AppError(err::PathNotFound, QStringLiteral("Cannot create %1").arg(folder));
        local = fs::hostPath(LocalFileName);
    } catch (const AppError& e) {
        AddLog(e.description() + u'\n');
        endTransfer();
        finish(then);
        return;
    }
    SetBusy(true);
    SetFtpProperties();
    m_startTime.start();
    command([this, local] { m_ftp.getFile(RemoteFileName, local); },
            [this, then](long number, const QString& description) {
                if (number != 0)
                    AddLog(description + u'\n');
                endTransfer();
                finish(then);
            });
}

void frmMainFTP::Retrieve() {
    if (m_lvwListing->selectedItems().isEmpty()) {
        emit commandFinished();
        return;
    }
    retrieveFrom(0, m_lvwListing->topLevelItemCount(), {});
}

void frmMainFTP::retrieveFrom(int index, int count, Then then) {
    for (; index < count; ++index) {
        QTreeWidgetItem* row = m_lvwListing->topLevelItem(index);
        if (!row)
            break;  // the connection closed and took the list with it
        if (row->checkState(0) != Qt::Checked)
            continue;
        // The up entry has nothing to download and never stops the others.
        if (iconKey(row) == QLatin1String("Cdup") || iconKey(row) == QLatin1String("FolderClose")) {
            untick(row);
            continue;
        }
        DownloadItem(row, [this, index, count, then] {
            if (QTreeWidgetItem* done = m_lvwListing->topLevelItem(index))
                untick(done);
            retrieveFrom(index + 1, count, then);
        });
        return;
    }
    finish(then);
}

// Taken by the program, not the user: selection and count stay as they are.
void frmMainFTP::untick(QTreeWidgetItem* row) {
    QSignalBlocker block(m_lvwListing);
    row->setCheckState(0, Qt::Unchecked);
    row->setData(0, kCheckRole, int(Qt::Unchecked));
}

void frmMainFTP::cmdStart_Click() {
    GetFileCnt();
    m_cmdStart->hide();
    if (m_lvwListing->selectedItems().isEmpty()) {
        m_cmdStart->show();
        emit commandFinished();
        return;
    }
    retrieveFrom(0, m_lvwListing->topLevelItemCount(), [this] {
        m_cmdStart->show();
        emit commandFinished();
    });
}

void frmMainFTP::cmdAbort_Click() {
    m_cmdAbort->setEnabled(false);
    m_ftp.abortTransfer();
}

void frmMainFTP::ViewItem(QTreeWidgetItem* row) {
    RemoteFileName = row->data(0, kTagRole).toString();
    RemoteFileSize = ConvertFileSize(row->text(1));
    if (RemoteFileSize > 0)
        setProgressMaximum(RemoteFileSize);
    setProgressValue(0);
    if (m_scratchFile.isEmpty()) {
        AddLog(QStringLiteral("No private temporary folder for the file\n"));
        endTransfer();
        emit commandFinished();
        return;
    }
    SetBusy(true);
    SetFtpProperties();
    m_startTime.start();
    const QString title = FileNameOnly(RemoteFileName) + QStringLiteral(" - ") + kTitle;
    command([this] { m_ftp.getFile(RemoteFileName, m_scratchFile); },
            [this, title](long number, const QString& description) {
                if (number != 0)
                    AddLog(description + u'\n');
                else
                    TextViewer::open(this, m_scratchFile, title);
                endTransfer();
                emit commandFinished();
            });
}

void frmMainFTP::UploadFile(bool unique) {
    ui::FileDialogRequest request;
    request.filter = QStringLiteral("All Files (*.*)|*.*");
    const QString chosen = ui::showOpen(request).fileName;
    if (chosen.isEmpty()) {
        emit commandFinished();
        return;
    }
    QString local;
    try {
        local = fs::hostPath(chosen);
    } catch (const AppError&) {
    }
    const QFileInfo info(local);
    if (local.isEmpty() || !info.isFile()) {
        ui::msgBox(QStringLiteral("File does not exist!"), ui::MsgStyle::Critical, kTitle);
        emit commandFinished();
        return;
    }
    const QString name = FileNameOnly(chosen);
    RemoteFileName = joinRemote(m_ftp.remoteDirectory(), name);
    LocalFileName = chosen;
    LocalFileSize = info.size();
    // Store replaces the remote file, listed or not; StoreUnique keeps both.
    const ftp::StoreMode mode = unique ? ftp::StoreMode::Unique : ftp::StoreMode::Overwrite;
    RemoteFileSize = 0;
    if (LocalFileSize > 0) {
        setProgressMaximum(LocalFileSize);
        setProgressValue(0);
    }
    SetBusy(true);
    SetFtpProperties();
    m_startTime.start();
    command([this, local, mode] { m_ftp.putFile(RemoteFileName, local, mode); },
            [this](long number, const QString& description) {
                if (number != 0)
                    AddLog(description + u'\n');
                refresh([this] {
                    endTransfer();
                    emit commandFinished();
                });
            });
}

void frmMainFTP::Ftp1_TransferProgress(ftp::Operation operation, qint64 count) {
    if (operation != ftp::Operation::Download && operation != ftp::Operation::Upload)
        return;
    m_cmdAbort->setEnabled(true);
    setProgressValue(operation == ftp::Operation::Download
                         ? LocalFileSize + count
                         : qMax<qint64>(RemoteFileSize, 0) + count);
    const qint64 elapsed = (m_startTime.elapsed() + 500) / 1000;
    m_lblRate->setText(TransferRateText(count, elapsed));
    BytesDownloaded = count;
    m_lblLog->setText(QStringLiteral("Status log: download time = (") +
                      RemainingTimeText(TotBytes - BytesDownloaded, AvgSpeedRate) + u')');
}

// ---- ticks and the Actions menu

int frmMainFTP::GetFileCnt() {
    TotBytes = 0;
    int count = 0;
    for (int i = 1; i < m_lvwListing->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = m_lvwListing->topLevelItem(i);
        if (iconKey(row).toUpper() == QLatin1String("FOLDERCLOSE") ||
            row->checkState(0) != Qt::Checked)
            continue;
        TotBytes += ConvertFileSize(row->text(1));
        ++count;
    }
    return count;
}

void frmMainFTP::itemCheckChanged(QTreeWidgetItem* row) {
    QSignalBlocker block(m_lvwListing);
    if (iconKey(row).toUpper() == QLatin1String("FOLDERCLOSE")) {
        row->setCheckState(0, Qt::Unchecked);
        row->setData(0, kCheckRole, int(Qt::Unchecked));
        m_lblLog->setText(QStringLiteral(
            "Status log: unable to download whole directories.  Please only select files."));
        return;
    }
    row->setData(0, kCheckRole, int(row->checkState(0)));
    row->setSelected(!row->isSelected());
    if (row->isSelected())
        ++SelFileCnt;
    else if (SelFileCnt > 0)
        --SelFileCnt;
    GetFileCnt();
    m_lblLog->setText(
        QStringLiteral("Status log: %1 file selected.  download time = (").arg(SelFileCnt) +
        EstimateTimeText(TotBytes, AvgSpeedRate) + u')');
}

void frmMainFTP::EnableActions() {
    const QStringList names = {
        QStringLiteral("mnuActRename"),   QStringLiteral("mnuActDelete"),
        QStringLiteral("mnuActRetrieve"), QStringLiteral("mnuActView"),
        QStringLiteral("mnuActRefresh"),  QStringLiteral("mnuActMakeDir"),
        QStringLiteral("mnuActStore"),    QStringLiteral("mnuActStoreUnique")};
    for (const QString& name : names)
        action(name)->setEnabled(false);
    if (m_ftp.state() == ftp::State::Connected)
        for (const char* name :
             {"mnuActRefresh", "mnuActMakeDir", "mnuActStore", "mnuActStoreUnique"})
            action(QLatin1String(name))->setEnabled(true);
    QTreeWidgetItem* row = m_lvwListing->currentItem();
    if (!row || !row->isSelected())
        return;
    if (!row->text(0).isEmpty()) {
        const QString key = iconKey(row);
        if (key != QLatin1String("FolderClose") && key != QLatin1String("FolderLink") &&
            key != QLatin1String("Link")) {
            action(QStringLiteral("mnuActRetrieve"))->setEnabled(true);
            action(QStringLiteral("mnuActView"))->setEnabled(true);
        }
        action(QStringLiteral("mnuActRename"))->setEnabled(true);
        action(QStringLiteral("mnuActDelete"))->setEnabled(true);
    }
}

void frmMainFTP::renameSelected() {
    QTreeWidgetItem* row = m_lvwListing->currentItem();
    if (!row || !row->isSelected() || row->text(0).isEmpty())
        return;
    m_renaming = row;
    m_renamingText = row->text(0);
    {
        QSignalBlocker block(m_lvwListing);
        row->setFlags(row->flags() | Qt::ItemIsEditable);
    }
    m_lvwListing->editItem(row, 0);
}
