/*
 * Builds the FTP window and wires its parts. The session's signals feed the log, the Abort button
 * and the pending answer. The transfer queue gets the window as its command host and the widgets
 * it reports progress in. An online probe warns when the site cannot be reached. Until Connect is
 * pressed, a prompt frame covers the client area and the controls under it lose their Tab stops.
 * Each command stores its answer in m_answer and starts the session, and the session's finished
 * signal takes that answer out and calls it, so each stored answer runs at most once.
 */
#include "update/frmMainFTP.h"

#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Settings.h"
#include "core/TempFolder.h"
#include "platform/ftp/Errors.h"
#include "platform/ui/CloseKeys.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Twips.h"
#include "update/FTPRoutines.h"
#include "update/FtpListView.h"
#include "update/FtpTexts.h"

namespace {

// Error number that answers still receive but that is never shown: ShowFtpError returns without a
// message box for it, and the session's NotConnected error is turned into it before any answer
// sees it.
constexpr long kSilentError = 11101;

// The password is not among them: it stays in memory only, never in a widget that the
// accessibility bus would show to every client of the session.
const char* const kHiddenTexts[] = {"txtHost",    "txtPort",    "txtUsername", "txtMaxData",
                                    "txtMinData", "txtTimeout", "txtPath"};

}  // namespace

