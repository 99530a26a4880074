/*
 * Drives the Quick Reports dialog, a single window registered in the shared window state. It loads
 * the topic list, and each topic pick fills the table list and reloads the on-demand item tree.
 * Get Report, or a double-click or Return on a coded node, snapshots the table and node into a
 * request. That request goes to the topic's geography, industry or product builder, all on the GUI
 * thread. While it runs, setBuilding disables the controls, and buildProgress lets events through
 * about every 25 ms so Stop can be pressed. The result then becomes a viewer, a message, the
 * no-data prompt or an error box. A close asked for mid-build is deferred until the builder
 * returns.
 */
#include "reports/frmQuick.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>
#include <array>

#include "core/DDConnections.h"
#include "core/EmpSize.h"
#include "core/ErrorBox.h"
#include "core/Help.h"
#include "core/Settings.h"
#include "core/Shell.h"
#include "core/WindowState.h"
#include "platform/base/AppError.h"
#include "platform/ui/CloseKeys.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/KeysBack.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/ui/tree/OnDemandTree.h"
#include "reports/GeoReport.h"
#include "reports/IndustryReport.h"
#include "reports/ProductReport.h"
#include "reports/frmCRView92.h"
#include "tablewin/frmAvail.h"
#include "trees/LoadFailures.h"
#include "trees/QuickTopicTree.h"

namespace {

// How long a build works between two turns of the window's events.
constexpr qint64 EventsEveryMs = 25;

// Which of the three builders a topic runs; runBuilder switches on it.
enum class Builder { Geo, Industry, Product };

// One entry of the topic list: the caption shown and matched, the tables offered in order (so a
// table's combo index is its index here), the report key handed to the viewer, the data folder,
// and the builder.
struct Topic {
    const char* caption;
    std::vector<const char*> tables;
    const char* rptName;
    const char* dirName;
    Builder builder;
};

// The order is meaningful: a topic's position is m_topic, it is passed to QuickTopicLoader, and
// positions 4 to 7 are the product topics, with only position 4 setting m_prodByInd.
const std::array<Topic, 8>& topics() {
    static const std::array<Topic, 8> list{{
        {"Geography (Velmar)",
         {"Table 1: Selected Statistics by Economic Sector: 2002",
          "Table 2: Selected Statistics by Economic Sector and Sub-Sector: 2002",
          "Table 3: Selected Statistics by Sector, Sub-Sector, and Industry Group: 2002",
          "Table 4: Selected Statistics by Sector, Sub-Sector, Industry Group, NAICS Industry, "
          "and US Industry: 2002"},
         "GeoRpt",
         "Sector00\\",
         Builder::Geo},
        {"Geography (Kestrum)",
         {"Table 1: Selected Statistics for Owner-Group Businesses",
          "Table 2: Selected Statistics for Owner-Group Businesses by Economic Sector: 2002",
          "Table 3: Selected Statistics for Owner-Group Businesses by Economic Sector and "
          "Sub-Sector"},
         "GeoKSMRpt",
         "KSM\\",
         Builder::Geo},
        {"NAICS Industry (Velmar)",
         {"Table 1: Industry selected for the US and by state"},
         "IndSmallRpt",
         "Sector00\\",
         Builder::Industry},
        {"NAICS Industry (Kestrum)",
         {"Table 1: Industry selected for the US and by state"},
         "INDKSMRpt",
         "KSM\\",
         Builder::Industry},
        {"Products by Industry (Except Manufacturing, Mining and Construction)",
         {"Table 1: Products statistics for all product codes within the industry for the US.",
          "Table 2: Products statistics for all product codes within the industry for the US and "
          "by state."},
         "ProdIndRpt",
         "Sector00\\",
         Builder::Product},
        {"Industry by Products (Manufacturing and Mining Sectors)",
         {"Table 1: Products stats for the 6-digit product and all 7-, 8-, and 10-digit products "
          "within the 6-digit.",
          "Table 2: Products statistics for all 7-digit NAICS product codes within the 6-digit by "
          "state"},
         "ManMinRpt",
         "Sector00\\",
         Builder::Product},
        {"Industry by Products (Wholesale, Retail, and Accommodation and Food Services Sectors)",
         {"Table 1: Products statistics for all industries within the product for the US.",
          "Table 2: Products statistics for all industries within the product for the US and by "
          "state."},
         "IndProdRpt",
         "Sector00\\",
         Builder::Product},
        {"Industry by Products (All Other Sectors (Except Construction))",
         {"Table 1: Products statistics for all industries within the product for the US.",
          "Table 2: Products statistics for all industries within the product for the US and "
          "state."},
         "IndProdRpt",
         "Sector00\\",
         Builder::Product},
    }};
    return list;
}

const QString kMoreInfo = QStringLiteral(
    "A more complete list of data files available from the 1997 Velmar can be found under "
    "'Data Available on the CD-ROM by Report Series' in the 'Table of Contents'. All data files "
    "can be accessed through 'Locate Data File' and through File / Open. Page-image (PDF) files "
    "of the 1997 data are available on the Internet at "
    "https://velmar.harnwick.example/prod/www/abs/97pdf.html and for purchase on CD-ROM, see "
    "https://velmar.harnwick.example/mp/www/prodcat.html.");

// The database error's description is appended after the blank line.
const QString kNoDatabase = QStringLiteral(
    "The report database cannot be opened, so no report can be built until it can:\n\n");

// Matched to controls by object name, so each name must equal a name set in the constructor.
constexpr std::pair<const char*, long> kHelpIds[] = {
    {"cboTopics", 2101}, {"cmbTable", 2102},  {"TreeList", 2103},
    {"cmdOK", 2104},     {"cmdCancel", 2105}, {"cmdMoreInfo", 2106},
};

QLabel* makeLabel(const char* name, const QString& text, Qt::Alignment alignment, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(alignment);
    label->setWordWrap(true);
    QFont font(QLatin1String(kFontName), 10);
    label->setFont(font);
    return label;
}

// Not auto-default, so a focused button never becomes the dialog's default one.
QPushButton* makeButton(const char* name, const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    QFont font(QLatin1String(kFontName), 8);
    font.setBold(true);
    button->setFont(font);
    button->setAutoDefault(false);
    return button;
}

// Tries the report database's connection; says why when it cannot be had.
bool reportDatabaseOpen() {
    // Only AppError is caught and reported; any other exception passes to the caller.
    try {
        OpenReportDatabase();
        return true;
    } catch (const AppError& e) {
        ui::msgBox(kNoDatabase + e.description(), ui::MsgStyle::OKOnly | ui::MsgStyle::Exclamation,
                   kAppTitle);
        return false;
    }
}

}  // namespace

