#include "mainwin/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <map>
#include <utility>

#include "browser/frmGridView.h"
#include "compare/frmCompare.h"
#include "core/DDConnections.h"
#include "core/DataDrives.h"
#include "core/DisplayPrefs.h"
#include "core/DocumentShown.h"
#include "core/ErrorBox.h"
#include "core/GridOpenRequest.h"
#include "core/HeadCols.h"
#include "core/LoadedWindows.h"
#include "core/Settings.h"
#include "core/Tarvo2002.h"
#include "core/WindowStatus.h"
#include "finder/frmDataSet02.h"
#include "mainwin/CProgres.h"
#include "mainwin/ChildFocus.h"
#include "mainwin/Launcher.h"
#include "mainwin/WindowArrangement.h"
#include "mainwin/WindowSettings.h"
#include "mainwin/frmPreferences.h"
#include "platform/base/AppError.h"
#include "platform/base/Log.h"
#include "platform/fs/Paths.h"
#include "platform/ui/AfterPaints.h"
#include "platform/ui/CloseKeys.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/WindowAccessible.h"
#include "platform/ui/WindowListMenu.h"
#include "reference/frmFootnote.h"
#include "reference/frmPDFMaps.h"
#include "reports/frmCRVFileInfo.h"
#include "reports/frmQuick.h"

namespace {

// The widget paints nothing new until the guard goes.
auto pausePaints(QWidget& widget) {
    const bool painting = widget.updatesEnabled();
    widget.setUpdatesEnabled(false);
    return qScopeGuard([&widget, painting] { widget.setUpdatesEnabled(painting); });
}

const QColor kBackground(192, 192, 255);
}  // namespace

frmMain::frmMain(QWidget* parent)
    : QMainWindow(parent), m_mdi(new QMdiArea), m_picMain(new Launcher) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Tarvo02"));
    ui::installWindowAccessibility();

    // The launcher fills the frame while it shows; the child windows get the space otherwise.
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QPalette palette = m_picMain->palette();
    palette.setColor(QPalette::Window, kBackground);
    m_picMain->setPalette(palette);
    m_mdi->setBackground(kBackground);
    // Closing a window activates the one the user came from, and Ctrl+Tab walks back from the
    // most recent, as a desktop's MDI frames do; lists shown to the user keep creation order.
    m_mdi->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    m_mdi->hide();
    layout->addWidget(m_picMain);
    layout->addWidget(m_mdi);
    setCentralWidget(central);

    connect(m_picMain, &Launcher::entryChosen, this, &frmMain::cmdMain_Click);
    connect(m_picMain, &Launcher::filesDropped, this, &frmMain::dropFiles);

    m_menus = new MainMenus(*this, m_mru);
    connect(m_mdi, &QMdiArea::subWindowActivated, m_menus, &MainMenus::followActiveChild);
    // Before any window's own activation, which may then change its state.
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* active) {
        QMdiSubWindow* current = m_mdi->currentSubWindow();
        // The frame losing the focus to a dialog and getting it back leaves the same window
        // current: what its command wrote meanwhile ("Done saving") stays.
        if ((!active && current) || (current ? current == m_stateShownFor : m_noStateShown)) {
            return;
        }
        m_stateShownFor = current;
        m_noStateShown = current == nullptr;
        showActiveWindowState(StatusPanels::Both);
    });
    new ChildFocus(*m_mdi);
    ui::announceStacking(*m_mdi);
    buildStatusBar();
    resize(800, 675);

    installShell(this);
    m_reading.install();
}

frmMain::~frmMain() {
    // The menus go with the frame: no child's activation reaches them on the way.
    m_mdi->disconnect(m_menus);
    // Child windows go while the frame is whole, and without the launcher rule: those still
    // open and those closed but not yet deleted, which the area no longer lists and which
    // would otherwise reach the frame's slots from its base class destructor.
    const QList<QMdiSubWindow*> children =
        m_mdi->viewport()->findChildren<QMdiSubWindow*>(Qt::FindDirectChildrenOnly);
    for (QMdiSubWindow* sub : children) {
        sub->disconnect(this);
    }
    qDeleteAll(children);
    if (shell() == this) {
        installShell(nullptr);
    }
}

