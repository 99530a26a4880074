/*
 * Runs the reference maps window, kept as a single window through theWindow and built once with
 * its geography tree, toolbar and two splitters. Clicking or picking an area goes through
 * ssDispGeo_NodeClick to ChangeMap. ChangeMap loads the area's PDF when the file is there and
 * sends the description pane to the record's HTML page, or to Blank.htm without the help database.
 * m_mapPath is updated on each change and fed to the status line. Each activation reruns
 * Form_Activate, which resizes the panes and shows the root's first child again.
 */
#include "reference/frmPDFMaps.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>

#include "core/AppContext.h"
#include "core/DocPath.h"
#include "core/ErrorBox.h"
#include "core/HashMod.h"
#include "core/Shell.h"
#include "pageview/PageView.h"
#include "platform/base/AppError.h"
#include "platform/fs/Paths.h"
#include "platform/ui/tree/OnDemandTree.h"
#include "reference/PdfViewer.h"
#include "trees/GeoPickTree.h"
#include "trees/LoadFailures.h"

namespace {

// A map's base name from the geography table may name no other folder.
bool isPlainMapName(const QString& name) {
    // An empty map id is rejected too, so a record without one never builds a path of just the
    // folder and ".pdf".
    return !name.isEmpty() && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1String(".."));
}

}  // namespace

void frmPDFMaps::showWindow() {
    // created is taken before the window exists, so only the first call wires activation and shows
    // the first area; later calls only bring the window up.
    const bool created = !theWindow<frmPDFMaps>();
    if (created) {
        theWindow<frmPDFMaps>() = new frmPDFMaps;
        theWindow<frmPDFMaps>()->Form_Load();
    }
    frmPDFMaps* window = theWindow<frmPDFMaps>();
    if (Shell* main = shell()) {
        QMdiSubWindow* sub = main->showChildWindow(window, true);
        if (created) {
            // Each return to the window shows the first area again.
            main->whenActivated(sub, window, [window] { window->Form_Activate(); });
            // When the new child is already the active one, the first area is shown here directly
            // instead of waiting for a later activation.
            if (main->activeChildWindow() == sub) {
                window->Form_Activate();
            }
        }
    } else {
        // Without a main window the widget is shown by itself, and Form_Activate runs only once,
        // at creation.
        window->show();
        window->raise();
        if (created) {
            window->Form_Activate();
        }
    }
}

frmPDFMaps* frmPDFMaps::instance() {
    return theWindow<frmPDFMaps>();
}