// Construction, placement and Form_Load happen only when no window is registered; later calls just
// raise it.
frmQuick& frmQuick::showWindow() {
    if (!theWindow<frmQuick>()) {
        theWindow<frmQuick>() = new frmQuick;
        placeOverMainWindow(*theWindow<frmQuick>());
        theWindow<frmQuick>()->Form_Load();
    }
    theWindow<frmQuick>()->show();
    theWindow<frmQuick>()->raise();
    theWindow<frmQuick>()->activateWindow();
    return *theWindow<frmQuick>();
}

frmQuick* frmQuick::instance() {
    return theWindow<frmQuick>();
}

QString frmQuick::topicCaption(int topic) {
    // With 8 topics, only 0 to 7 give a caption.
    if (topic < 0 || topic >= static_cast<int>(topics().size())) {
        return {};
    }
    return QLatin1String(topics()[static_cast<size_t>(topic)].caption);
}

frmQuick::frmQuick()
    : m_SSSplitter1(new QSplitter(Qt::Vertical, this)),
      m_Label2(makeLabel("Label2",
                         QStringLiteral("The following reports and tables present selected key "
                                        "statistics from the 2002 Velmar that are available on "
                                        "this CD-ROM"),
                         Qt::AlignCenter, this)),
      m_Label1(makeLabel("Label1", QStringLiteral("Type of Report:"),
                         Qt::AlignRight | Qt::AlignBottom, this)),
      m_cboTopics(new QComboBox(this)),
      m_Label3(makeLabel("Label3", QStringLiteral("Available Tables:"),
                         Qt::AlignRight | Qt::AlignBottom, this)),
      m_cmbTable(new QComboBox(this)),
      m_TreeList(new ui::OnDemandTree(this)),
      m_sspnlButtons(new QWidget(this)),
      m_cmdOK(makeButton("cmdOK", QStringLiteral("Get &Report"), this)),
      m_cmdCancel(makeButton("cmdCancel", QStringLiteral("Cancel"), this)),
      m_cmdMoreInfo(makeButton("cmdMoreInfo", QStringLiteral("More &Info"), this)),
      m_cmdStop(makeButton("cmdStop", QStringLiteral("&Stop"), this)),
      m_lblProgress(new QLabel(this)) {
    setObjectName(QStringLiteral("frmQuick"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::Window);
    setWindowTitle(QStringLiteral("Quick Reports"));
    ui::setCloseKeys(*this);
    setWindowIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    const double dpiX = logicalDpiX();
    const double dpiY = logicalDpiY();
    // The twip sizes are converted at the screen's logical DPI, so the window keeps its
    // proportions on any DPI.
    resize(ui::twipsToPixels(9630, dpiX), ui::twipsToPixels(7215, dpiY));

    m_SSSplitter1->setObjectName(QStringLiteral("SSSplitter1"));
    m_SSSplitter1->setChildrenCollapsible(false);
    m_cboTopics->setObjectName(QStringLiteral("cboTopics"));
    m_cmbTable->setObjectName(QStringLiteral("cmbTable"));
    m_TreeList->setObjectName(QStringLiteral("TreeList"));
    m_Label1->setBuddy(m_cboTopics);
    m_Label3->setBuddy(m_cmbTable);
    m_TreeList->setAccessibleName(QStringLiteral("Report choices"));
    m_sspnlButtons->setObjectName(QStringLiteral("sspnlButtons"));
    m_lblProgress->setObjectName(QStringLiteral("lblProgress"));
    for (QComboBox* list : {m_cboTopics, m_cmbTable}) {
        list->setEditable(false);
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }

    // Stop and the row count show only while a report is built.
    auto* buttons = new QHBoxLayout(m_sspnlButtons);
    buttons->addWidget(m_lblProgress, 1);
    buttons->addWidget(m_cmdStop);
    buttons->addStretch();
    buttons->addWidget(m_cmdOK);
    buttons->addWidget(m_cmdCancel);
    buttons->addWidget(m_cmdMoreInfo);
    m_cmdStop->hide();

    // The topic list stands in the pane of index 2.
    for (QWidget* pane : std::initializer_list<QWidget*>{m_Label2, m_Label1, m_cboTopics, m_Label3,
                                                         m_cmbTable, m_TreeList, m_sspnlButtons}) {
        m_SSSplitter1->addWidget(pane);
    }
    // Index 5 is TreeList, so only the tree takes extra height when the window grows.
    m_SSSplitter1->setStretchFactor(5, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_SSSplitter1);

    m_TreeList->setLoadSize(30);
    ReportLoadFailures(*m_TreeList);
    // activated fires on each user pick, even of the current topic, so choosing a topic again
    // reloads its tree.
    connect(m_cboTopics, &QComboBox::activated, this, [this] { cboTopics_Click(); });
    // A node reached with the keyboard counts as clicked; Return on it runs the report as a
    // double-click does.
    connect(m_TreeList, &ui::OnDemandTree::nodePicked, this, &frmQuick::TreeList_NodeClick);
    connect(m_TreeList, &ui::OnDemandTree::nodeDoubleClicked, this,
            [this](ui::TreeNode*) { TreeList_DblClick(); });
    connect(m_TreeList, &ui::OnDemandTree::keyPressed, this, [this](int key) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            TreeList_DblClick();
        }
    });
    connect(m_cmdOK, &QPushButton::clicked, this, &frmQuick::cmdOK_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &QWidget::close);
    connect(m_cmdMoreInfo, &QPushButton::clicked, this, &frmQuick::cmdMoreInfo_Click);
    connect(m_cmdStop, &QPushButton::clicked, this, &frmQuick::cmdStop_Click);

    for (const auto& [name, id] : kHelpIds) {
        // findChild looks the control up by the name in kHelpIds.
        setWhatsThisHelpID(findChild<QWidget*>(QLatin1String(name)), id);
    }
    EnableF1Popups(this);
}

