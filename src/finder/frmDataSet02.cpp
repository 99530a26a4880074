/*
 * The finder window. Its constructor stacks the criteria pane above a lower splitter: the search
 * tree on the left, and on the right a column of file list, description and buttons. It wires each
 * pane's signals so the work runs inside FinderEvent. One instance is kept in
 * theWindow<frmDataSet02>(): make sets it, and the destructor clears it and marks the shared
 * FinderCriteria as not loaded. A finder is either filled at once (Form_Load, then shown and
 * activated) or, when loaded behind, left unfilled through m_unfilled until fillSearch runs. A
 * change of criteria reloads the tree's top level and picks a default node, and the selected node
 * goes on to the file list and the description.
 */
#include "finder/frmDataSet02.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>

#include "core/ErrorBox.h"
#include "core/GridOpenRequest.h"
#include "core/Shell.h"
#include "core/WindowState.h"
#include "finder/ChooserEvents.h"
#include "finder/CriteriaPane.h"
#include "finder/DescriptionPane.h"
#include "finder/FileListPane.h"
#include "finder/FinderLook.h"
#include "finder/frmFldItems.h"
#include "finder/frmGeographySearch.h"
#include "finder/frmIndProd.h"
#include "platform/ui/AfterPaints.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/Twips.h"
#include "platform/ui/tree/OnDemandTree.h"
#include "trees/SearchTree.h"

frmDataSet02* frmDataSet02::instance() {
    return theWindow<frmDataSet02>();
}

// An existing finder is never made again. Calling fillSearch here means a finder loaded behind is
// filled now, before the caller uses it. Without a finder, make(false) loads it at once.
frmDataSet02& frmDataSet02::load() {
    if (theWindow<frmDataSet02>()) {
        theWindow<frmDataSet02>()->fillSearch();
        return *theWindow<frmDataSet02>();
    }
    return make(false);
}

// Sets up the shared criteria with no window at all, so a window opened in front can read them
// before the finder behind it exists.
void frmDataSet02::loadCriteria() {
    finderCriteria().finderLoaded = true;
    finderCriteria().reset();
}

frmDataSet02& frmDataSet02::loadBehind() {
    if (theWindow<frmDataSet02>()) {
        return *theWindow<frmDataSet02>();
    }
    frmDataSet02& window = make(true);
    // The after-paints callback and the first activation may both call fillSearch; m_unfilled lets
    // only the first of them load.
    ui::runAfterPaints(&window, [&window] { window.fillSearch(); });
    return window;
}

// The flag is cleared before Form_Load, so any later call, from activation or the after-paints
// callback, does nothing.
void frmDataSet02::fillSearch() {
    if (m_unfilled) {
        m_unfilled = false;
        Form_Load();
    }
}

frmDataSet02& frmDataSet02::make(bool unfilled) {
    auto* window = new frmDataSet02;
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The window is registered as the instance before any load or show, so instance() and load()
    // already find it while it is being filled.
    theWindow<frmDataSet02>() = window;
    Shell* main = shell();
    if (unfilled) {
        window->m_unfilled = true;  // the criteria were put in place before the window in front
        // Without a main window, or when the shell gives no sub-window, no activation hook is set,
        // and the finder stays unfilled until someone calls fillSearch.
        if (QMdiSubWindow* sub = main ? main->showChildWindowBehind(window) : nullptr) {
            window->whenActivated(*sub);
        }
        return *window;
    }
    // Loading runs before the window is shown, so it appears with its tree and file list already
    // filled.
    window->Form_Load();
    if (QMdiSubWindow* sub = main ? main->showChildWindow(window, true) : nullptr) {
        window->whenActivated(*sub);
        window->Form_Activate();
    }
    return *window;
}

void frmDataSet02::whenActivated(QMdiSubWindow& sub) {
    // The hook runs on every activation. For a finder loaded behind, the first activation fills
    // it; later activations reach only Form_Activate.
    shell()->whenActivated(&sub, this, [this] {
        fillSearch();
        Form_Activate();
    });
}

