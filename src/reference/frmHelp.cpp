/*
 * A help window whose page pane stands either alone or beside a tree of help pages. setRootDir
 * makes the window on first use and runs Form_Load to check the folder. ChangeRootNode then picks
 * the mode: a folder ending in PROGRAM shows tarvo02.htm alone, and any other folder gets a tree
 * from HelpTreeLoader with its first node opened. Clicking or picking a node navigates to the path
 * held in its key. A missing folder cancels the window, which then closes itself on the next pass
 * of the event loop.
 */
#include "reference/frmHelp.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>

#include "core/ErrorBox.h"
#include "core/Settings.h"
#include "core/Shell.h"
#include "core/Tarvo2002.h"
#include "core/WindowState.h"
#include "pageview/PageView.h"
#include "platform/base/AppError.h"
#include "platform/fs/Paths.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/tree/OnDemandTree.h"
#include "trees/HelpTree.h"
#include "trees/LoadFailures.h"

namespace {

QString blankPage() {
    return folders().gAuxilDir + QStringLiteral("Blank.htm");
}

bool isProgramFolder(const QString& folder) {
    // Compares the last seven characters, ignoring case. Both "C:\Tarvo\Program" and "xprogram"
    // match, so only the end of the name counts, not a whole folder name.
    return folder.right(7).toUpper() == QLatin1String("PROGRAM");
}

}  // namespace

void frmHelp::setRootDir(const QString& folder) {
    // Only a newly made window runs Form_Load and is shown. An open window takes the new folder
    // without the existence check.
    const bool created = !theWindow<frmHelp>();
    if (created) {
        theWindow<frmHelp>() = new frmHelp;
    }
    frmHelp* window = theWindow<frmHelp>();
    window->m_rootDir = folder;
    if (created) {
        window->Form_Load();
    }
    if (!window->m_cancelled) {
        window->ChangeRootNode();
    }
    if (created) {
        showWindow();
    }
    // Form_Load sets m_cancelled only for a new window, so an open one keeps the value from when
    // it was made. Using window as the timer's context drops the call if the window is deleted
    // first.
    if (window->m_cancelled) {
        // A window made for a missing folder goes as soon as it would become active.
        QTimer::singleShot(0, window, [window] { window->closeWindow(); });
    }
}

QString frmHelp::RootDir() {
    // Empty when no window is open, not the last folder used.
    return theWindow<frmHelp>() ? theWindow<frmHelp>()->m_rootDir : QString();
}

void frmHelp::showWindow() {
    if (!theWindow<frmHelp>()) {
        return;
    }
    if (Shell* main = shell()) {
        // With a main window, help shows as its child; without one it is a free top-level window.
        main->showChildWindow(theWindow<frmHelp>(), true);
    } else {
        theWindow<frmHelp>()->show();
        theWindow<frmHelp>()->raise();
    }
}

frmHelp* frmHelp::instance() {
    return theWindow<frmHelp>();
}

