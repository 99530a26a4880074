/*
 * Opens a data file, queries its table with the finder's geography and industry condition, binds
 * the rows to the grid, and counts them in the background while they arrive. ShowGridView calls
 * Form_Load and then Form_Activate; a load that fails or is declined sets m_cancelled, and the
 * first activation then closes the window. After the load, the filter pane's requery signal
 * reopens the rows with a new WHERE part, while m_sqlString and the initial condition keep the
 * opening query. A clone of the rows serves the unbound cells and the cell reference, and the
 * toolbar and menu commands are handed to GridViewCommands.
 */
#include "browser/frmGridView.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

#include "browser/GridCellReference.h"
#include "browser/GridViewCommands.h"
#include "core/CatalogueTitles.h"
#include "core/DisplayPrefs.h"
#include "core/ErrorBox.h"
#include "core/FinderCriteria.h"
#include "core/GridRecordsets.h"
#include "core/HelpIDs.h"
#include "core/InitGridColumns.h"
#include "core/OpenDataFile.h"
#include "core/Shell.h"
#include "core/SymbolArrays.h"
#include "core/Tarvo2002.h"
#include "core/TreePane.h"
#include "platform/base/AppError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/Twips.h"
#include "platform/ui/grid/DataGrid.h"
#include "tablewin/ComputedColumn.h"
#include "tablewin/GridColumnLoop.h"
#include "tablewin/GridLongCommand.h"
#include "tablewin/GridRowCount.h"
#include "tablewin/GridViewSql.h"
#include "tablewin/SharedGridCommands.h"
#include "tablewin/ShowTableWindow.h"
#include "tablewin/frmAvail.h"

namespace {

// The filter category for data values; it is added only when the display preferences' FormatFlag
// is not 0.
const QString kDataItemByValue = QStringLiteral("Data item by Value");
// The caption of a window opened from File > Open, which names no table.
const QString kDesignCaption = QStringLiteral("GridView");

// The main window's progress bar through a load: 0 hides it.
constexpr int ProgressHidden = 0;
// Progress points in the order a load passes them: started, columns built, then activating, before
// the bar is hidden.
constexpr int ProgressLoadStarted = 1;
constexpr int ProgressColumnsBuilt = 96;
constexpr int ProgressActivating = 99;

}  // namespace

// GridViewCommands' constructor already calls expandAction(), which reads m_filterPane, so the
// pane must exist before m_commands is built. The long command's callbacks call m_commands. The
// cell reference reads the clone through a lambda, so it sees whichever clone the latest requery
// made.
frmGridView::frmGridView(GridOpenRequest request, QWidget* parent)
    : QWidget(parent),
      m_fileName(std::move(request.file)),
      m_criteria(std::move(request.criteria)),
      m_tbGridView(new QToolBar(this)),
      m_menuBar(new QMenuBar(this)),
      m_sssDataView(new QSplitter(Qt::Horizontal, this)),
      m_filterPane(new GridFilterPane),
      m_grid(new ui::DataGrid),
      m_cells(std::make_unique<GridCellPresenter>(*m_grid)),
      m_rowCount(new GridRowCount(this)),
      m_commands(new GridViewCommands(*this, *m_tbGridView, *m_menuBar)),
      m_longCommand(new GridLongCommand([this](bool shown) { m_commands->showStop(shown); },
                                        [this] { m_commands->mnuFileClose_Click(); }, this)),
      m_reference(new GridCellReference(
          *m_grid, [this] { return m_rsTableClone.get(); }, this)) {
    setObjectName(QStringLiteral("frmGridView"));
    setWindowTitle(kDesignCaption);
    setProperty("Tag", QStringLiteral("GRID"));
    m_tbGridView->setObjectName(QStringLiteral("tbGridView"));
    m_menuBar->setObjectName(QStringLiteral("mnuGridView"));
    m_sssDataView->setObjectName(QStringLiteral("sssDataView"));
    m_grid->setObjectName(QStringLiteral("TDBGGridView"));

    // The pane and the grid are created without a parent; adding them to the splitter makes them
    // its children.
    m_sssDataView->addWidget(m_filterPane);
    m_sssDataView->addWidget(m_grid);
    // Only the grid stretches, so resizing the window leaves the pane's width unchanged.
    m_sssDataView->setStretchFactor(1, 1);
    // Opened at the width GridSep and Save As give it back, so neither narrows the pane.
    m_sssDataView->setSizes({ui::twipsToPixels(kTreePaneTwips, *this), QWIDGETSIZE_MAX});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(m_menuBar);
    layout->addWidget(m_tbGridView);
    layout->addWidget(m_sssDataView, 1);

    // The count text is read each time it is needed, so it follows the background count.
    m_cells->setRowCountText([this] { return m_rowCount->shown(); });
    m_grid->tips().setScrollTips(true);
    connect(m_grid, &ui::DataGrid::rowColChanged, this, &frmGridView::showRowStatus);
    connect(m_rowCount, &GridRowCount::counted, this, &frmGridView::onCounted);

    connect(m_filterPane, &GridFilterPane::requery, this, &frmGridView::requery);
    // The data-item tree lists columns whose number format starts with "#,##0" and that are not
    // computed, as caption and field (the column's tag). The lambda reads the grid when it is
    // called, not when it is set.
    m_filterPane->setDataItems([this] {
        std::vector<std::pair<QString, QString>> items;
        for (int i = 0; i < m_grid->columnCount(); ++i) {
            const ui::GridColumn& column = m_grid->column(i);
            if (column.numberFormat().startsWith(QLatin1String("#,##0")) &&
                !computedFormula(column)) {
                items.emplace_back(column.caption(), column.tag().toString());
            }
        }
        return items;
    });
}