frmDataSet02& frmDataSet02::showFinder() {
    frmDataSet02& finder = load();
    Shell* main = shell();
    // When there is no main window, or showChildWindow returns no sub-window, the finder is shown
    // as a top-level window instead.
    if (!main || !main->showChildWindow(&finder, true)) {
        finder.show();
    }
    return finder;
}

frmDataSet02::frmDataSet02(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmDataSet02"));
    setWindowTitle(
        QStringLiteral("Search by Geographic Area, Industry, Product Line, or Data Item"));
    // The default opener goes through the shell, so with no shell View Data opens nothing;
    // setGridOpener replaces it.
    m_gridOpener = [](const QString& file, const QString& caption) {
        if (Shell* main = shell()) {
            main->showGridWindow(GridRequestFor(file, caption));
        }
    };

    // Made in tab order: the keys go from the criteria to the tree, the list, the
    // description and the buttons.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_sssDataSet = new QSplitter(Qt::Vertical, this);
    m_sssDataSet->setObjectName(QStringLiteral("sssDataSet"));
    m_sssDataSet->setChildrenCollapsible(false);
    layout->addWidget(m_sssDataSet);

    m_criteria = new CriteriaPane;
    m_criteria->setChoosers({[] { return frmGeographySearch::Choose(); },
                             [] { return frmIndProd::Choose(); },
                             [](const QString& opType) { return frmFldItems::Choose(opType); }});
    m_sssDataSet->addWidget(m_criteria);

    auto* lowerSplitter = new QSplitter(Qt::Horizontal);
    m_ssSearchTree = new ui::OnDemandTree;
    m_ssSearchTree->setObjectName(QStringLiteral("ssSearchTree"));
    m_ssSearchTree->setAccessibleName(QStringLiteral("Programs and sectors"));
    m_ssSearchTree->setLoader(SearchTreeLoader(finderCriteria()));
    lowerSplitter->addWidget(m_ssSearchTree);
    m_rightSplitter = new QSplitter(Qt::Vertical);
    m_fileList = new FileListPane;
    m_rightSplitter->addWidget(m_fileList);
    m_description = new DescriptionPane;
    m_rightSplitter->addWidget(m_description);
    m_rightSplitter->addWidget(buildButtonPane());
    // The file list takes four parts of any extra height for each part the description takes, and
    // the button pane keeps its own height.
    m_rightSplitter->setStretchFactor(0, 4);
    m_rightSplitter->setStretchFactor(1, 1);
    m_rightSplitter->setStretchFactor(2, 0);
    lowerSplitter->addWidget(m_rightSplitter);
    // Twips are converted for this widget's screen: 5745 twips for the tree against 7140 for the
    // right column as the first split.
    lowerSplitter->setSizes({ui::twipsToPixels(5745, *this), ui::twipsToPixels(7140, *this)});
    m_sssDataSet->addWidget(lowerSplitter);
    m_sssDataSet->setStretchFactor(1, 1);
    connectPanes();
    resize(ui::twipsToPixels(12990, *this), ui::twipsToPixels(8235, *this));
}

