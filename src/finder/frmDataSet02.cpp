#include "finder/frmDataSet02.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/CodeAvailability.h"
#include "core/DDConnections.h"
#include "core/DocPath.h"
#include "core/ErrorBox.h"
#include "core/Settings.h"
#include "core/Shell.h"
#include "core/Tarvo2002.h"
#include "finder/Availability.h"
#include "trees/SearchTree.h"
#include "finder/FinderSql.h"
#include "finder/frmFldItems.h"
#include "finder/frmGeographySearch.h"
#include "finder/frmIndProd.h"
#include "pageview/PageView.h"
#include "platform/base/AppError.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/ui/tree/OnDemandTree.h"

namespace {

frmDataSet02* g_instance = nullptr;

constexpr int kExpandedTwips = 2500;
constexpr int kCollapsedMarginTwips = 75;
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

// A folder and short name from the catalogue that keep the file inside the Data folder.
bool staysInDataFolder(const QString& folder, const QString& name) {
    if (name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char('/')) ||
        name.contains(QLatin1Char(':')) || name == QLatin1String("..")) {
        return false;
    }
    if (folder.contains(QLatin1Char(':'))) {
        return false;
    }
    const QStringList parts =
        QString(folder).replace(QLatin1Char('/'), QLatin1Char('\\')).split(QLatin1Char('\\'));
    return std::none_of(parts.begin(), parts.end(),
                        [](const QString& p) { return p.trimmed() == QLatin1String(".."); });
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
    return g_instance;
}

frmDataSet02& frmDataSet02::load() {
    if (g_instance) {
        g_instance->fillSearch();
        return *g_instance;
    }
    return make(false);
}

frmDataSet02& frmDataSet02::loadUnfilled() {
    return g_instance ? *g_instance : make(true);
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
    g_instance = window;
    if (unfilled) {
        // What the load does to the criteria, which the window in front reads.
        finderCriteria().finderLoaded = true;
        finderCriteria().reset();
        window->m_unfilled = true;
    } else {
        window->Form_Load();
    }
    Shell* main = shell();
    if (main && main->mdiArea()) {
        QMdiSubWindow* sub = main->showChildWindow(window, true);
        QObject::connect(main->mdiArea(), &QMdiArea::subWindowActivated, window,
                         [window, sub](QMdiSubWindow* active) {
                             if (active == sub) {
                                 window->fillSearch();
                                 window->Form_Activate();
                             }
                         });
        window->Form_Activate();
    }
    return *window;
}