frmPDFMaps::frmPDFMaps()
    : m_tbPDFMaps(new QToolBar),
      m_sssPDFMap(new QSplitter(Qt::Horizontal)),
      m_ssDispGeo(new ui::OnDemandTree),
      m_sssFileDesc(new QSplitter(Qt::Vertical)),
      m_wbPDFMaps(new PdfPane),
      m_wbFileDesc(new PageView) {
    setObjectName(QStringLiteral("frmPDFMaps"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Reference Maps"));
    m_tbPDFMaps->setObjectName(QStringLiteral("tbPDFMaps"));
    // Every command works on the description; the map has none of its own here.
    m_wbFileDesc->addCommandButtons(
        *m_tbPDFMaps, {{"Save", "Save"}, {"Print", "Print"}, {"preview", "Print Preview"}});
    m_sssPDFMap->setObjectName(QStringLiteral("sssPDFMap"));
    m_ssDispGeo->setObjectName(QStringLiteral("ssDispGeo"));
    m_sssFileDesc->setObjectName(QStringLiteral("sssFileDesc"));
    m_wbPDFMaps->setObjectName(QStringLiteral("wbPDFMaps"));
    m_wbFileDesc->setObjectName(QStringLiteral("wbFileDesc"));
    m_ssDispGeo->setAccessibleName(QStringLiteral("Geographic areas"));
    m_wbFileDesc->setAccessibleName(QStringLiteral("Map description"));
    m_sssFileDesc->addWidget(m_wbPDFMaps);
    m_sssFileDesc->addWidget(m_wbFileDesc);
    m_sssPDFMap->addWidget(m_ssDispGeo);
    m_sssPDFMap->addWidget(m_sssFileDesc);
    // The right side (map over description) takes any extra width; the tree's nodes are loaded
    // later, in Form_Load.
    m_sssPDFMap->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tbPDFMaps);
    layout->addWidget(m_sssPDFMap, 1);

    m_ssDispGeo->setLoader(GeoPickLoader(false));
    ReportLoadFailures(*m_ssDispGeo);
    // An area reached with the keyboard shows its map as a clicked one does.
    connect(m_ssDispGeo, &ui::OnDemandTree::nodePicked, this, &frmPDFMaps::ssDispGeo_NodeClick);
}

// Gives the map 85% of the height and the description the rest, from a floor of 100; e.g. height
// 400 gives 340 and 60, a not-yet-laid-out height of 0 gives 85 and 15.
void frmPDFMaps::fitPanes() {
    const int height = std::max(m_sssPDFMap->height(), 100);
    const int map = static_cast<int>(std::lround(height * 0.85));
    m_sssFileDesc->setSizes({map, std::max(height - map, 1)});
}

void frmPDFMaps::Form_Load() {
    const int total = shell() ? shell()->frame()->width() : std::max(width(), 800);
    // The tree takes a quarter of the width, e.g. 1200 gives 300 and 900.
    const int treeWidth = static_cast<int>(std::lround(total * 0.25));
    m_sssPDFMap->setSizes({treeWidth, std::max(total - treeWidth, 1)});
    fitPanes();
    try {
        m_ssDispGeo->reloadTopLevel();
        if (ui::TreeNode* root = m_ssDispGeo->firstNode()) {
            root->setExpanded(true);
        }
    } catch (...) {
        // A tree that fails to load is reported and the window still opens.
        ShowError();
    }
    // ChangeMap takes a modifiable reference, so a named empty id is passed to show the blank
    // state before any area is picked.
    QString none;
    ChangeMap(none, false);
    // Reset after ChangeMap so the status line starts on the maps folder rather than the path
    // tried for the empty id.
    m_mapPath = folders().gMapsDir;
    ShowWindowState(*this, StatusPanels::StatusLine);
}

void frmPDFMaps::Form_Activate() {
    fitPanes();
    ui::TreeNode* root = m_ssDispGeo->firstNode();
    if (root == nullptr) {
        return;
    }
    try {
        root->setExpanded(true);
    } catch (...) {
        ShowError();
        return;
    }
    if (root->childCount() == 0) {
        return;
    }
    ui::TreeNode* first = root->child(0);
    // A failure to expand the first child is reported, but the child is still selected and shown.
    try {
        first->setExpanded(true);
    } catch (...) {
        ShowError();
    }
    m_ssDispGeo->setSelectedNode(first);
    ssDispGeo_NodeClick(first);
}

void frmPDFMaps::ChangeMap(QString& geoId, bool stripLast) {
    // Cleared first so a missing map never leaves the previous area's map showing.
    m_wbPDFMaps->clear();
    if (stripLast) {
        // geoId is a reference, so the caller's string loses its last character too.
        geoId.chop(1);
    }
    const GeoRecClass record = GeoRecords().Item(geoId).value_or(GeoRecClass{});
    const QString mapPath = folders().gMapsDir + record.ID_MapDef + QStringLiteral(".pdf");
    // Recorded before loading, so the status line names the map looked for even when nothing
    // loads.
    m_mapPath = mapPath;
    ShowWindowState(*this, StatusPanels::StatusLine);
    // A missing or unreachable map leaves the pane blank; the description still shows.
    try {
        if (isPlainMapName(record.ID_MapDef) && fs::fileExists(mapPath)) {
            m_wbPDFMaps->load(fs::hostPath(mapPath));
        }
    } catch (const AppError&) {
    }
    if (!ddConnections().gConnHelpFile) {
        // The help database failed to open and was reported then.
        m_wbFileDesc->navigate(folders().gAuxilDir + QStringLiteral("Blank.htm"));
        return;
    }
    try {
        m_wbFileDesc->navigate(GetDocPath(
            HtmlFileQuery(record.ID_TextDef), ddConnections().gConnHelpFile, folders().gHtmlDir,
            QStringLiteral("Can't file the file: ") + record.ID_TextDef));
    } catch (...) {
        ShowError();
    }
}

// Clicks and keyboard picks both arrive here; the node is selected after the panes change, so a
// call from code also moves the tree's selection.
void frmPDFMaps::ssDispGeo_NodeClick(ui::TreeNode* node) {
    if (node == nullptr) {
        return;
    }
    QString code = node->code();
    ChangeMap(code, false);
    m_ssDispGeo->setSelectedNode(node);
}

void frmPDFMaps::closeEvent(QCloseEvent* event) {
    m_wbPDFMaps->clear();
    QWidget::closeEvent(event);
    // The pointer is dropped only if it still names this window; WA_DeleteOnClose deletes the
    // widget afterwards.
    if (theWindow<frmPDFMaps>() == this) {
        theWindow<frmPDFMaps>() = nullptr;
    }
}
