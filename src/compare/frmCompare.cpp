/*
 * Shows one table of a data file in a browse grid. The constructor builds the widgets and wires
 * the cell presenter and status bar to a background row count. Form_Load opens the request's file
 * and rows and builds the columns, and marks the window cancelled on failure. Form_Activate
 * applies preferences and a pending column choice, and closes a cancelled window. closeEvent
 * releases the count, the grid binding and the recordsets in that order, and ShowCompare hands the
 * window to ShowTableWindow with callbacks for these steps.
 */
#include "compare/frmCompare.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

#include "compare/BrowseColumns.h"
#include "compare/CompareCommands.h"
#include "core/DisplayPrefs.h"
#include "core/ErrorBox.h"
#include "core/FormFont.h"
#include "core/HelpIDs.h"
#include "core/InitGridColumns.h"
#include "core/OpenDataFile.h"
#include "core/Shell.h"
#include "core/Tarvo2002.h"
#include "platform/base/AppError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/grid/DataGrid.h"
#include "tablewin/GridColumnLoop.h"
#include "tablewin/GridJump.h"
#include "tablewin/GridLongCommand.h"
#include "tablewin/GridPrefs.h"
#include "tablewin/GridRowCount.h"
#include "tablewin/GridViewSql.h"
#include "tablewin/SharedGridCommands.h"
#include "tablewin/ShowTableWindow.h"

namespace {

// The main window's progress bar through a load: 0 hides it.
constexpr int ProgressHidden = 0;
// These are the steps that Form_Load and Form_Activate show on the progress bar; every activation
// ends with ProgressHidden.
constexpr int ProgressLoadStarted = 1;
constexpr int ProgressColumnsBuilt = 95;
constexpr int ProgressActivating = 99;

// Only these code columns colour their sector codes.
const QStringList StyledFields = {QStringLiteral("NAICS"), QStringLiteral("NPC"),
                                  QStringLiteral("MATFUEL"), QStringLiteral("NAICS2002"),
                                  QStringLiteral("NAICS1997")};

// The field whose one-character codes a value or computed column explains in misc02.
const QString ValueFlagsField = QStringLiteral("TARVF");

}  // namespace

// m_choicePending starts from the request and lets Form_Activate apply the column choice at most
// once.
frmCompare::frmCompare(CompareRequest request, QWidget* parent)
    : QWidget(parent),
      m_request(std::move(request)),
      m_choicePending(m_request.columnChoice),
      m_tbGridView(new QToolBar(this)),
      m_menuBar(new QMenuBar(this)),
      m_sssDataView(new QSplitter(Qt::Horizontal, this)),
      m_grid(new ui::DataGrid),
      m_cells(std::make_unique<GridCellPresenter>(*m_grid)),
      m_rowCount(new GridRowCount(this)),
      m_commands(new CompareCommands(*this, *m_tbGridView, *m_menuBar)),
      m_longCommand(new GridLongCommand([](bool) {}, [this] { close(); }, this)) {
    setObjectName(QStringLiteral("frmCompare"));
    setWindowTitle(m_request.caption.isEmpty() ? QStringLiteral("Compare View")
                                               : m_request.caption);
    setProperty("Tag", QStringLiteral("GRID"));
    m_tbGridView->setObjectName(QStringLiteral("tbGridView"));
    m_menuBar->setObjectName(QStringLiteral("mnuCompare"));
    m_sssDataView->setObjectName(QStringLiteral("sssDataView"));
    m_grid->setObjectName(QStringLiteral("TDBGCompare"));
    m_grid->setTableName(windowTitle());
    // The grid is created without a parent; the splitter takes it as its child.
    m_sssDataView->addWidget(m_grid);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(m_menuBar);
    layout->addWidget(m_tbGridView);
    layout->addWidget(m_sssDataView, 1);

    m_cells->setRowCountText([this] { return m_rowCount->shown(); });
    // A column without a data field, such as a value or computed column, takes its tip from the
    // TARVF codes. A code in a NAICS column is looked up under NAICS, and one in a computed column
    // under TARVF.
    m_cells->setCodeTips([this](const ui::GridColumn& column, const QString& code) {
        const QString field = column.dataField();
        return m_codeTips.tip(field.isEmpty() ? ValueFlagsField : field, code);
    });
    m_grid->tips().setScrollTips(true);
    connect(m_grid, &ui::DataGrid::rowColChanged, this, &frmCompare::showRowStatus);
    // The status bar belongs to the active window, so a finished count updates it only when this
    // window is active.
    connect(m_rowCount, &GridRowCount::counted, this, [this] {
        if (isActiveWindow()) {
            showRowStatus();
        }
    });
}

frmCompare::~frmCompare() {
    // The grid's row source refers to the recordset: unbind before it goes.
    m_grid->setDataSource(static_cast<ui::GridRowSource*>(nullptr));
}

// restorePointer runs after success, failure and the early return alike, which undoes loadTable's
// busy pointer.
void frmCompare::Form_Load() {
    try {
        loadTable();
    } catch (const AppError& error) {
        // Whatever failed, the window goes: a half-built grid shows nothing true.
        m_cancelled = true;
        ShowError(error);
    }
    ui::restorePointer();
}