frmGridView::~frmGridView() {
    // The grid's row source refers to the recordset: unbind before it goes.
    m_grid->setDataSource(static_cast<ui::GridRowSource*>(nullptr));
}

// Only the geography and industry codes are used; the condition depends on the table and on the
// finder's industry field name.
QString frmGridView::getSQLString(const QString& GeoNum, const QString& NaicsNum,
                                  const QString& /*FldItem*/, const QString& /*YearNum*/) const {
    return FinderCondition(m_cnTable, m_currentTblName, GeoNum, NaicsNum, m_criteria.NaicsFldName);
}

// Any exception, not only an AppError, ends the load.
void frmGridView::Form_Load() {
    try {
        loadTable();
    } catch (...) {
        // A failed load is reported and removes the window: nothing half set up stays open.
        m_cancelled = true;
        ShowError();
        ui::restorePointer();
    }
}

// Steps in order: open the file, build the finder condition, open and count the rows, offer all
// rows when none match, then build the filter categories and the grid columns.
void frmGridView::loadTable() {
    ui::setBusyPointer();
    showProgress(ProgressLoadStarted);
    SetFormHelpIDs(this, QStringLiteral("CSH_DATA_TABLE_WINDOW"));

    // No opened file cancels the load without an error message.
    const std::optional<OpenedFile> opened = OpenDataFile(m_fileName, m_cnTable);
    if (!opened) {
        m_cancelled = true;
        ui::restorePointer();
        return;
    }
    m_fileName = opened->path;
    m_currentTblName = opened->shortName;
    if (m_criteria.GridTitle.isEmpty()) {
        m_criteria.GridTitle = CatalogueFileTitle(m_currentTblName);
    }
    // ShowGridView sets any caption before the load runs, so a named window keeps its caption as
    // the grid's table name; otherwise the table name is used.
    m_grid->setTableName(windowTitle() == kDesignCaption ? m_currentTblName : windowTitle());
    const QString selectAll = SelectAllFrom(m_cnTable, m_currentTblName);

    const FinderCriteria& finder = m_criteria;
    // A table without the finder's industry field (a file on the 1997 basis while a 2002
    // industry is chosen) holds no row of that industry: the no-data prompt offers all rows.
    QString condition;
    bool noIndustryField = false;
    try {
        condition = getSQLString(finder.GeoCode, finder.IndCode);
    } catch (const AppError& error) {
        // Any error other than ItemNotFound goes on to Form_Load, which reports it.
        if (error.number() != err::ItemNotFound) {
            throw;
        }
        noIndustryField = true;
    }
    if (!finder.GeoCode.isEmpty()) {
        m_filterPane->addFilterText(LabelText(finder.GeoCodeLabel));
    }
    if (!finder.IndCode.isEmpty()) {
        m_filterPane->addFilterText(LabelText(finder.IndCodeLabel));
    }
    m_sqlString = selectAll + condition;
    m_initialCondition = condition;
    // The rows are counted in the background while they arrive; a query that brings no row at
    // all counts 0, which is all the no-data prompt needs to know.
    m_rsTable = std::make_unique<db::Recordset>();
    // With no industry field, no query runs and the prompt below comes next.
    if (!noIndustryField) {
        openRows(condition);
    }

    if (noIndustryField || m_rowCount->text() == QLatin1String("0")) {
        frmAvail& prompt = frmAvail::load();
        prompt.cmdView()->setEnabled(true);
        const Shell* main = shell();
        frmAvail::setPubSer(main ? main->PubSer() : QString());
        frmAvail::setMsgText(
            QStringLiteral("No records found with current selection criteria.\nWould you like "
                           "to view all records?"));
        prompt.showModal();
        if (frmAvail::Cancelled()) {
            m_cancelled = true;
            ui::restorePointer();
            return;
        }
        // Accepted, the window opens every row and forgets the finder's condition and its filter
        // texts, so no filter is listed for the all-rows view.
        m_sqlString = selectAll;
        m_initialCondition.clear();
        m_filterPane->clearFilterTexts();
        openRows(QString());
    }
    // The clone is made only once the final rows are open, so the cells read the same query the
    // grid shows.
    m_rsTableClone = m_rsTable->clone();
    m_cells->setRecordsets(m_rsTable.get(), m_rsTableClone.get());
    SetStatus(QStringLiteral("Loading table..."), 1);
    ui::setBusyPointer();

    // Categories are placed in slots before the pane gets its source and before the column loop
    // adds category headings to the list.
    LoadTreeFlds();
    LoadFileFlags(*this, m_currentTblName);
    m_filterPane->setSource(&m_cnTable, m_currentTblName, *this);
    InitGridColumns(*m_grid, m_rowCount->text().toLong(), Program,
                    m_criteria.GridTitle);  // 0 while counting
    ColumnLoopHooks hooks;
    hooks.addCategory = [this](const QString& heading) { m_filterPane->addCategory(heading); };
    hooks.progress = [](int percent) { showProgress(percent); };
    m_cells->setFlagFields(BuildGridColumns(*m_grid, *m_rsTable, m_currentTblName, Sector, hooks));
    // The data-item category comes after every column's category.
    if (displayPrefs().FormatFlag != 0) {
        m_filterPane->addCategory(kDataItemByValue);
    }
    m_grid->rebind();

    showProgress(ProgressColumnsBuilt);
    SetStatus(QString());
    SetStatus(m_fileName);
    ui::restorePointer();
}