frmQuick::~frmQuick() = default;

void frmQuick::Form_Load() {
    // Filled before the topics load, ahead of any tree or build that may read it.
    FillEmpSizeTable();
    if (!IsOpen(ddConnections().gConnQuickRpt)) {
        // A failure is only reported; the dialog still loads, and cmdOK_Click tries the connection
        // again before each build.
        reportDatabaseOpen();
    }
    for (const Topic& t : topics()) {
        m_cboTopics->addItem(QLatin1String(t.caption));
    }
    m_cboTopics->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, so the first topic's tables and tree are loaded by
    // this explicit call.
    cboTopics_Click();
}

void frmQuick::cboTopics_Click() {
    try {
        m_TreeList->setEnabled(true);
        m_cmbTable->setEnabled(true);
        m_cmdOK->setEnabled(true);
        m_cmbTable->clear();
        m_TreeList->removeAll();
        // The default folder, kept when no topic caption matches.
        m_DirName = QStringLiteral("Sector00\\");
        const QString caption = m_cboTopics->currentText();
        for (size_t i = 0; i < topics().size(); ++i) {
            const Topic& t = topics()[i];
            // Compared without regard to case.
            if (caption.toUpper() != QString::fromLatin1(t.caption).toUpper()) {
                continue;
            }
            m_topic = static_cast<int>(i);
            for (const char* table : t.tables) {
                m_cmbTable->addItem(QLatin1String(table));
            }
            m_CRRptName = QLatin1String(t.rptName);
            m_DirName = QLatin1String(t.dirName);
            // Topic 4 builds products by industry, and topics 5 to 7 build industry by products;
            // topics 0 to 3 leave the flag as it was, since their builders do not read it.
            if (m_topic >= 4) {
                m_prodByInd = m_topic == 4;
            }
            break;
        }
        m_cmbTable->setCurrentIndex(0);
        // The loader gets both the topic number and its caption; the tree is emptied above and
        // refilled from its top level.
        m_TreeList->setLoader(QuickTopicLoader(m_topic, caption));
        m_TreeList->reloadTopLevel();
        // Only the first top-level node is expanded.
        if (ui::TreeNode* root = m_TreeList->firstNode()) {
            root->setExpanded(true);
        }
    } catch (...) {
        // Any throw while loading the topic goes to the error box; the controls were already
        // re-enabled at the top.
        ShowError();
    }
}

