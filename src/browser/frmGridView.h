#pragma once

#include <QString>
#include <QWidget>
#include <memory>

#include "browser/GridFilterPane.h"
#include "browser/GridViewCommands.h"
#include "core/FileFlags.h"
#include "core/GridOpenRequest.h"
#include "core/WindowStatus.h"
#include "platform/db/Connection.h"
#include "tablewin/GridCellPresenter.h"

class GridCellReference;
class GridLongCommand;
class GridRowCount;
class GridViewCommands;
class QComboBox;
class QLabel;
class QListWidget;
class QMenuBar;
class QPushButton;
class QSplitter;
class QToolBar;

namespace db {
class Recordset;
}  // namespace db
namespace ui {
class DataGrid;
class OnDemandTree;
}  // namespace ui

// The grid window: one published data table, under the finder's geography and industry
// choice, with headings, number formats and code titles from the data dictionary, beside the
// filter pane. A new window per table; its load (Form_Load) opens the file and builds
// everything, and a cancelled or failed open leaves it in the cancelled state, to be unloaded
// at its first activation. The FileFlags are its public catalogue properties.
class frmGridView : public QWidget, public FileFlags, public GridViewHost, public WindowStatus {
    Q_OBJECT
  public:
    // A window for the request's data file and criteria, opened by Form_Load.
    explicit frmGridView(GridOpenRequest request, QWidget* parent = nullptr);
    ~frmGridView() override;

    // Opens the window's file and builds the window, reporting its own errors.
    void Form_Load();
    // The window became the active child: a cancelled load unloads it, otherwise the status
    // bar shows its row position.
    void Form_Activate();

    // The load failed or the no-data prompt was declined.
    bool Cancelled() const { return m_cancelled; }
    // The toolbar's Stop; long commands check it between their steps.
    bool StopRequested() const { return m_stopRequested; }
    // Stop also ends a row count still running (MaxRow then stays empty).
    void setStopRequested(bool stop) override;

    QString CurrentTblName() const override { return m_currentTblName; }
    // The rows of the window's query, as text. They are counted in the background while the
    // rows arrive; reading MaxRow waits for the count (the window's own displays never do).
    QString MaxRow() const override;
    bool Counting() const override;
    short FootNotes() const { return m_cells->footNotes(); }
    void setFootNotes(short on) override { m_cells->setFootNotes(on); }
    int RowHeightFlag() const { return m_rowHeightFlag; }
    void setRowHeightFlag(int flag) { m_rowHeightFlag = flag; }
    QString SQLString() const { return m_sqlString; }
    void setSQLString(const QString& sql) { m_sqlString = sql; }
    // The data file the window opened (before its load: the one it was given; the path may
    // move to another data drive), and the condition of its initial query (" where ..." or
    // empty): what the Columns command hands to the browse window.
    QString FileName() const override { return m_fileName; }
    QString InitialCondition() const override { return m_initialCondition; }

    // Applies the display preferences to `grid` (this window's grid): fonts, shading, grid
    // lines, cell tips, the row-number column, merging. `HeadType` has no effect.
    void SetPrefs(ui::DataGrid& grid, const QString& HeadType) override;
    // Follows the grid's columns: Compare for a geography column, Footnote and footnote
    // colouring for a product-line column; Expand hidden.
    void SetGridButtons();
    // Moves the current row: 0 the last row, 1 the first, n row n (no further than MaxRow).
    void GotoRec(qint32 RecNum);

    // The initial condition for the finder's geography and industry codes (" where ..." or
    // empty). Codes go in as quoted literals; the industry field is checked against the table.
    QString getSQLString(const QString& GeoNum, const QString& NaicsNum,
                         const QString& FldItem = {}, const QString& YearNum = {}) const;

    // The filter pane's category slots (0 .. GridFilterPane::SlotCount - 1): field, title and
    // stub table of each category, with the condition and filter-list text kept in each.
    QString strTreeFld(int slot) const { return m_filterPane->slot(slot).field; }
    QString strTreeTitle(int slot) const { return m_filterPane->slot(slot).title; }
    QString strTreeTable(int slot) const { return m_filterPane->slot(slot).table; }
    QString strFilter(int slot) const { return m_filterPane->slot(slot).filter; }
    QString strShopText(int slot) const { return m_filterPane->slot(slot).shopText; }
    int curTreeIdx() const { return m_filterPane->curTreeIdx(); }

    db::Connection& cnTable() override { return m_cnTable; }
    db::Recordset* rsTable() const override { return m_rsTable.get(); }
    db::Recordset* rsClone() const override { return m_rsTableClone.get(); }

    QToolBar* tbGridView() const { return m_tbGridView; }
    QMenuBar* menuBar() const { return m_menuBar; }
    GridViewCommands& commands() const { return *m_commands; }
    GridLongCommand& longCommand() const override { return *m_longCommand; }
    GridCellReference& cellReference() const { return *m_reference; }
    QSplitter* sssDataView() const { return m_sssDataView; }
    GridFilterPane* filterPane() const { return m_filterPane; }
    QLabel* lblHeader() const { return m_filterPane->lblHeader(); }
    QComboBox* cboCategory() const override { return m_filterPane->cboCategory(); }
    ui::OnDemandTree* ssGridTree() const { return m_filterPane->ssGridTree(); }
    QPushButton* sscmdReset() const { return m_filterPane->sscmdReset(); }
    QListWidget* lstShop() const { return m_filterPane->lstShop(); }
    QPushButton* cmdArrow() const { return m_filterPane->cmdArrow(); }
    ui::DataGrid* TDBGGridView() const { return m_grid; }
    QWidget& widget() override { return *this; }
    ui::DataGrid& grid() const override { return *m_grid; }
    QAction* expandAction() const override;

    // While active: the file's path, and the current row of the rows counted.
    QString statusLineText() const override { return m_fileName; }
    QString recordsText() const override;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void loadTable();
    void LoadTreeFlds();
    void showRowStatus();
    void openRows(const QString& condition);
    void requery(const QString& where);
    void onCounted(qint64 count);
    bool isActiveGridWindow() const;

    bool m_cancelled = false;
    bool m_stopRequested = false;
    QString m_currentTblName;
    int m_rowHeightFlag = 0;
    QString m_sqlString;
    QString m_fileName;
    FinderCriteria m_criteria;  // the finder's, as they stood when the table was asked for
    QString m_initialCondition;

    db::Connection m_cnTable;
    std::unique_ptr<db::Recordset> m_rsTable;
    std::unique_ptr<db::Recordset> m_rsTableClone;

    QToolBar* m_tbGridView;
    QMenuBar* m_menuBar;
    QSplitter* m_sssDataView;
    GridFilterPane* m_filterPane;
    ui::DataGrid* m_grid;
    std::unique_ptr<GridCellPresenter> m_cells;
    GridRowCount* m_rowCount;
    GridViewCommands* m_commands;
    GridLongCommand* m_longCommand;
    GridCellReference* m_reference;
};

// Opens the data file `file` in a new grid window: a maximised child of the main window when
// there is one. `caption` replaces the window's own caption "GridView" when given. Returns the
// window, or null when its load was cancelled (the window is gone then).
frmGridView* ShowGridView(GridOpenRequest request);