void frmMain::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("sbStatusBar"));
    m_pnlStatus = new QLabel(kIdleStatus);
    m_pnlStatus->setObjectName(QStringLiteral("pnlStatus"));
    m_pnlProgress = new QLabel;
    m_pnlProgress->setObjectName(QStringLiteral("pnlProgress"));
    m_pnlProgress->setFixedWidth(160);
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
    StartApplication();
    // What the first paint does not need waits until the status has been painted. An error
    // box there sets the idle status; the start's own status line stays, as when it came first.
    ui::runAfterFirstPaint(m_pnlStatus, [this] {
        const QString status = statusText();
        FinishStartUp();
        showStatusText(status);
    });
    LoadWindowSettings(*this);
    LoadMRUMenu();
    ReportSettingsProblem();
    lookups().gHeadCols = {};
    showStatusText(kIdleStatus + QLatin1Char(' ') + folders().gDriveLetter + folders().gRootSuffix);
    ui::restorePointer();
    return true;
}

void frmMain::showStatusText(const QString& text) {
    m_pnlStatus->setText(text);
    m_statusPace.repaint(*m_pnlStatus);
}

QString frmMain::statusText() const {
    return m_pnlStatus->text();
}

void frmMain::showWindowState(const QWidget* window, StatusPanels panels) {
    if (!window) {
        showActiveWindowState(StatusPanels::Both);
        return;
    }
    const QMdiSubWindow* current = m_mdi->currentSubWindow();
    if (current && current->widget() == window) {
        showActiveWindowState(panels);
    }
}

void frmMain::showActiveWindowState(StatusPanels panels) {
    const QMdiSubWindow* current = m_mdi->currentSubWindow();
    const auto* state = current ? dynamic_cast<const WindowStatus*>(current->widget()) : nullptr;
    if (panels != StatusPanels::Records) {
        const QString text = state ? state->statusLineText() : QString();
        showStatusText(text.isEmpty() ? kIdleStatus : text);
    }
    if (panels != StatusPanels::StatusLine) {
        m_pnlRecs->setText(state ? state->recordsText() : QString());
        // The bar lays out again only after paints already asked for: a longer count (after
        // "1 of ...") would be painted cut off first.
        if (m_pnlRecs->width() < m_pnlRecs->sizeHint().width()) {
            QCoreApplication::sendPostedEvents(statusBar(), QEvent::LayoutRequest);
        }
    }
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

void frmMain::LoadMRUMenu() {
    for (int i = 0; i < kMRUCount; ++i) {
        const QString path = recentFile(i);
        if (!path.isEmpty()) {
            setMRUEntryVisible(0, true);
            setMRUCaption(i, path);
            setMRUEntryVisible(i, true);
        }
    }
}

void frmMain::setLauncherPicture(ui::PicturePart picture, const QString& hostFile) {
    m_picMain->setPicturePart(std::move(picture), hostFile);
}

QSize frmMain::launcherArea() const {
    return size().expandedTo(storedPlacement(*this).size());
}

void frmMain::bringToFront() {
    if (isMinimized()) {
        showNormal();
    }
    raise();
    activateWindow();
    emit broughtToFront();
}

bool frmMain::TerminateProgram() {
    if (m_terminating) {
        return false;  // under way already
    }
    m_terminating = true;
    const auto guard = qScopeGuard([this] { m_terminating = false; });
    // Last loaded first; each window's own closing logic runs. A window's close may delete
    // another of the list (a window it owns), so each is held by a guarded pointer.
    std::vector<QPointer<QWidget>> windows;
    for (QWidget* window : LoadedWindows()) {
        if (window != this) {
            windows.emplace_back(window);
        }
    }
    bool waiting = false;
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        QWidget* window = *it;
        if (!window) {
            continue;
        }
        auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
        // A frame asks the window inside first.
        if (!(frame ? frame->close() : window->close())) {
            // Busy with a long command (a save, a jump, a report): it stops it, tells what the
            // stop left, and closes once the command has returned. The program ends after it,
            // so a file is never left cut short without a word.
            waiting = true;
            connect(window, &QObject::destroyed, this, &frmMain::closeWhenFree,
                    Qt::UniqueConnection);
        }
    }
    if (waiting) {
        if (!m_closeWaiting) {
            logLine(QStringLiteral("the program closes once its running commands have stopped."));
        }
        m_closeWaiting = true;
        return false;
    }
    m_closeWaiting = false;
    // A minimised window keeps the placement saved last time.
    if (!isMinimized()) {
        SaveWindowSettings(*this);
    }
    CloseDDConnections();
    QCoreApplication::processEvents();
    // Nothing more when this runs from the window's close.
    m_closingSelf = true;
    close();
    m_closingSelf = false;
    return true;
}