void frmCompare::loadTable() {
    ui::setBusyPointer();
    showProgress(ProgressLoadStarted);
    SetFormHelpIDs(this, QStringLiteral("CSH_BROWSE_VIEW"));

    // The opener's own file, whatever file was opened since.
    if (!OpenDataFile(m_request.file, m_cnTable)) {
        m_cancelled = true;
        return;
    }
    m_currentTblName = m_request.table;
    m_sqlString = SelectAllFrom(m_cnTable, m_currentTblName, m_request.condition);
    m_rsTable = std::make_unique<db::Recordset>();
    OpenCountedRows(*m_grid, m_cnTable, *m_rsTable, *m_rowCount, m_currentTblName,
                    m_request.condition);
    // The clone is taken after the rows are open and is handed to the presenter together with the
    // table's recordset.
    m_rsClone = m_rsTable->clone();
    m_cells->setRecordsets(m_rsTable.get(), m_rsClone.get());

    SetStatus(QStringLiteral("Loading table..."), 1);
    LoadFileFlags(*this, m_currentTblName);
    InitGridColumns(*m_grid, m_rowCount->text().toLong(), Program,
                    m_request.title);  // 0 while counting
    ColumnLoopHooks hooks;
    hooks.progress = [](int percent) { showProgress(percent); };
    ColumnLoopRules rules;
    rules.dictionarySwitches = false;
    rules.valueColumnAlways = true;
    rules.styledFields = StyledFields;
    m_cells->setFlagFields(
        BuildGridColumns(*m_grid, *m_rsTable, m_currentTblName, Sector, hooks, rules));
    m_grid->rebind();

    showProgress(ProgressColumnsBuilt);
    SetStatus(QString());
}

void frmCompare::Form_Activate() {
    SetPrefs(*m_grid, QStringLiteral("1"));
    showProgress(ProgressActivating);
    // The choice is applied only on the first activation, and only while the program-wide
    // gColSelPending is set, which is then cleared. m_choicePending is cleared in any case, so
    // later activations never apply it.
    if (m_choicePending && folders().gColSelPending) {
        SetCols();
        folders().gColSelPending = false;
    }
    m_choicePending = false;
    // Preferences and the column choice are applied even to a cancelled window before it closes.
    if (m_cancelled) {
        showProgress(ProgressHidden);
        close();
        return;
    }
    showRowStatus();
    showProgress(ProgressHidden);
}

QString frmCompare::MaxRow() const {
    return m_rowCount->wait();
}

bool frmCompare::Counting() const {
    return m_rowCount->counting();
}

void frmCompare::SetPrefs(ui::DataGrid& grid, const QString& /*HeadType*/) {
    // Footnotes are switched off on every preference pass, whatever was set before.
    setFootNotes(0);
    if (const Shell* main = shell()) {
        ApplyFormFont(this, main->GlobalFont());
    }
    m_commands->setToolTips(displayPrefs().ToolTipsFlag == 1);
    try {
        ApplyGridPrefs(grid, m_rsTable.get());
    } catch (const AppError&) {
        // Preferences never stop the window: what cannot be applied stays as it was.
    }
}

void frmCompare::GotoRec(qint32 RecNum) {
    GotoGridRow(*this, RecNum);
}

void frmCompare::SetCols() {
    ApplyColumnChoice(*m_grid, m_request.chosenColumns, m_request.lockedColumns);
}

QString frmCompare::recordsText() const {
    return m_rowCount->rowStatus(m_rsTable.get());
}

void frmCompare::showRowStatus() {
    ShowWindowState(*this, StatusPanels::Records);
}

// Without a main window this one counts as active, so its status still shows.
bool frmCompare::isActiveWindow() const {
    const Shell* main = shell();
    if (!main) {
        return true;
    }
    const QMdiSubWindow* active = main->activeChildWindow(true);
    return active && active->widget() == this;
}

void frmCompare::closeEvent(QCloseEvent* event) {
    // The close callback given to m_longCommand in the constructor is what closes the window once
    // the command stops.
    if (m_longCommand->deferClose()) {
        event->ignore();  // the jump stops, then closes the window
        return;
    }
    // The count stops first. Then the grid is unbound and the presenter cleared before the
    // recordsets go, clone before table, so nothing still refers to them.
    m_rowCount->stop();
    m_grid->setDataSource(static_cast<ui::GridRowSource*>(nullptr));
    m_cells->setRecordsets(nullptr, nullptr);
    m_rsClone.reset();
    m_rsTable.reset();
    ShowLauncherIfLastWindow();
    event->accept();
}

// The raw pointer is taken before ownership moves into ShowTableWindow. The four callbacks load
// the window, report Cancelled, activate it and return its grid.
frmCompare* ShowCompare(const CompareRequest& request) {
    auto window = std::make_unique<frmCompare>(request);
    frmCompare* compare = window.get();
    return static_cast<frmCompare*>(ShowTableWindow(
        std::move(window),
        {[compare] { compare->Form_Load(); }, [compare] { return compare->Cancelled(); },
         [compare] { compare->Form_Activate(); }, [compare] { return compare->TDBGCompare(); }}));
}