frmDataSet02& frmDataSet02::showFinder() {
    frmDataSet02& finder = load();
    if (Shell* main = shell(); main && main->mdiArea()) {
        main->showChildWindow(&finder, true);
    } else {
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
            main->showGridWindow(file, caption);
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
    for (auto signal : {&ui::OnDemandTree::nodeClicked, &ui::OnDemandTree::currentMovedByKey}) {
        connect(m_ssSearchTree, signal, this,
                [this](ui::TreeNode*) { guarded([this] { DoNodeClick(); }); });
    }
    connect(
        m_ssSearchTree, &ui::OnDemandTree::loadFailed, this,
        [](long number, const QString& description) { ShowError(AppError(number, description)); });
    resize(ui::twipsToPixels(12990, *this), ui::twipsToPixels(8235, *this));
}

frmDataSet02::~frmDataSet02() {
    if (g_instance == this) {
        g_instance = nullptr;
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
    connect(m_sschkHistory, &QCheckBox::clicked, this,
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
    m_ssFileNames->setLoadOnDemand(false);
    m_ssFileNames->setImages(finderImages(*style()));
    for (auto signal : {&ui::OnDemandTree::nodeClicked, &ui::OnDemandTree::currentMovedByKey}) {
        connect(m_ssFileNames, signal, this,
                [this](ui::TreeNode* node) { ssFileNames_NodeClick(node); });
    }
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
    if (Shell* main = shell()) {
        main->showRecordsText(QString());
    }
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

int frmDataSet02::criteriaPaneHeight() const {
    return m_sssDataSet->sizes().value(0);
}

void frmDataSet02::ToggleSearch(const QString& searchType) {
    const QString type = searchType.toUpper();
    if (type == QLatin1String("BASIC")) {
        m_cmdSearch->setText(QStringLiteral("Advance Search -->"));
        m_advanced = false;
        showCriteriaPane(false);
    } else if (type == QLatin1String("ADVANCE") || type == QLatin1String("ADVAN")) {
        m_cmdSearch->setText(QStringLiteral("Basic Search -->"));
        m_advanced = true;
        showCriteriaPane(true);
    }
}

void frmDataSet02::showCriteriaPane(bool expanded) {
    for (QWidget* w : m_criteriaRows) {
        w->setVisible(expanded);
    }
    const int height = expanded ? std::max(ui::twipsToPixels(kExpandedTwips, *this),
                                           m_sssAdvSearch->sizeHint().height())
                                : m_cmdSearch->sizeHint().height() +
                                      ui::twipsToPixels(kCollapsedMarginTwips, *this);
    const QList<int> sizes = m_sssDataSet->sizes();
    const int total = std::max(sizes.value(0) + sizes.value(1), height + 1);
    m_sssDataSet->setSizes({height, total - height});
}

bool frmDataSet02::eventFilter(QObject* watched, QEvent* event) {
    // A click on the criteria frame's background collapses it.
    if (watched == m_sssAdvSearch && event->type() == QEvent::MouseButtonPress) {
        ToggleSearch(QStringLiteral("BASIC"));
    }
    return QWidget::eventFilter(watched, event);
}

int frmDataSet02::criteriaRowsShown() const {
    return static_cast<int>(std::count_if(m_criteriaRows.begin(), m_criteriaRows.end(),
                                          [](QWidget* w) { return !w->isHidden(); }));
}

void frmDataSet02::SelectDefaultNode() {
    if (m_ssSearchTree->selectedNode()) {
        return;
    }
    ui::TreeNode* node = m_ssSearchTree->node(m_ssSearchTree->nodeCount() > 1 ? 2 : 1);
    if (!node) {
        return;
    }
    m_ssSearchTree->setSelectedNode(node);
    node->setExpanded(true);
    m_ssSearchTree->ensureNodeVisible(*node);
}

void frmDataSet02::RefreshCriteria(bool preferVL) {
    const FinderCriteria& c = finderCriteria();
    m_lblGeo->setText(LabelText(c.GeoCodeLabel));
    m_lblIndProd->setText(LabelText(c.IndCodeLabel));
    m_lblDataItems->setText(LabelText(c.DataItemLabel));
    m_lblFldType->setText(LabelText(c.DataTypeLabel));
    m_ssSearchTree->reloadTopLevel();
    m_lblDataSetCnt->update();
    // At load and reset the default programme is VL wherever it sorts.
    ui::TreeNode* vl = preferVL ? m_ssSearchTree->node(QStringLiteral("VL")) : nullptr;
    if (vl && vl->level() == 1) {
        m_ssSearchTree->setSelectedNode(vl);
        vl->setExpanded(true);
        m_ssSearchTree->ensureNodeVisible(*vl);
    }
    SelectDefaultNode();
}

void frmDataSet02::sscmdReset_Click() {
    ui::Hourglass busy;
    m_sstabAvail->setCurrentIndex(0);
    finderCriteria().reset();
    {
        const QSignalBlocker block(m_sschkHistory);
        m_sschkHistory->setChecked(false);
    }
    setFileButtons(false, false);
    ToggleSearch(QStringLiteral("BASIC"));
    RefreshCriteria(true);
    if (m_ssSearchTree->nodeCount() > 2) {
        if (ui::TreeNode* sector = m_ssSearchTree->node(QStringLiteral("VL00"))) {
            m_ssSearchTree->setSelectedNode(sector);
            DoNodeClick();
        }
    }
}

void frmDataSet02::setFileButtons(bool view, bool others) {
    cmdDataSet(0)->setEnabled(view);
    cmdDataSet(1)->setEnabled(others);
    cmdDataSet(2)->setEnabled(others);
}

void frmDataSet02::afterChooser() {
    BuildSearchWhere(finderCriteria());
    RefreshCriteria(false);
    DoNodeClick();
}

void frmDataSet02::sscmdGeo_Click() {
    guarded([this] {
        if (!m_choosers.geography || !m_choosers.geography()) {
            return;  // a cancelled chooser changes nothing
        }
        afterChooser();
    });
}

void frmDataSet02::sscmdIndProd_Click() {
    guarded([this] {
        if (!m_choosers.industryOrProduct) {
            return;
        }
        const std::optional<IndProdChoice> choice = m_choosers.industryOrProduct();
        if (!choice) {
            return;
        }
        FinderCriteria& c = finderCriteria();
        c.IndProdFlag = choice->indProdFlag;
        const AvailabilityParts r = CutAvailability(
            GetCodeAvailability(c.IndCode, choice->naicsFileName, choice->naicsFldName));
        c.NaicsLevel = r.level;
        c.ProgCode = r.programmes;
        if (!c.IndCode.isEmpty() && c.IndProdFlag != 0) {
            c.Sector = r.industrySector;
            c.NaicsFileName = choice->naicsFileName.mid(3);
            c.NaicsFldName = choice->naicsFldName;
        } else {
            c.Sector = r.productSectors;
        }
        c.ChosenSector = c.Sector;
        afterChooser();
    });
}

void frmDataSet02::sscmdFldType_Click() {
    guarded([this] {
        if (!m_choosers.fieldItems || !m_choosers.fieldItems(QStringLiteral("OTHER"))) {
            return;
        }
        FinderCriteria& c = finderCriteria();
        if (!c.dataType.isEmpty()) {
            c.ProgCode = CutAvailability(GetCodeAvailability(c.dataType, QStringLiteral("DD_FIELD"),
                                                             QStringLiteral("Fldname")))
                             .programmes;
        }
        afterChooser();
    });
}

void frmDataSet02::sscmdDataItem_Click() {
    guarded([this] {
        if (!m_choosers.fieldItems || !m_choosers.fieldItems(QStringLiteral("DATA"))) {
            return;
        }
        FinderCriteria& c = finderCriteria();
        if (!c.DataItem.isEmpty()) {
            c.ProgCode = CutAvailability(GetCodeAvailability(c.DataItem, QStringLiteral("DD_FIELD"),
                                                             QStringLiteral("Fldname")))
                             .programmes;
        }
        afterChooser();
    });
}

void frmDataSet02::sschkHistory_Click(int value) {
    guarded([this, value] {
        finderCriteria().HistFlag = value != 0 ? -1 : 0;
        BuildSearchWhere(finderCriteria());
        RefreshCriteria(false);
    });
}

AvailTab frmDataSet02::activeTab() const {
    return static_cast<AvailTab>(m_sstabAvail->currentIndex());
}

void frmDataSet02::DoNodeClick() {
    ui::TreeNode* node = m_ssSearchTree->selectedNode();
    if (!node) {
        return;
    }
    ui::Hourglass busy;
    if (node->dataKey() == kNoMatchKey) {
        // Nothing matches: the list says so and no criterion changes.
        m_lblDataSetCnt->setText(ShowNoMatch(*m_ssFileNames, activeTab()));
    } else if (node->level() == 1 || node->level() == 2) {
        try {
            m_lblDataSetCnt->setText(LoadFileNames(*m_ssFileNames, node->text(), node->dataKey(),
                                                   node->level(), activeTab(), finderCriteria()));
        } catch (const AppError& e) {
            // The count is that of the list shown, however far the build came.
            m_lblDataSetCnt->setText(FileCountCaption(FilesListed(*m_ssFileNames), activeTab()));
            if (e.number() == err::InvalidArgument) {
                ui::msgBox(QStringLiteral("bad function call in LoadFileNames.  Check Series DB\n"
                                          "DD_PUBSER"),
                           ui::MsgStyle::OKOnly, kAppTitle);
            } else {
                ShowError(e);
            }
        }
    }
    ShowFileDescription(node->dataKey());
}

void frmDataSet02::sstabAvail_Click(int previousTab) {
    guarded([this] { DoNodeClick(); });
    const QString before = m_sstabAvail->tabText(previousTab);
    if (before.startsWith(QLatin1Char('<'))) {
        m_sstabAvail->setTabText(previousTab, before.mid(1, before.size() - 2));
    }
    const int active = m_sstabAvail->currentIndex();
    m_sstabAvail->setTabText(active,
                             QLatin1Char('<') + m_sstabAvail->tabText(active) + QLatin1Char('>'));
}

void frmDataSet02::ShowFileDescription(const QString& id) {
    // A help database that failed to open was reported then.
    if (id.isEmpty() || !ddConnections().gConnHelpFile) {
        return;
    }
    guarded([this, id] {
        const qsizetype slash = id.indexOf(QLatin1Char('\\'));
        const QString key = slash < 0 ? id : id.mid(slash + 1);
        const QString message = QStringLiteral("Can't find file description for: ") + key;
        m_wbFileDesc->navigate(GetDocPath(HtmlFileQuery(key), ddConnections().gConnHelpFile,
                                          folders().gHtmlDir, message));
    });
}

QString frmDataSet02::descriptionPage() const {
    return m_wbFileDesc->page();
}

void frmDataSet02::tbFileDesc_ButtonClick(const QString& key) {
    const QString command = key.toUpper();
    if (command == QLatin1String("SAVE") || command == QLatin1String("PRINT") ||
        command == QLatin1String("PRINTPREVIEW") || command == QLatin1String("PREVIEW")) {
        m_wbFileDesc->command(command);
    } else {
        ui::msgBox(QStringLiteral("nothing"), ui::MsgStyle::OKOnly, kAppTitle);
    }
}

void frmDataSet02::ssFileNames_NodeClick(ui::TreeNode* node) {
    setFileButtons(false, false);
    if (!node) {
        return;
    }
    ShowFileDescription(node->key());
    switch (static_cast<FinderImage>(node->image())) {
        case FinderImage::Face:
        case FinderImage::InProgress:
            setFileButtons(true, true);
            break;
        case FinderImage::RedX:
            setFileButtons(false, true);
            break;
        default:
            break;
    }
}

void frmDataSet02::ssFileNames_DblClick() {
    if (cmdDataSet(0)->isEnabled()) {
        guarded([this] { cmdDataSet_Click(0); });
    }
}

void frmDataSet02::ssFileNames_KeyPress(int key) {
    // Return from the main keyboard, Enter from the keypad.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && cmdDataSet(0)->isEnabled()) {
        guarded([this] { cmdDataSet_Click(0); });
    }
}

void frmDataSet02::cmdDataSet_Click(int index) {
    switch (index) {
        case 0: {
            const ui::TreeNode* node = m_ssFileNames->selectedNode();
            if (!node) {
                return;
            }
            const QString folder = node->code();
            const QString name = node->key();
            // A row of the catalogue without its folder or name, or one that leads out of the
            // Data folder, names no file to open: the user is told why nothing opens.
            if (name.trimmed().isEmpty()) {
                ui::msgBox(QStringLiteral("The catalogue gives no file name for \"") +
                               node->text() + QStringLiteral("\", so it cannot be opened."),
                           ui::MsgStyle::OKOnly, kAppTitle);
                return;
            }
            if (folder.trimmed().isEmpty()) {
                ui::msgBox(QStringLiteral("The catalogue names no folder for the file \"") + name +
                               QStringLiteral("\", so it cannot be opened."),
                           ui::MsgStyle::OKOnly, kAppTitle);
                return;
            }
            if (!staysInDataFolder(folder, name)) {
                ui::msgBox(QStringLiteral("The catalogue names no valid place for the file \"") +
                               name + QStringLiteral("\"."),
                           ui::MsgStyle::OKOnly, kAppTitle);
                return;
            }
            QString path = folders().gDataDir + (folder + QLatin1Char('\\')).trimmed() +
                           name.trimmed() + QStringLiteral(".mdb");
            path.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
            finderCriteria().GridTitle = node->text();
            const QString caption = node->text();
            cmdDataSet(0)->setEnabled(false);
            m_gridOpener(path, caption);
            break;
        }
        case 3:
            if (m_fileListReport) {
                m_fileListReport();
            }
            break;
        case 4:
            SetStatus(QStringLiteral("Help"));
            break;
        default:
            break;
    }
}

void frmDataSet02::closeEvent(QCloseEvent* event) {
    QCoreApplication::processEvents();
    event->accept();
}