// Opens rsTable on SQLString, bound to the grid, and starts counting the rows of `condition`.
void frmGridView::openRows(const QString& condition) {
    OpenCountedRows(*m_grid, m_cnTable, *m_rsTable, *m_rowCount, m_currentTblName, condition);
}

// The filter pane's new condition: the rows and their count again, and a clone of the new
// rows for the unbound cells. SQLString keeps the query the window opened with.
void frmGridView::requery(const QString& where) {
    ui::Hourglass busy;
    try {
        m_cells->setRecordsets(nullptr, nullptr);
        m_rsTableClone.reset();
        openRows(where);
        m_rsTableClone = m_rsTable->clone();
        m_cells->setRecordsets(m_rsTable.get(), m_rsTableClone.get());
        m_grid->rebind();
        if (isActiveGridWindow()) {
            showRowStatus();
        }
    } catch (const AppError& error) {
        ShowError(error);
    }
}

// Counts above kApproximateCountAbove are given to the grid as approximate counts. Only the active
// window updates the status bar.
void frmGridView::onCounted(qint64 count) {
    if (count > kApproximateCountAbove) {
        m_grid->setApproximateCount(count);
    }
    if (isActiveGridWindow()) {
        showRowStatus();
    }
}

bool frmGridView::Counting() const {
    return m_rowCount->counting();
}