void frmQuick::TreeList_NodeClick(ui::TreeNode* node) {
    // Clicks are ignored while a build runs, so the node and OK state stay as they were when it
    // started.
    if (m_building || node == nullptr) {
        return;
    }
    // A node without a code, such as a heading, disables Get Report and clears m_NodeResult, so a
    // double-click on it does nothing.
    m_cmdOK->setEnabled(!node->code().isEmpty());
    m_NodeResult = node->code();
}

void frmQuick::TreeList_DblClick() {
    if (!m_NodeResult.isEmpty()) {
        cmdOK_Click();
    }
}

// A snapshot of the current table and selected node; nodeIsRoot marks a node without a parent, and
// the progress callback routes back to buildProgress.
QuickReportRequest frmQuick::request() {
    QuickReportRequest r;
    r.CRRptName = m_CRRptName;
    r.DirName = m_DirName;
    r.tableIndex = m_cmbTable->currentIndex();
    r.tableText = m_cmbTable->currentText();
    const ui::TreeNode* node = m_TreeList->selectedNode();
    r.nodeSelected = node != nullptr;
    if (node) {
        r.nodeCode = node->code();
        r.nodeText = node->text();
        r.nodeIsRoot = node->parent() == nullptr;
    }
    r.progress = [this](qint64 rows) { return buildProgress(rows); };
    return r;
}

QuickReportResult frmQuick::runBuilder(const QuickReportRequest& request) {
    switch (topics()[static_cast<size_t>(m_topic)].builder) {
        case Builder::Geo:
            return BuildGeoReport(request);
        case Builder::Industry:
            return BuildIndustryReport(request);
        case Builder::Product:
            // Only the product builder reads m_prodByInd.
            return BuildProductReport(request, m_prodByInd);
    }
    return {};
}

void frmQuick::cmdOK_Click() {
    if (m_building) {
        return;
    }
    // Checks the tree's selection rather than m_NodeResult, so a coded node picked earlier still
    // counts only while it is selected.
    if (m_TreeList->selectedNode() == nullptr) {
        ui::msgBox(QStringLiteral("You must select an item!"), ui::MsgStyle::OKOnly, kAppTitle);
        return;
    }
    if (!reportDatabaseOpen()) {
        return;
    }
    // The result is declared outside the block so it outlives the hourglass and key guard, which
    // end before the outcome is shown.
    QuickReportResult result;
    {
        ui::Hourglass busy;
        const ui::KeysBack keys(this);  // every control is disabled meanwhile
        setBuilding(true);
        // setBuilding(true) comes first, so progress callbacks during the build see m_building set
        // and the stop flag cleared.
        result = runBuilder(request());
        setBuilding(false);
    }
    showOutcome(result);
    // Set by closeEvent when a close was asked for during the build; the close is carried out only
    // now.
    if (m_closeAfterBuild) {
        close();
    }
}