void frmDataSet02::connectPanes() {
    // The two splitter parts keep their sum, and the criteria get the height asked for. The sum is
    // at least height + 1, so the lower part keeps a pixel. Example: sizes 200 and 500 with height
    // 300 give 300 and 400; sizes 0 and 0 give 300 and 1.
    connect(m_criteria, &CriteriaPane::heightWanted, this, [this](int height) {
        const QList<int> sizes = m_sssDataSet->sizes();
        const int total = std::max(sizes.value(0) + sizes.value(1), height + 1);
        m_sssDataSet->setSizes({height, total - height});
    });
    // New criteria refresh the tree without preferring VL, then show the files of whichever node
    // ends up selected.
    connect(m_criteria, &CriteriaPane::criteriaChosen, this, [this] {
        FinderEvent([this] {
            RefreshCriteria(false);
            DoNodeClick();
        });
    });
    // A change of history refreshes the tree only; the file list is not shown again here.
    connect(m_criteria, &CriteriaPane::historyChanged, this,
            [this] { FinderEvent([this] { RefreshCriteria(false); }); });
    connect(m_criteria, &CriteriaPane::resetClicked, this,
            [this] { FinderEvent([this] { sscmdReset_Click(); }); });
    // A node reached with the keyboard counts as clicked, so the finder works without a mouse.
    connect(m_ssSearchTree, &ui::OnDemandTree::nodePicked, this,
            [this](ui::TreeNode*) { FinderEvent([this] { DoNodeClick(); }); });
    ReportTreeFailures(*m_ssSearchTree);
    connect(m_fileList, &FileListPane::tabChosen, this,
            [this] { FinderEvent([this] { DoNodeClick(); }); });
    connect(m_fileList, &FileListPane::commandsChanged, this, &frmDataSet02::setFileButtons);
    // A file chosen in the list goes straight to the description pane, with no FinderEvent around
    // it.
    connect(m_fileList, &FileListPane::fileChosen, m_description,
            &DescriptionPane::ShowFileDescription);
    connect(m_fileList, &FileListPane::openRequested, this,
            [this](const QString& path, const QString& caption) { m_gridOpener(path, caption); });
}

frmDataSet02::~frmDataSet02() {
    // Only the registered instance clears the registration, so destroying some other finder leaves
    // the current one in place.
    if (theWindow<frmDataSet02>() == this) {
        theWindow<frmDataSet02>() = nullptr;
        finderCriteria().finderLoaded = false;
    }
}

QWidget* frmDataSet02::buildButtonPane() {
    auto* pane = new QWidget;
    pane->setObjectName(QStringLiteral("sspnlButtons"));
    auto* layout = new QHBoxLayout(pane);
    layout->addStretch(1);
    // The array position is the button's index in cmdDataSet and cmdDataSet_Click; the flag says
    // whether the button is shown. Buttons 1 and 2 are hidden yet still made, so setFileButtons
    // can enable them.
    const std::pair<const char*, bool> buttons[] = {{"&View Data", true},
                                                    {"Print &File Description", false},
                                                    {"&Check Data Availability", false},
                                                    {"&Print File List", true},
                                                    {"&Help", true}};
    for (int i = 0; i < 5; ++i) {
        // The pane owns every button, the hidden ones too (they stay out of the layout).
        auto* button = new QPushButton(QLatin1String(buttons[i].first), pane);
        button->setObjectName(QStringLiteral("cmdDataSet(%1)").arg(i));
        button->setFont(FinderFont(9.75));
        button->setVisible(buttons[i].second);
        button->setMinimumWidth(ui::twipsToPixels(1215, *this));
        // i is captured by value, so each button passes its own index.
        connect(button, &QPushButton::clicked, this,
                [this, i] { FinderEvent([this, i] { cmdDataSet_Click(i); }); });
        m_cmdDataSet[static_cast<size_t>(i)] = button;
        if (buttons[i].second) {
            layout->addWidget(button);
        }
    }
    layout->addStretch(1);
    return pane;
}

void frmDataSet02::Form_Load() {
    finderCriteria().finderLoaded = true;
    // The stored catalogue condition is emptied before the reset and the choice of default node,
    // which run together in one FinderEvent.
    finderCriteria().SQLWhere.clear();
    FinderEvent([this] {
        sscmdReset_Click();
        SelectDefaultNode();
    });
}