frmHelp::frmHelp()
    : m_tbHelp(new QToolBar),
      m_sssHelp(new QSplitter(Qt::Horizontal)),
      m_ssHelp(new ui::OnDemandTree),
      m_wbHelp(new PageView) {
    setObjectName(QStringLiteral("frmHelp"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Tarvo02 Help"));
    m_tbHelp->setObjectName(QStringLiteral("tbHelp"));
    m_wbHelp->addCommandButtons(
        *m_tbHelp, {{"Save", "Save"}, {"Print", "Print"}, {"PrintPreview", "Print Preview"}});
    m_sssHelp->setObjectName(QStringLiteral("sssHelp"));
    m_ssHelp->setObjectName(QStringLiteral("ssHelp"));
    m_wbHelp->setObjectName(QStringLiteral("wbHelp"));
    m_ssHelp->setAccessibleName(QStringLiteral("Reference pages"));
    m_wbHelp->setAccessibleName(QStringLiteral("Page"));
    m_sssHelp->addWidget(m_ssHelp);
    m_sssHelp->addWidget(m_wbHelp);
    // Both panes keep their share when the window is resized (tiled), so a narrow window does
    // not squeeze the page beside a tree of fixed width.
    m_sssHelp->setStretchFactor(0, 1);
    m_sssHelp->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tbHelp);
    layout->addWidget(m_sssHelp, 1);

    // A page reached with the keyboard shows as a clicked one does.
    connect(m_ssHelp, &ui::OnDemandTree::nodePicked, this, &frmHelp::ssHelp_NodeClick);
    ReportLoadFailures(*m_ssHelp);
}

void frmHelp::Form_Load() {
    m_cancelled = false;
    if (Shell* main = shell()) {
        main->setLauncherVisible(false);
    }
    bool exists = false;
    try {
        // A path the file layer cannot resolve counts as missing, the same as a folder that does
        // not exist.
        exists = fs::folderExists(m_rootDir);
    } catch (const AppError&) {
    }
    if (!exists) {
        ui::msgBox(QStringLiteral("Directory: ") + m_rootDir +
                       QStringLiteral(" is not found.\nNo help available"),
                   ui::MsgStyle::OKOnly, kAppTitle);
        // A cancelled window skips ChangeRootNode, so its panes stay empty until it closes.
        m_cancelled = true;
    }
}

void frmHelp::SetupDispPanes(bool folderMode) {
    // The tree stays hidden while the panes and their contents change. Only folder mode shows it
    // again, at the end of ChangeRootNode.
    m_ssHelp->hide();
    // Page-only mode removes the splitter handle and gives the tree no width, so it cannot be
    // dragged out.
    m_sssHelp->setHandleWidth(folderMode ? 5 : 0);
    if (folderMode) {
        // The tree takes 35% of the main window's width: 1000 px gives 350 and 650. Without a main
        // window, the base is this window's width, at least 600. The max with 1 keeps the page
        // pane from getting zero width.
        const int total = shell() ? shell()->frame()->width() : std::max(width(), 600);
        const int treeWidth = static_cast<int>(std::lround(total * 0.35));
        m_sssHelp->setSizes({treeWidth, std::max(total - treeWidth, 1)});
    } else {
        m_sssHelp->setSizes({0, 1});
    }
}

void frmHelp::ChangeRootNode() {
    const bool folderMode = !isProgramFolder(m_rootDir);
    SetupDispPanes(folderMode);
    if (!folderMode) {
        m_wbHelp->navigate(HelpFolderPath(m_rootDir, QStringLiteral("tarvo02.htm")));
        return;
    }
    // The loader is replaced before the old nodes are removed and the top level reloaded, so the
    // new nodes come from the new folder.
    m_ssHelp->setLoader(HelpTreeLoader(m_rootDir));
    m_ssHelp->removeAll();
    try {
        m_ssHelp->reloadTopLevel();
        if (ui::TreeNode* root = m_ssHelp->firstNode()) {
            // Expanding loads the first node's children at once, before it is selected.
            root->setExpanded(true);
            m_ssHelp->setSelectedNode(root);
        }
    } catch (...) {
        ShowError();
    }
    m_wbHelp->navigate(blankPage());
    m_ssHelp->show();
}

void frmHelp::ssHelp_NodeClick(ui::TreeNode* node) {
    if (node == nullptr) {
        return;
    }
    try {
        // Top-level nodes and nodes without a key show the blank page. Any other key is taken as
        // the page's path.
        m_wbHelp->navigate(node->parent() != nullptr && !node->key().isEmpty() ? node->key()
                                                                               : blankPage());
    } catch (...) {
        ShowError();
    }
}

void frmHelp::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // The next menu item makes a new window, even before this one is gone.
    if (theWindow<frmHelp>() == this) {
        theWindow<frmHelp>() = nullptr;
    }
}

void frmHelp::closeWindow() {
    // Inside the main window the help sits in an MDI sub-window, which must close for its frame to
    // go too. Otherwise the widget closes itself.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        sub->close();
    } else {
        close();
    }
}