// Blocks until the background count ends, then returns its text.
QString frmGridView::MaxRow() const {
    return m_rowCount->wait();
}

// Stopping also ends a count that is still running; clearing the request leaves the count as it
// is.
void frmGridView::setStopRequested(bool stop) {
    m_stopRequested = stop;
    if (stop) {
        m_rowCount->stop();
    }
}

// With no shell, the window counts as active.
bool frmGridView::isActiveGridWindow() const {
    const Shell* main = shell();
    if (!main) {
        return true;
    }
    const QMdiSubWindow* active = main->activeChildWindow(true);
    return active && active->widget() == this;
}

// placeCategory fails only when no free slot is left. The loop goes on after a failure, so later
// fields with a fixed slot can still be placed; each failure beeps and sets the status text again.
void frmGridView::LoadTreeFlds() {
    for (const FilterField& filter : FilterFields(m_currentTblName)) {
        if (!m_filterPane->placeCategory(filter.field, lookups().gFieldHeadings.value(filter.field),
                                         filter.stubTable)) {
            QApplication::beep();
            SetStatus(
                QStringLiteral("Too many fields have showrow checked!  Not all filter trees being "
                               "generated"));
        }
    }
}

// A cancelled load closes the window on its first activation. Otherwise the preferences come
// before the buttons, and a count that has ended is taken in before the row status is shown.
void frmGridView::Form_Activate() {
    if (m_cancelled) {
        showProgress(ProgressHidden);
        close();
        return;
    }
    SetPrefs(*m_grid, QStringLiteral("1"));
    SetGridButtons();
    showProgress(ProgressActivating);
    m_rowCount->takeIfEnded();
    showRowStatus();
    showProgress(ProgressHidden);
}

void frmGridView::SetPrefs(ui::DataGrid& grid, const QString& /*HeadType*/) {
    m_commands->SetPrefs(grid);
}

void frmGridView::SetGridButtons() {
    m_commands->SetGridButtons();
}

QAction* frmGridView::expandAction() const {
    return m_filterPane->expandAction();
}

void frmGridView::GotoRec(qint32 RecNum) {
    GotoGridRow(*this, RecNum);
}

QString frmGridView::recordsText() const {
    return m_rowCount->rowStatus(m_rsTable.get());
}

void frmGridView::showRowStatus() {
    ShowWindowState(*this, StatusPanels::Records);
}

// While a long command runs, the close is refused; the command closes the window once it has
// stopped. The count is stopped and the grid unbound before the recordsets go. A cancelled window
// skips that release.
void frmGridView::closeEvent(QCloseEvent* event) {
    if (m_longCommand->deferClose()) {
        event->ignore();  // the command stops, then closes the window
        return;
    }
    ui::setBusyPointer();
    m_rowCount->stop();
    if (!m_cancelled) {
        m_grid->setDataSource(static_cast<ui::GridRowSource*>(nullptr));
        m_cells->setRecordsets(nullptr, nullptr);
        m_rsTableClone.reset();
        m_rsTable.reset();
    }
    ShowLauncherIfLastWindow();
    ui::restorePointer();
    event->accept();
}

// The caption is set before ShowTableWindow runs the load, which compares the window title with
// the design caption. The four callbacks give the shared opener the window's load, its cancelled
// state, its activation and its grid.
frmGridView* ShowGridView(GridOpenRequest request) {
    const QString caption = request.caption;
    auto window = std::make_unique<frmGridView>(std::move(request));
    if (!caption.isEmpty()) {
        window->setWindowTitle(caption);
    }
    frmGridView* grid = window.get();
    return static_cast<frmGridView*>(ShowTableWindow(
        std::move(window),
        {[grid] { grid->Form_Load(); }, [grid] { return grid->Cancelled(); },
         [grid] { grid->Form_Activate(); }, [grid] { return grid->TDBGGridView(); }}));
}