frmMainFTP::frmMainFTP(QWidget* parent, std::function<void(QWidget*)> showAbout)
    : QDialog(parent),
      m_site(FtpSite::load()),
      m_showAbout(std::move(showAbout)),
      m_probe(new OnlineProbe(this)) {
    setObjectName(QStringLiteral("frmMainFTP"));
    setModal(true);
    setSizeGripEnabled(true);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setWindowFlag(Qt::WindowMinimizeButtonHint);
    ui::setCloseKeys(*this);  // Esc is a dialog's own
    buildControls();
    // Made after buildControls, since it takes the widgets it reports in; the window serves as its
    // FtpCommandHost, and as the queue's parent it deletes the queue along with itself.
    m_transfers = new FtpTransferQueue(
        *this, {m_lvwListing, m_progress, m_cmdAbort, m_lblRate, m_lblLog, m_cmdStart, this}, this);
    m_transfers->setAverageRate(m_site.AvgSpeedRate);
    connect(m_cmdAbort, &QPushButton::clicked, m_transfers, &FtpTransferQueue::abort);
    connect(m_cmdStart, &QPushButton::clicked, m_transfers, &FtpTransferQueue::startDownload);

    connect(&m_ftp, &ftp::Session::stateChanged, this, &frmMainFTP::Ftp1_StateChanged);
    // Abort is disabled both when a session command starts and when it finishes.
    connect(&m_ftp, &ftp::Session::started, this, [this] { m_cmdAbort->setEnabled(false); });
    connect(&m_ftp, &ftp::Session::progress, this,
            [this](ftp::Operation operation, qint64 done, qint64) {
                // Only the bytes done reach the queue; the session's third value is not used here.
                m_transfers->showProgress(operation, done);
            });
    connect(&m_ftp, &ftp::Session::replyReceived, this,
            [this](const QString& line) { AddLog(line + u'\n'); });
    connect(&m_ftp, &ftp::Session::finished, this,
            [this](ftp::Operation, long number, const QString& description) {
                m_cmdAbort->setEnabled(false);
                // Being not connected reaches the answer as kSilentError, so ShowFtpError shows no
                // box for it.
                if (number == ftp::error::NotConnected)
                    number = kSilentError;
                // std::exchange empties m_answer before the call, so an answer that starts the
                // next command can store its own answer without it being wiped, and a finish with
                // no pending command calls nothing.
                if (Answer answer = std::exchange(m_answer, {}))
                    answer(number, description);
            });
    connect(m_probe, &OnlineProbe::answered, this, [this](bool online, const QString&) {
        // The warning shows at most once per window, and m_onlineShown also makes CheckOnline stop
        // probing; an online answer does nothing.
        if (!online && !m_onlineShown) {
            m_onlineShown = true;
            ui::msgBox(QStringLiteral("You are not connected to the Internet."),
                       ui::MsgStyle::OKOnly, QStringLiteral("Internet Connection Status"));
        }
    });

    m_placement.apply(*this);
    setWindowTitle(kAppTitle);
    const QString temp = copyTempFolder();
    // With no temp folder the scratch path stays empty, and done then skips removing it.
    m_scratchFile = temp.isEmpty() ? QString() : temp + QStringLiteral("/FtpScratchFile");
    showSite();
    m_lblConnect->setText(
        QStringLiteral("\nPlease make sure you are connected to the "
                       "internet.\nClick the CONNECT button"));
    m_cmdAbort->setEnabled(false);
    // Logout and Start Download start disabled, because nothing is connected yet.
    enableConnectedCommands();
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
    // Through this filter, every resize of the client area lays out all the controls again (see
    // eventFilter).
    m_client->installEventFilter(this);

    m_lvwListing = new FtpListView(m_client);
    m_lvwListing->setAccessibleName(QStringLiteral("Files on the server"));
    connect(m_lvwListing, &FtpListView::openRequested, this, [this] { OpenSelectedRow(); });
    connect(m_lvwListing, &FtpListView::ticksChanged, this, &frmMainFTP::ticksChanged);
    connect(m_lvwListing, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The popup opens only while connected with no session command running; the point is
        // mapped from the list's viewport to the screen.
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
    m_lblLog->setBuddy(m_txtLog);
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
    m_lblRate = new QLabel(m_client);
    m_lblRate->setObjectName(QStringLiteral("lblRate"));
    m_lblRate->setFont(bold);
    m_cmdStart = new QPushButton(QStringLiteral("&Start Download"), m_client);
    m_cmdStart->setObjectName(QStringLiteral("cmdStart"));
    m_cmdStart->setFont(bold);
    m_cmdStart->setAutoDefault(false);
    m_cmdAbort->setAutoDefault(false);

    // The site's settings live by object name in these line edits; showSite fills them and
    // hiddenText finds them. Because their policy is NoFocus, setCovered also leaves them alone.
    for (const char* name : kHiddenTexts) {
        auto* box = new QLineEdit(m_client);
        box->setObjectName(QLatin1String(name));
        box->setFocusPolicy(Qt::NoFocus);  // never shown: it only holds a value
        box->hide();
    }

    // The prompt covers everything until Connect is pressed.
    m_fraConnect = new QGroupBox(QStringLiteral("Connect to the internet"), m_client);
    m_fraConnect->setObjectName(QStringLiteral("fraConnect"));
    // The frame paints its own background, so the controls it covers do not show through.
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
        // The prompt is hidden and the Tab stops are restored before the login starts.
        setCovered(false);
        LoginToSite();
    });
    connect(m_cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
    // Runs after every direct child of the client area exists, so each one is recorded; a widget
    // added later keeps its Tab stop.
    setCovered(true);

    buildMenus(bar);
}

// What the prompt covers takes no keys: the keys would go where nobody sees them.
void frmMainFTP::setCovered(bool covered) {
    if (covered) {
        // Only direct children of the client area are touched, so the prompt's own label and
        // buttons, which are children of the frame, keep their focus. Each policy is saved before
        // it is cleared, and widgets already at NoFocus are not recorded.
        for (QWidget* w : m_client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (w != m_fraConnect && w->focusPolicy() != Qt::NoFocus) {
                m_covered.emplace_back(w, w->focusPolicy());
                w->setFocusPolicy(Qt::NoFocus);
            }
        }
        return;
    }
    for (const auto& [w, policy] : m_covered) {
        w->setFocusPolicy(policy);
    }
    m_covered.clear();
}

