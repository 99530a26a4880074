#include "finder/frmDataSet02.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/ErrorBox.h"
#include "core/GridOpenRequest.h"
#include "core/Shell.h"
#include "core/WindowState.h"
#include "finder/frmFldItems.h"
#include "finder/frmGeographySearch.h"
#include "finder/frmIndProd.h"
#include "pageview/PageView.h"
#include "platform/base/AppError.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/Twips.h"
#include "platform/ui/tree/OnDemandTree.h"
#include "trees/SearchTree.h"

namespace {

// The open finder, if any.
QPointer<frmDataSet02>& theWindow() {
    return windowState().of<QPointer<frmDataSet02>>();
}

const QColor kLabelBack(255, 255, 255);
const QColor kCountBack(0x80, 0x80, 0xFF);  // &H00FF8080& is blue-green-red

const char* const kTabCaptions[] = {"All Files", "Available Files", "Planned Files"};

QFont sansSerif(double points, bool bold = false) {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QList<QIcon> finderImages(const QStyle& style) {
    // RedX, Info, Sun, Moon, Face, InProgress, Save, Print, Preview, lt
    return {style.standardIcon(QStyle::SP_DialogCancelButton),
            style.standardIcon(QStyle::SP_MessageBoxInformation),
            style.standardIcon(QStyle::SP_DialogYesButton),
            style.standardIcon(QStyle::SP_DialogNoButton),
            style.standardIcon(QStyle::SP_DialogApplyButton),
            style.standardIcon(QStyle::SP_BrowserReload),
            style.standardIcon(QStyle::SP_DialogSaveButton),
            style.standardIcon(QStyle::SP_FileIcon),
            style.standardIcon(QStyle::SP_FileDialogContentsView),
            style.standardIcon(QStyle::SP_ArrowLeft)};
}

}  // namespace

frmDataSet02* frmDataSet02::instance() {
    return theWindow();
}

frmDataSet02& frmDataSet02::load() {
    if (theWindow()) {
        theWindow()->fillSearch();
        return *theWindow();
    }
    return make(false);
}

frmDataSet02& frmDataSet02::loadUnfilled() {
    return theWindow() ? *theWindow() : make(true);
}

void frmDataSet02::fillSearch() {
    if (m_unfilled) {
        m_unfilled = false;
        Form_Load();
    }
}

frmDataSet02& frmDataSet02::make(bool unfilled) {
    auto* window = new frmDataSet02;
    window->setAttribute(Qt::WA_DeleteOnClose);
    theWindow() = window;
    if (unfilled) {
        // What the load does to the criteria, which the window in front reads.
        finderCriteria().finderLoaded = true;
        finderCriteria().reset();
        window->m_unfilled = true;
    } else {
        window->Form_Load();
    }
    Shell* main = shell();
    if (QMdiSubWindow* sub = main ? main->showChildWindow(window, true) : nullptr) {
        main->whenActivated(sub, window, [window] {
            window->fillSearch();
            window->Form_Activate();
        });
        window->Form_Activate();
    }
    return *window;
}

frmDataSet02& frmDataSet02::showFinder() {
    frmDataSet02& finder = load();
    Shell* main = shell();
    if (!main || !main->showChildWindow(&finder, true)) {
        finder.show();
    }
    return finder;
}

frmDataSet02::frmDataSet02(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmDataSet02"));
    setWindowTitle(
        QStringLiteral("Search by Geographic Area, Industry, Product Line, or Data Item"));
    m_gridOpener = [](const QString& file, const QString& caption) {
        if (Shell* main = shell()) {
            main->showGridWindow(GridRequestFor(file, caption));
        }
    };
    m_choosers.geography = [] { return frmGeographySearch::Choose(); };
    m_choosers.industryOrProduct = [] { return frmIndProd::Choose(); };
    m_fileListReport = [] {
        if (Shell* main = shell()) {
            main->showFileInfoReport(QStringLiteral("FILEINFO"));
        }
    };
    m_choosers.fieldItems = [](const QString& opType) { return frmFldItems::Choose(opType); };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_sssDataSet = new QSplitter(Qt::Vertical, this);
    m_sssDataSet->setObjectName(QStringLiteral("sssDataSet"));
    m_sssDataSet->setChildrenCollapsible(false);
    layout->addWidget(m_sssDataSet);

    m_sssAdvSearch = new QFrame;
    m_sssAdvSearch->setObjectName(QStringLiteral("sssAdvSearch"));
    buildCriteriaPane(m_sssAdvSearch);
    m_sssDataSet->addWidget(m_sssAdvSearch);

    m_lowerSplitter = new QSplitter(Qt::Horizontal);
    m_ssSearchTree = new ui::OnDemandTree;
    m_ssSearchTree->setObjectName(QStringLiteral("ssSearchTree"));
    m_ssSearchTree->setAccessibleName(QStringLiteral("Programs and sectors"));
    m_ssSearchTree->setLoader(SearchTreeLoader(finderCriteria()));
    m_lowerSplitter->addWidget(m_ssSearchTree);
    m_rightSplitter = new QSplitter(Qt::Vertical);
    m_rightSplitter->addWidget(buildFilePane());
    m_rightSplitter->addWidget(buildDescriptionPane());
    m_rightSplitter->addWidget(buildButtonPane());
    m_rightSplitter->setStretchFactor(0, 4);
    m_rightSplitter->setStretchFactor(1, 1);
    m_rightSplitter->setStretchFactor(2, 0);
    m_lowerSplitter->addWidget(m_rightSplitter);
    m_lowerSplitter->setSizes({ui::twipsToPixels(5745, *this), ui::twipsToPixels(7140, *this)});
    m_sssDataSet->addWidget(m_lowerSplitter);
    m_sssDataSet->setStretchFactor(1, 1);

    // A node reached with the keyboard counts as clicked, so the finder works without a mouse.
    connect(m_ssSearchTree, &ui::OnDemandTree::nodePicked, this,
            [this](ui::TreeNode*) { guarded([this] { DoNodeClick(); }); });
    connect(
        m_ssSearchTree, &ui::OnDemandTree::loadFailed, this,
        [](long number, const QString& description) { ShowError(AppError(number, description)); });
    resize(ui::twipsToPixels(12990, *this), ui::twipsToPixels(8235, *this));
}

frmDataSet02::~frmDataSet02() {
    if (theWindow() == this) {
        theWindow() = nullptr;
        finderCriteria().finderLoaded = false;
    }
}

void frmDataSet02::buildCriteriaPane(QWidget* pane) {
    auto* grid = new QGridLayout(pane);
    grid->setContentsMargins(ui::twipsToPixels(180, *this), 4, 8, 4);
    m_lblHeader =
        new QLabel(QStringLiteral("Select information to narrow the list of available files"));
    m_lblHeader->setObjectName(QStringLiteral("lblHeader"));
    m_lblHeader->setAlignment(Qt::AlignCenter);
    m_lblHeader->setFont(sansSerif(13.5, true));
    m_cmdSearch = new QPushButton(QStringLiteral("Advance Search -->"));
    m_cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    connect(m_cmdSearch, &QPushButton::clicked, this,
            [this] { ToggleSearch(m_cmdSearch->text().left(5)); });
    grid->addWidget(m_lblHeader, 0, 0, 1, 2);
    grid->addWidget(m_cmdSearch, 0, 2);

    struct Row {
        const char* button;
        const char* tip;
        const char* label;
        QLabel** target;
        void (frmDataSet02::*handler)();
    };
    const Row rows[] = {
        {"sscmdGeo", "&Geographic Area...", "lblGeo", &m_lblGeo, &frmDataSet02::sscmdGeo_Click},
        {"sscmdIndProd", "&Industry or Product...", "lblIndProd", &m_lblIndProd,
         &frmDataSet02::sscmdIndProd_Click},
        {"sscmdFldType", "&Other Dimensions...", "lblFldType", &m_lblFldType,
         &frmDataSet02::sscmdFldType_Click},
        {"sscmdDataItem", "&Data Item...", "lblDataItems", &m_lblDataItems,
         &frmDataSet02::sscmdDataItem_Click},
    };
    int r = 1;
    for (const Row& row : rows) {
        auto* button = new QPushButton(QStringLiteral("Change"));
        button->setObjectName(QLatin1String(row.button));
        button->setToolTip(QLatin1String(row.tip));
        // Four buttons read "Change": a reader hears which.
        button->setAccessibleName(
            QStringLiteral("Change ") +
            QString(QLatin1String(row.tip)).remove(QLatin1Char('&')).chopped(3));
        connect(button, &QPushButton::clicked, this, [this, h = row.handler] { (this->*h)(); });
        auto* label = new QLabel;
        label->setObjectName(QLatin1String(row.label));
        label->setTextFormat(Qt::PlainText);
        label->setAutoFillBackground(true);
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, kLabelBack);
        label->setPalette(palette);
        label->setFont(sansSerif(12));
        label->setFrameShape(QFrame::StyledPanel);
        *row.target = label;
        m_criteriaRows << button << label;
        grid->addWidget(button, r, 0);
        grid->addWidget(label, r, 1, 1, 2);
        ++r;
    }
    auto* reset = new QPushButton(QStringLiteral("&Reset"));
    reset->setObjectName(QStringLiteral("sscmdReset"));
    connect(reset, &QPushButton::clicked, this,
            [this] { guarded([this] { sscmdReset_Click(); }); });
    m_sschkHistory = new QCheckBox(QStringLiteral("Include Historical Data"));
    m_sschkHistory->setObjectName(QStringLiteral("sschkHistory"));
    connect(m_sschkHistory, &QCheckBox::toggled, this,
            [this](bool on) { sschkHistory_Click(on ? 1 : 0); });
    m_criteriaRows << reset << m_sschkHistory;
    grid->addWidget(reset, r, 0);
    grid->addWidget(m_sschkHistory, r, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    pane->installEventFilter(this);
}

QWidget* frmDataSet02::buildFilePane() {
    auto* pane = new QWidget;
    pane->setObjectName(QStringLiteral("sssFileNames"));
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(2, 2, 2, 2);
    m_sstabAvail = new QTabBar;
    m_sstabAvail->setObjectName(QStringLiteral("sstabAvail"));
    for (const char* caption : kTabCaptions) {
        m_sstabAvail->addTab(QLatin1String(caption));
    }
    m_sstabAvail->setProperty("previousTab", 0);
    connect(m_sstabAvail, &QTabBar::currentChanged, this, [this](int) {
        const int previous = m_sstabAvail->property("previousTab").toInt();
        m_sstabAvail->setProperty("previousTab", m_sstabAvail->currentIndex());
        sstabAvail_Click(previous);
    });
    m_lblDataSetCnt = new QLabel;
    m_lblDataSetCnt->setObjectName(QStringLiteral("lblDataSetCnt"));
    m_lblDataSetCnt->setFont(sansSerif(12, true));
    m_lblDataSetCnt->setAutoFillBackground(true);
    QPalette palette = m_lblDataSetCnt->palette();
    palette.setColor(QPalette::Window, kCountBack);
    m_lblDataSetCnt->setPalette(palette);
    m_ssFileNames = new ui::OnDemandTree;
    m_ssFileNames->setObjectName(QStringLiteral("ssFileNames"));
    m_ssFileNames->setAccessibleName(QStringLiteral("Files"));
    m_ssFileNames->setLoadOnDemand(false);
    m_ssFileNames->setImages(finderImages(*style()));
    connect(m_ssFileNames, &ui::OnDemandTree::nodePicked, this,
            [this](ui::TreeNode* node) { ssFileNames_NodeClick(node); });
    connect(m_ssFileNames, &ui::OnDemandTree::nodeDoubleClicked, this,
            [this](ui::TreeNode*) { ssFileNames_DblClick(); });
    connect(m_ssFileNames, &ui::OnDemandTree::keyPressed, this,
            [this](int key) { ssFileNames_KeyPress(key); });
    layout->addWidget(m_sstabAvail);
    layout->addWidget(m_lblDataSetCnt);
    layout->addWidget(m_ssFileNames, 1);
    return pane;
}

QWidget* frmDataSet02::buildDescriptionPane() {
    auto* pane = new QWidget;
    pane->setObjectName(QStringLiteral("sssFileDesc"));
    auto* layout = new QHBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tbFileDesc = new QToolBar;
    m_tbFileDesc->setObjectName(QStringLiteral("tbFileDesc"));
    m_tbFileDesc->setOrientation(Qt::Vertical);
    m_tbFileDesc->setIconSize(QSize(16, 16));
    const QList<QIcon> images = finderImages(*style());
    const std::tuple<const char*, const char*, FinderImage> buttons[] = {
        {"save", "Save current file description", FinderImage::Save},
        {"print", "print current file description", FinderImage::Print},
        {"preview", "Print preview of current file description", FinderImage::Preview},
    };
    for (const auto& [key, tip, image] : buttons) {
        QAction* action =
            m_tbFileDesc->addAction(images.at(static_cast<int>(image) - 1), QLatin1String(tip));
        action->setObjectName(QLatin1String(key));
        action->setToolTip(QLatin1String(tip));
        connect(action, &QAction::triggered, this,
                [this, k = QString::fromLatin1(key)] { tbFileDesc_ButtonClick(k); });
    }
    m_wbFileDesc = new PageView;
    m_wbFileDesc->setObjectName(QStringLiteral("wbFileDesc"));
    m_wbFileDesc->setAccessibleName(QStringLiteral("File description"));
    layout->addWidget(m_tbFileDesc);
    layout->addWidget(m_wbFileDesc, 1);
    pane->setMinimumHeight(m_tbFileDesc->sizeHint().height());
    return pane;
}

QWidget* frmDataSet02::buildButtonPane() {
    auto* pane = new QWidget;
    pane->setObjectName(QStringLiteral("sspnlButtons"));
    auto* layout = new QHBoxLayout(pane);
    layout->addStretch(1);
    const std::pair<const char*, bool> buttons[] = {{"&View Data", true},
                                                    {"Print &File Description", false},
                                                    {"&Check Data Availability", false},
                                                    {"&Print File List", true},
                                                    {"&Help", true}};
    for (int i = 0; i < 5; ++i) {
        // The pane owns every button, the hidden ones too (they stay out of the layout).
        auto* button = new QPushButton(QLatin1String(buttons[i].first), pane);
        button->setObjectName(QStringLiteral("cmdDataSet(%1)").arg(i));
        button->setFont(sansSerif(9.75));
        button->setVisible(buttons[i].second);
        button->setMinimumWidth(ui::twipsToPixels(1215, *this));
        connect(button, &QPushButton::clicked, this,
                [this, i] { guarded([this, i] { cmdDataSet_Click(i); }); });
        m_cmdDataSet[static_cast<size_t>(i)] = button;
        if (buttons[i].second) {
            layout->addWidget(button);
        }
    }
    layout->addStretch(1);
    return pane;
}

void frmDataSet02::guarded(const std::function<void()>& work) {
    try {
        work();
    } catch (const AppError& e) {
        ShowError(e);
    }
}

void frmDataSet02::Form_Load() {
    finderCriteria().finderLoaded = true;
    finderCriteria().SQLWhere.clear();
    guarded([this] {
        sscmdReset_Click();
        SelectDefaultNode();
    });
}

void frmDataSet02::Form_Activate() {
    ui::Hourglass busy;
    const FinderCriteria& c = finderCriteria();
    if (c.GeoCode.isEmpty() && c.IndCode.isEmpty() && c.DataItem.isEmpty() &&
        c.dataType.isEmpty()) {
        QList<int> right = m_rightSplitter->sizes();
        const int treeHeight = m_ssSearchTree->height();
        const int fileHeight = static_cast<int>(treeHeight * 0.8);
        const int rest = std::max(0, right[0] + right[1] - fileHeight);
        m_rightSplitter->setSizes({fileHeight, rest, right[2]});
        showCriteriaPane(false);
    }
}

void frmDataSet02::closeEvent(QCloseEvent* event) {
    QCoreApplication::processEvents();
    event->accept();
}