void frmMain::closeWhenFree() {
    if (m_closeWaiting) {
        // After the window's deletion has run its course.
        QTimer::singleShot(0, this, [this] { close(); });
    }
}

void frmMain::closeEvent(QCloseEvent* event) {
    if (!m_closingSelf && !TerminateProgram()) {
        event->ignore();
        return;
    }
    event->accept();
}

void frmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (!isMinimized()) {
        m_picMain->arrange(size());
    }
}

bool frmMain::launcherVisible() const {
    return !m_picMain->isHidden();
}

void frmMain::setLauncherVisible(bool visible) {
    // The panel covers the child windows' area while it shows.
    m_picMain->setVisible(visible);
    m_mdi->setVisible(!visible);
}

void frmMain::cmdMain_Click(int index) {
    switch (index) {
        case 0:
            // A top-level window of its own: the launcher stays.
            frmQuick::showWindow();
            break;
        case 1:
            setLauncherVisible(false);
            frmDataSet02::showFinder();
            break;
        case 2:
            setLauncherVisible(false);
            frmPDFMaps::showWindow();
            break;
        default:
            break;
    }
}

// A new child window, not shown yet, that goes when closed; with `launcherRule`, the launcher
// comes back when it closes as the last one.
QMdiSubWindow* frmMain::adoptChildWindow(QWidget* window, bool launcherRule) {
    QMdiSubWindow* sub = addChildWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    if (launcherRule) {
        connect(sub, &QObject::destroyed, this, &frmMain::childClosed);
    }
    return sub;
}

QMdiSubWindow* frmMain::showChildWindowBehind(QWidget* window) {
    QMdiSubWindow* front = m_mdi->currentSubWindow();
    if (!front) {
        return showChildWindow(window, true);
    }
    // Shown, a window becomes the active one: the window in front is made active again at
    // once, unseen (the area paints neither) and without a word to the menus or the status
    // line, and the control that had the keys gets them back from the activations on the way.
    const auto paintAgain = pausePaints(*m_mdi->viewport());
    QPointer<QWidget> keys = QApplication::focusWidget();
    QMdiSubWindow* sub = adoptChildWindow(window, true);
    {
        const QSignalBlocker quiet(m_mdi);
        // Shown as it is left behind a maximised window, which stays as it is.
        const bool maximising = !m_mdi->testOption(QMdiArea::DontMaximizeSubWindowOnActivation);
        m_mdi->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
        sub->show();
        m_mdi->setActiveSubWindow(front);
        m_mdi->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, !maximising);
    }
    if (keys && front->isAncestorOf(keys)) {
        keys->setFocus(Qt::OtherFocusReason);
    }
    return sub;
}