void frmMainFTP::buildMenus(QMenuBar* bar) {
    // The object name is how action() finds the item later; only items given a key are added to
    // the window.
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
        m_mnuActions, "mnuActRename", QStringLiteral("&Rename"),
        [this] { m_lvwListing->renameSelected(); }, QKeySequence(Qt::Key_F2));
    add(m_mnuActions, "mnuActMakeDir", QStringLiteral("&Make Directory"), [] {});
    add(m_mnuActions, "mnuActDelete", QStringLiteral("&Delete"), [] {});
    m_mnuActions->addSeparator();
    add(m_mnuActions, "mnuActRetrieve", QStringLiteral("Retrieve"), [this] { Retrieve(); });
    add(m_mnuActions, "mnuActStore", QStringLiteral("Store..."), [this] { UploadFile(false); });
    add(m_mnuActions, "mnuActStoreUnique", QStringLiteral("StoreUnique..."),
        [this] { UploadFile(true); });
    m_mnuActions->addSeparator();
    add(m_mnuActions, "mnuActView", QStringLiteral("&View"), [this] {
        if (QTreeWidgetItem* row = m_lvwListing->selectedCurrent())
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

// findChildren searches recursively, so it reaches the menu items, whose parents are the menus
// under this window. It returns null when no name matches, and the callers here use the result
// without checking, so each name asked for must be one set in buildMenus.
QAction* frmMainFTP::action(const QString& name) const {
    for (QAction* item : findChildren<QAction*>())
        if (item->objectName() == name)
            return item;
    return nullptr;
}

// Searches only under the client area, where buildControls puts the hidden fields; an unknown name
// gives null.
QLineEdit* frmMainFTP::hiddenText(const QString& name) const {
    return m_client->findChild<QLineEdit*>(name);
}

// Sizes are given in twips and converted to pixels for this window. The prompt frame always fills
// the client area. The bottom row holds the progress bar, Abort and a slot shared by the rate
// label and Start Download; above it come a gap, the log and its label, and the list fills what is
// left at the top.
void frmMainFTP::layoutControls() {
    const auto tw = [this](double twips) { return ui::twipsToPixels(twips, *this); };
    const int width = m_client->width();
    const int height = m_client->height();
    m_fraConnect->setGeometry(0, 0, width, height);
    const QSize button(tw(1095), tw(375));
    const int gap = tw(200);
    // Connect and Cancel sit side by side, half a gap to either side of the centre line and
    // tw(400) above the bottom.
    m_cmdConnect->setGeometry(width / 2 - button.width() - gap / 2,
                              height - button.height() - tw(400), button.width(), button.height());
    m_cmdCancel->setGeometry(width / 2 + gap / 2, m_cmdConnect->y(), button.width(),
                             button.height());
    m_lblConnect->setGeometry(tw(100), tw(300), width - tw(200),
                              qMax(0, m_cmdConnect->y() - tw(400)));

    // A quarter of the height, with tw(750) as the floor: a client 600 pixels high gets a
    // 150-pixel log, unless tw(750) is larger.
    const int logHeight = qMax(height / 4, tw(750));
    const int labelHeight = m_lblLog->sizeHint().height();
    // When the log and its label do not fit, only the prompt is laid out, and the other controls
    // keep their last geometry.
    if (logHeight + labelHeight > height)
        return;
    const int barHeight = qMax(tw(435), m_cmdStart->sizeHint().height());
    const int abortWidth = qMax(tw(1000), m_cmdAbort->sizeHint().width());
    // The rate label and Start Download share one slot with the same left edge and width; the
    // label takes the middle half of the bar's height.
    const int rateWidth = qMax(tw(1155), m_cmdStart->sizeHint().width());
    const int barTop = height - barHeight;
    // The progress bar gets whatever width Abort, the shared slot and the two gaps leave, never
    // less than zero.
    const int barWidth = qMax(0, width - abortWidth - rateWidth - tw(40) - tw(50));
    m_progress->setGeometry(0, barTop, barWidth, barHeight);
    m_cmdAbort->setGeometry(barWidth + tw(40), barTop, abortWidth, barHeight);
    const int rateLeft = m_cmdAbort->x() + abortWidth + tw(50);
    m_lblRate->setGeometry(rateLeft, barTop + barHeight / 4, rateWidth, barHeight / 2);
    m_cmdStart->setGeometry(rateLeft, barTop, rateWidth, barHeight);
    m_txtLog->setGeometry(0, height - logHeight - barHeight - tw(40), width, logHeight);
    m_lblLog->setGeometry(0, m_txtLog->y() - labelHeight, width, labelHeight);
    m_lvwListing->setGeometry(0, 0, width, m_lblLog->y());
    // Runs once, and only after the window is visible; later resizes leave the user's column
    // widths as they are.
    if (!m_columnsSized && isVisible()) {
        m_columnsSized = true;  // "File Name" takes half the list's width when it first shows
        m_lvwListing->setColumnWidth(0, m_lvwListing->width() / 2);
    }
}

void frmMainFTP::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Each resize or move is handed to the placement keeper; done saves the placement when the
    // window closes.
    m_placement.keep(*this);
}

void frmMainFTP::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    m_placement.keep(*this);
}

