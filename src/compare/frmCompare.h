#pragma once

#include <QString>
#include <QWidget>
#include <memory>

#include "core/CompareRequest.h"
#include "core/FileFlags.h"
#include "core/Misc02Tips.h"
#include "core/WindowStatus.h"
#include "platform/db/Connection.h"
#include "tablewin/GridCellPresenter.h"
#include "tablewin/TableWindow.h"

class CompareCommands;
class GridLongCommand;
class GridRowCount;
class QMenuBar;
class QSplitter;
class QToolBar;

namespace db {
class Recordset;
}
namespace ui {
class DataGrid;
}

// The browse and compare window: one fixed query over one data table of its opener, the grid
// window. "Compare View" shows one industry across the areas of a geographic level; a browse
// view ("Browse View - ...") shows the opener's table with the columns chosen in the column
// chooser, applied at its first activation. Columns come from the data dictionary once, at
// load; the rows arrive in the background and are counted meanwhile. A failed load leaves it
// cancelled, to be unloaded at its first activation. The FileFlags are its public catalogue
// properties.
class frmCompare : public QWidget, public FileFlags, public TableWindow, public WindowStatus {
    Q_OBJECT
  public:
    explicit frmCompare(CompareRequest request, QWidget* parent = nullptr);
    ~frmCompare() override;

    // Opens the opener's file and builds the grid; reports its own errors.
    void Form_Load();
    // Each activation: the preferences, then a pending column choice (once); a cancelled
    // load unloads the window.
    void Form_Activate();

    bool Cancelled() const { return m_cancelled; }
    QString CurrentTblName() const override { return m_currentTblName; }
    // The rows the query selects, as text; waits for a count still running.
    QString MaxRow() const override;
    bool Counting() const override;
    short FootNotes() const { return m_cells->footNotes(); }
    void setFootNotes(short on) { m_cells->setFootNotes(on); }
    int RowHeightFlag() const { return m_rowHeightFlag; }
    void setRowHeightFlag(int flag) { m_rowHeightFlag = flag; }
    // The window's query, as it was run.
    QString SQLString() const { return m_sqlString; }
    const CompareRequest& request() const { return m_request; }

    // The display preferences on `grid` (this window's grid) and the toolbar's tips.
    // `HeadType` has no effect. Shows no message.
    void SetPrefs(ui::DataGrid& grid, const QString& HeadType) override;
    // Moves the current row: 0 the last, 1 the first, n row n (no further than MaxRow).
    void GotoRec(qint32 RecNum);
    // Applies the column choice of the request to the grid.
    void SetCols();

    db::Recordset* rsTable() const override { return m_rsTable.get(); }
    db::Recordset* rsClone() const override { return m_rsClone.get(); }
    ui::DataGrid* TDBGCompare() const { return m_grid; }
    QWidget& widget() override { return *this; }
    ui::DataGrid& grid() const override { return *m_grid; }
    QToolBar* tbGridView() const { return m_tbGridView; }
    QMenuBar* menuBar() const { return m_menuBar; }
    QSplitter* sssDataView() const { return m_sssDataView; }
    CompareCommands& commands() const { return *m_commands; }
    GridLongCommand& longCommand() const override { return *m_longCommand; }

    // While active: the current row of the rows counted.
    QString recordsText() const override;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void loadTable();
    void showRowStatus();
    bool isActiveWindow() const;

    CompareRequest m_request;
    bool m_cancelled = false;
    bool m_choicePending = false;
    QString m_currentTblName;
    QString m_sqlString;
    int m_rowHeightFlag = 0;

    db::Connection m_cnTable;
    std::unique_ptr<db::Recordset> m_rsTable;
    std::unique_ptr<db::Recordset> m_rsClone;

    QToolBar* m_tbGridView;
    QMenuBar* m_menuBar;
    QSplitter* m_sssDataView;
    ui::DataGrid* m_grid;
    std::unique_ptr<GridCellPresenter> m_cells;
    Misc02Tips m_codeTips;
    GridRowCount* m_rowCount;
    CompareCommands* m_commands;
    GridLongCommand* m_longCommand;
};

// Opens a new browse and compare window for `request`: a maximised child of the main window
// when there is one. Returns the window, or null when its load failed (the window is gone).
frmCompare* ShowCompare(const CompareRequest& request);