QMdiSubWindow* frmMain::showChildWindow(QWidget* window, bool launcherRule) {
    // A window already open comes to the front.
    if (auto* open = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
        open->show();
        m_mdi->setActiveSubWindow(open);
        return open;
    }
    QMdiSubWindow* sub = adoptChildWindow(window, launcherRule);
    sub->showMaximized();
    // A window opened has the keys, even where the window it covers dropped them on the way.
    if (!sub->isAncestorOf(QApplication::focusWidget())) {
        for (QWidget* next = sub->nextInFocusChain(); next != sub;
             next = next->nextInFocusChain()) {
            if ((next->focusPolicy() & Qt::TabFocus) && next->isVisible() && next->isEnabled() &&
                sub->isAncestorOf(next)) {
                next->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
    }
    ui::joinShownWidgetsToComingPaint();
    return sub;
}

void frmMain::childClosed(QObject* subWindow) {
    // Only child windows count, so a hidden dialog that stays loaded does not keep the
    // launcher away.
    for (QMdiSubWindow* sub : m_mdi->subWindowList()) {
        if (sub != subWindow) {
            return;
        }
    }
    if (!m_terminating && !m_closeWaiting) {
        setLauncherVisible(true);
        // The keys were in the window that went; the launcher's first command takes them.
        m_picMain->takeKeys();
    }
}

void frmMain::Arrange(ArrangeCode how) {
    ArrangeChildWindows(*m_mdi, how);
}

void frmMain::mnuFileOpen_Click() {
    ui::FileDialogRequest request;
    request.initialFolder = folders().gDataDir;
    request.filter = QStringLiteral("Access Files (*.MDB)|*.MDB");
    const ui::FileDialogResult chosen = ui::showOpen(request);
    if (!chosen.fileName.isEmpty()) {
        openTableWindow(chosen.fileName);
    }
}

void frmMain::openTableWindow(const QString& file) {
    // The finder opens behind the table. The table takes the criteria as the finder's load
    // puts them; the finder's window is made once the table has been painted, so the user
    // waits for the table alone.
    const bool makeFinder = frmDataSet02::instance() == nullptr && !m_finderComing;
    if (makeFinder) {
        frmDataSet02::loadCriteria();
    }
    const QMdiSubWindow* before = m_mdi->currentSubWindow();
    {
        // The child windows' area paints nothing new until the table window is in front or its
        // open has failed: the load's progress would otherwise paint the empty area first.
        const auto paintAgain = pausePaints(*m_mdi->viewport());
        setLauncherVisible(false);
        if (m_tableWindowOpener) {
            m_tableWindowOpener(file);
        } else {
            ShowGridView(GridRequestFor(file));
        }
    }
    if (!makeFinder) {
        return;
    }
    QMdiSubWindow* table = m_mdi->currentSubWindow();
    if (table && table != before) {
        m_finderComing = true;
        ui::runAfterPaints(this, [this] {
            m_finderComing = false;
            frmDataSet02::loadBehind();
        });
    } else {
        frmDataSet02::showFinder();  // the open failed: the finder in front
    }
}

void frmMain::resetFinder() {
    frmDataSet02::load().sscmdReset_Click();
}

void frmMain::runMenuItem(const QString& name) {
    if (QAction* item = m_menus->item(name)) {
        item->trigger();
    }
}

void frmMain::runCommand(FrameCommand command) {
    // The frame's menu item of each command the child windows forward.
    static const std::map<FrameCommand, const char*> items{
        {FrameCommand::FileOpen, "mnuFileOpen"},
        {FrameCommand::AboutVelmar, "mnuIAboutVelmar"},
        {FrameCommand::DataAvailability, "mnuIDataAvail"},
        {FrameCommand::Contacts, "mnuIContacts"},
        {FrameCommand::MaterialsContents, "mnuIMContents"},
        {FrameCommand::GeographyReference, "mnuIMGeoRef"},
        {FrameCommand::NaicsCodes, "mnuIMNAICSCodes"},
        {FrameCommand::Terms, "mnuIMTerms"},
        {FrameCommand::Cascade, "mnuWindowCascade"},
        {FrameCommand::TileHorizontal, "mnuWindowTileHorizontal"},
        {FrameCommand::TileVertical, "mnuWindowTileVertical"},
        {FrameCommand::ArrangeIcons, "mnuWindowArrangeIcons"},
        {FrameCommand::HelpContents, "mnuHelpTarvo02"},
        {FrameCommand::Faq, "mnuIFAQ"},
        {FrameCommand::Metadata, "mnuHMetadata"},
        {FrameCommand::HomePage, "mnuCTarvoHome"},
        {FrameCommand::SoftwareUpdate, "mnuCSoftware"},
        {FrameCommand::DataFiles, "mnuCData"},
        {FrameCommand::WhatsThis, "mnuHWhat"},
        {FrameCommand::About, "mnuHelpAbout"},
    };
    runMenuItem(QLatin1String(items.at(command)));
}

std::vector<QWidget*> frmMain::childWindows() const {
    std::vector<QWidget*> windows;
    for (QMdiSubWindow* sub : m_mdi->subWindowList(QMdiArea::CreationOrder)) {
        if (sub->widget() != nullptr) {
            windows.push_back(sub->widget());
        }
    }
    return windows;
}

QMdiSubWindow* frmMain::addChildWindow(QWidget* window) {
    QMdiSubWindow* sub = m_mdi->addSubWindow(window);
    ui::setCloseKeys(*sub);
    return sub;
}

QMdiSubWindow* frmMain::activeChildWindow(bool lastActive) const {
    return lastActive ? m_mdi->currentSubWindow() : m_mdi->activeSubWindow();
}

void frmMain::activateChildWindow(QMdiSubWindow* sub) {
    m_mdi->setActiveSubWindow(sub);
}

void frmMain::whenActivated(QMdiSubWindow* sub, QObject* context, std::function<void()> then) {
    connect(m_mdi, &QMdiArea::subWindowActivated, context,
            [sub, then = std::move(then)](QMdiSubWindow* active) {
                if (active == sub) {
                    then();
                }
            });
}

void frmMain::fillWindowList(QMenu& menu, QAction& start) const {
    ui::fillWindowList(menu, start, *m_mdi);
}

bool frmMain::runPreferences(bool formatEnabled) {
    displayPrefs().Cancelled = true;
    frmPreferences dialog(this);
    dialog.chkFormat()->setEnabled(formatEnabled);
    ui::runModal(dialog);
    return !displayPrefs().Cancelled;
}

void frmMain::showCompareWindow(const CompareRequest& request) {
    ShowCompare(request);
}

void frmMain::showGridWindow(const GridOpenRequest& request) {
    ShowGridView(request);
}

void frmMain::showDocumentWindow(bool display) {
    if (display) {
        frmFootnote::setDispFile(documentShown().DispFile);
    }
    frmFootnote::showWindow();
}

void frmMain::closeDocumentWindow() {
    frmFootnote::unload();
}

void frmMain::showFileInfoReport(const QString& reportName) {
    frmCRVFileInfo::showReport(reportName);
}

void frmMain::mnuFileMRU_Click(int index) {
    const QString file = mruCaption(index);
    if (!file.isEmpty()) {
        openTableWindow(file);
    }
}

void frmMain::dropFiles(const QStringList& hostPaths) {
    for (const QString& host : hostPaths) {
        // The program keeps Windows-style paths; a file outside every drive keeps its own.
        const QString path = fs::windowsPath(host);
        const QString file = path.isEmpty() ? host : path;
        if (!file.isEmpty()) {
            openTableWindow(file);
        }
    }
    if (hostPaths.size() > 1) {
        Arrange(ArrangeCode::Cascade);
    }
}

void frmMain::setProgress(int value) {
    if (!m_progressBar) {
        m_progressBar = std::make_unique<CProgres>();
        m_progressBar->setClient(m_picMain->picProgress());
        m_progressBar->setHost(statusBar());
        m_progressBar->setPanelKey(QStringLiteral("pnlProgress"));
        m_progressBar->ResizeEx();
    }
    if (value < 0 || value > 100) {
        return;
    }
    m_pnlProgress->setVisible(value != 0);
    m_progress = value;
    m_progressBar->setValue(value);
}

QLabel* frmMain::panel(const QString& key) const {
    return statusBar()->findChild<QLabel*>(key);
}