// Each outcome of the builder ends in one place: a new viewer, a message, the modal no-data
// prompt, the error box, or nothing.
void frmQuick::showOutcome(const QuickReportResult& result) {
    switch (result.outcome) {
        case QuickReportResult::Built:
            try {
                // The viewer is opened on the topic's report key, which is upper-cased and looked
                // up there; a report that cannot be read is thrown and lands in the error box.
                frmCRView92::showReport(m_CRRptName, result.viewerTitle);
            } catch (...) {
                ShowError();
            }
            break;
        case QuickReportResult::NoSelection:
            ui::msgBox(result.message, ui::MsgStyle::OKOnly, kAppTitle);
            break;
        case QuickReportResult::NoData: {
            // The prompt is set up (View button, publication series, message) before it is shown
            // modally.
            frmAvail& prompt = frmAvail::load();
            if (!result.prompt.viewDataEnabled) {
                prompt.cmdView()->setEnabled(false);
            }
            if (!result.prompt.pubSer.isEmpty()) {
                frmAvail::setPubSer(result.prompt.pubSer);
            }
            frmAvail::setMsgText(result.prompt.msgText);
            prompt.showModal();
            break;
        }
        case QuickReportResult::Failed:
            // A failure may carry no error, in which case nothing is shown.
            if (result.error) {
                ShowError(*result.error);
            }
            break;
        case QuickReportResult::NotOpened:
        // Neither outcome shows anything further here.
        case QuickReportResult::Cancelled:
            break;
    }
}

void frmQuick::setBuilding(bool building) {
    m_building = building;
    m_stopRequested = false;
    // Clearing the timer on both start and end makes the first progress call of each build process
    // events at once.
    m_sinceEvents.invalidate();
    for (QWidget* control : std::initializer_list<QWidget*>{m_cboTopics, m_cmbTable, m_TreeList,
                                                            m_cmdOK, m_cmdCancel, m_cmdMoreInfo}) {
        control->setEnabled(!building);
    }
    m_lblProgress->clear();
    m_cmdStop->setVisible(building);
    m_cmdStop->setEnabled(building);
    if (!building) {
        // What the last click allowed.
        const ui::TreeNode* node = m_TreeList->selectedNode();
        // OK is enabled when nothing is selected, where cmdOK_Click then asks for a selection, or
        // when the selected node has a code.
        m_cmdOK->setEnabled(node == nullptr || !node->code().isEmpty());
    }
}

bool frmQuick::buildProgress(qint64 rows) {
    // The build runs on this thread: let the window paint and Stop be pressed, now and then
    // and once over. Events without end (another report placing its pages) would otherwise take
    // the thread from the build.
    if (!m_sinceEvents.isValid() || m_sinceEvents.elapsed() >= EventsEveryMs) {
        // Progress calls at 0, 10 and 30 ms process events at 0 ms (timer not yet valid) and at 30
        // ms (30 >= 25), but not at 10 ms.
        m_lblProgress->setText(QStringLiteral("%L1 rows").arg(rows));
        QApplication::processEvents();
        m_sinceEvents.start();
    }
    // Returning false tells the builder to stop; the flag is set by Stop or by a close asked for
    // mid-build.
    return !m_stopRequested;
}

void frmQuick::cmdStop_Click() {
    m_stopRequested = true;
    // Disabled after the first press, so the stop is asked for once per build.
    m_cmdStop->setEnabled(false);
}

void frmQuick::cmdMoreInfo_Click() {
    ui::msgBox(kMoreInfo, ui::MsgStyle::OKOnly | ui::MsgStyle::Information,
               QStringLiteral("More Information"));
}

// Runs on every activation of the window, not only the first.
void frmQuick::Form_Activate() {
    m_cboTopics->setVisible(true);
    // The whole topic list opens at its widest caption without a scroll bar.
    m_cboTopics->setMaxVisibleItems(22);
    if (QAbstractItemView* list = m_cboTopics->view()) {
        // The drop-down list is at least as wide as its widest caption, plus both frame borders
        // and 4 pixels.
        list->setMinimumWidth(list->sizeHintForColumn(0) + 2 * list->frameWidth() + 4);
    }
    if (m_SSSplitter1->indexOf(m_cboTopics) != 2) {
        // Puts the topic list back at splitter pane 2 if it has been moved elsewhere.
        m_SSSplitter1->insertWidget(2, m_cboTopics);
    }
    update();
}

bool frmQuick::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        // Form_Activate runs before the base handling of the same event.
        Form_Activate();
    }
    return QWidget::event(event);
}

void frmQuick::closeEvent(QCloseEvent* event) {
    if (m_building) {
        // The build stops at its next row count and leaves the previous report; the window
        // closes once it has returned.
        m_stopRequested = true;
        // cmdOK_Click checks this flag after the builder returns and closes the window then.
        m_closeAfterBuild = true;
        event->ignore();
        return;
    }
    // The next request loads a new window, whatever this one is still doing before it goes.
    if (theWindow<frmQuick>() == this) {
        // Cleared only when this window is the registered one.
        theWindow<frmQuick>() = nullptr;
    }
    event->accept();
}