bool frmMainFTP::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_client && event->type() == QEvent::Resize)
        layoutControls();
    // The base class's result is returned, so the resize is still handled normally.
    return QDialog::eventFilter(watched, event);
}

void frmMainFTP::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // On show, isVisible first holds, which lets layoutControls set the first column's width.
    layoutControls();
}

void frmMainFTP::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Each activation while not connected asks the probe again, until CheckOnline stops once a
    // failure has been shown.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() &&
        m_ftp.state() != ftp::State::Connected)
        CheckOnline();
}

// ---- settings

// The settings as the window's hidden fields show them; the password is not among them.
void frmMainFTP::showSite() {
    // Each name here must be in kHiddenTexts, since hiddenText's result is used without a null
    // check.
    hiddenText(QStringLiteral("txtHost"))->setText(m_site.Host);
    hiddenText(QStringLiteral("txtPort"))->setText(QString::number(m_site.Port));
    hiddenText(QStringLiteral("txtUsername"))->setText(m_site.Username);
    hiddenText(QStringLiteral("txtMaxData"))->setText(QString::number(m_site.MaxDataPort));
    hiddenText(QStringLiteral("txtMinData"))->setText(QString::number(m_site.MinDataPort));
    hiddenText(QStringLiteral("txtTimeout"))->setText(QString::number(m_site.Timeout));
    hiddenText(QStringLiteral("txtPath"))->setText(m_site.RemoteDir);
}

void frmMainFTP::SetFtpProperties() {
    // Copies the current site settings into the session; the transfer queue reaches this through
    // applySettings.
    m_ftp.setSettings(m_site.sessionSettings());
}

// Runs however the dialog ends, including Exit, Cancel and Esc through reject. It removes the
// scratch file, closes a live connection, aborts any transfer and saves the placement, and only
// then lets the base class close the dialog.
void frmMainFTP::done(int result) {
    if (!m_scratchFile.isEmpty() && QFile::exists(m_scratchFile))
        QFile::remove(m_scratchFile);
    if (m_ftp.state() == ftp::State::Connected)
        m_ftp.close();
    m_ftp.abortTransfer();
    m_placement.save(*this);
    QDialog::done(result);
}

// ---- log, busy state, errors

void frmMainFTP::AddLog(const QString& text) {
    // The cursor is moved to the end first, so text always appends, even after the user has
    // clicked elsewhere in the log.
    QTextCursor end = m_txtLog->textCursor();
    end.movePosition(QTextCursor::End);
    m_txtLog->setTextCursor(end);
    m_txtLog->insertPlainText(text);
}

void frmMainFTP::ClearLog() {
    m_txtLog->clear();
}