void frmDataSet02::Form_Activate() {
    ui::Hourglass busy;
    const FinderCriteria& c = finderCriteria();
    // Runs only when no criterion is set. The file list gets 80% of the tree's height, the
    // description gets what is left of their two parts, and the button pane keeps its size.
    // Example: tree 500 and right sizes 450, 150, 40 give 400, 200, 40.
    if (c.GeoCode.isEmpty() && c.IndCode.isEmpty() && c.DataItem.isEmpty() &&
        c.dataType.isEmpty()) {
        QList<int> right = m_rightSplitter->sizes();
        const int treeHeight = m_ssSearchTree->height();
        const int fileHeight = static_cast<int>(treeHeight * 0.8);
        // The max with 0 stops the description part from going negative when the tree is taller
        // than the two parts together.
        const int rest = std::max(0, right[0] + right[1] - fileHeight);
        m_rightSplitter->setSizes({fileHeight, rest, right[2]});
        m_criteria->fold();
    }
}

void frmDataSet02::closeEvent(QCloseEvent* event) {
    // Pending events are handled before the close is accepted.
    QCoreApplication::processEvents();
    event->accept();
}

void frmDataSet02::SelectDefaultNode() {
    // A node the user or a refresh has already selected is left alone.
    if (m_ssSearchTree->selectedNode()) {
        return;
    }
    // Whichever node is chosen is also expanded and scrolled into view.
    ui::TreeNode* node = m_ssSearchTree->node(m_ssSearchTree->nodeCount() > 1 ? 2 : 1);
    if (!node) {
        return;
    }
    m_ssSearchTree->setSelectedNode(node);
    node->setExpanded(true);
    m_ssSearchTree->ensureNodeVisible(*node);
}

void frmDataSet02::RefreshCriteria(bool preferVL) {
    m_criteria->showCriteria();
    m_ssSearchTree->reloadTopLevel();
    m_fileList->lblDataSetCnt()->update();
    ui::TreeNode* vl = preferVL ? m_ssSearchTree->node(QStringLiteral("VL")) : nullptr;
    // VL is taken only as a top-level node; a VL found at a deeper level is ignored, and the
    // default rule decides.
    if (vl && vl->level() == 1) {
        m_ssSearchTree->setSelectedNode(vl);
        vl->setExpanded(true);
        m_ssSearchTree->ensureNodeVisible(*vl);
    }
    SelectDefaultNode();
}

void frmDataSet02::sscmdReset_Click() {
    ui::Hourglass busy;
    m_fileList->reset();
    finderCriteria().reset();
    m_criteria->clear();
    RefreshCriteria(true);
    // With more than two nodes, the VL00 sector is selected and its files are listed. Otherwise
    // the selection is left to RefreshCriteria, and no files are shown here.
    if (m_ssSearchTree->nodeCount() > 2) {
        if (ui::TreeNode* sector = m_ssSearchTree->node(QStringLiteral("VL00"))) {
            m_ssSearchTree->setSelectedNode(sector);
            DoNodeClick();
        }
    }
}

void frmDataSet02::DoNodeClick() {
    ui::TreeNode* node = m_ssSearchTree->selectedNode();
    // With no node selected, the file list and description are left as they were.
    if (!node) {
        return;
    }
    ui::Hourglass busy;
    m_fileList->showFilesOf(*node);
    m_description->ShowFileDescription(node->dataKey());
}

void frmDataSet02::setFileButtons(bool view, bool others) {
    // view drives View Data; others drives the two hidden buttons, 1 and 2.
    cmdDataSet(0)->setEnabled(view);
    cmdDataSet(1)->setEnabled(others);
    cmdDataSet(2)->setEnabled(others);
}

void frmDataSet02::cmdDataSet_Click(int index) {
    // Indices 1 and 2 do nothing here; View Data is handed to the file list itself.
    switch (index) {
        case 0:
            m_fileList->viewData();
            break;
        case 3:
            // The file-list report of the files listed.
            if (Shell* main = shell()) {
                main->showFileInfoReport(QStringLiteral("FILEINFO"));
            }
            break;
        case 4:
            // Help only sets a status text.
            SetStatus(QStringLiteral("Help"));
            break;
        default:
            break;
    }
}