// While busy, this disables Login, both menus and each Actions item that is not a separator, then
// recomputes Logout and Start Download from the same flag.
void frmMainFTP::setBusy(bool busy) {
    m_busy = busy;
    action(QStringLiteral("mnuFileLogin"))->setEnabled(!busy);
    m_mnuOptions->setEnabled(!busy);
    m_mnuActions->setEnabled(!busy);
    for (QAction* item : m_mnuActions->actions())
        if (!item->isSeparator())
            item->setEnabled(!busy);
    enableConnectedCommands();
}

void frmMainFTP::enableConnectedCommands() {
    // What needs the connection cannot run without one, nor while a command runs.
    const bool ready = !m_busy && m_ftp.state() == ftp::State::Connected;
    action(QStringLiteral("mnuFileLogout"))->setEnabled(ready);
    m_cmdStart->setEnabled(ready);
}

void frmMainFTP::ShowFtpError(const QString& description, long number) {
    // An empty description or kSilentError shows nothing. A shown error also closes the session
    // and clears the busy state, so the failed command leaves the window idle.
    if (description.isEmpty() || number == kSilentError)
        return;
    ui::msgBox(description, ui::MsgStyle::Exclamation, kAppTitle);
    m_ftp.close();
    setBusy(false);
}

void frmMainFTP::command(const Then& start, Answer answer) {
    // The answer is stored before start runs, so whatever finish follows start finds it.
    m_answer = std::move(answer);
    start();
}

void frmMainFTP::finish(const Then& then) {
    // A chain of steps goes on through then; commandFinished is emitted only when no step is left.
    if (then)
        then();
    else
        emit commandFinished();
}

void frmMainFTP::CheckOnline() {
    if (m_onlineShown)
        return;
    // The probe asks the proxy when one is set, or else the site. The timeout is the site's
    // seconds clamped to 1 through 10 and given in milliseconds, so Timeout 30 gives 10000 and
    // Timeout 0 gives 1000.
    const bool proxy = !m_site.ProxyHost.isEmpty();
    m_probe->IsOnline(proxy ? m_site.ProxyHost : m_site.Host,
                      proxy ? m_site.ProxyPort : m_site.Port, qBound(1, m_site.Timeout, 10) * 1000);
}

// ---- transfers

void frmMainFTP::Retrieve() {
    m_transfers->retrieve({});
}

void frmMainFTP::ViewItem(QTreeWidgetItem* row) {
    m_transfers->view(row, m_scratchFile);
}

void frmMainFTP::UploadFile(bool unique) {
    m_transfers->upload(unique);
}

// ---- ticks and the Actions menu

int frmMainFTP::GetFileCnt() {
    return m_transfers->countTicked();
}

void frmMainFTP::ticksChanged(bool folderRefused) {
    // A ticked folder leaves only a message on the status line and no estimate.
    if (folderRefused) {
        m_lblLog->setText(QStringLiteral(
            "Status log: unable to download whole directories.  Please only select files."));
        return;
    }
    // Called for its side effect: it counts the ticked bytes into totalBytes, which the estimate
    // below reads, so it must run first.
    GetFileCnt();
    m_lblLog->setText(QStringLiteral("Status log: %1 file selected.  download time = (")
                          .arg(m_lvwListing->selectedFileCount()) +
                      EstimateTimeText(m_transfers->totalBytes(), m_site.AvgSpeedRate) + u')');
}

// Every item starts disabled. A live connection enables the items that need no selection. A
// selected row with a name enables Rename and Delete, and also Retrieve and View when its icon is
// not a folder or a link.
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
    QTreeWidgetItem* row = m_lvwListing->selectedCurrent();
    if (!row)
        return;
    if (!row->text(0).isEmpty()) {
        const QString key = FtpListView::iconKey(row);
        if (key != QLatin1String("FolderClose") && key != QLatin1String("FolderLink") &&
            key != QLatin1String("Link")) {
            action(QStringLiteral("mnuActRetrieve"))->setEnabled(true);
            action(QStringLiteral("mnuActView"))->setEnabled(true);
        }
        action(QStringLiteral("mnuActRename"))->setEnabled(true);
        action(QStringLiteral("mnuActDelete"))->setEnabled(true);
    }
}
