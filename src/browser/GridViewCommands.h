#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "tablewin/CommandTable.h"
#include "tablewin/TableWindow.h"

class QAction;
class QComboBox;
class QMenuBar;
class QPrinter;
class QToolBar;

namespace db {
class Connection;
}
namespace ui {
class DataGrid;
}

// What the grid window's own commands need of it beyond what every table window gives.
class GridViewHost : public TableWindow {
  public:
    // The data file the window opened, its connection, and the condition of its initial query
    // (" where ..." or empty).
    virtual QString FileName() const = 0;
    virtual db::Connection& cnTable() = 0;
    virtual QString InitialCondition() const = 0;
    // -1: product-line cells are coloured and show their footnotes; 0: not.
    virtual void setFootNotes(short on) = 0;
    // The filter pane's Expand button and category box.
    virtual QAction* expandAction() const = 0;
    virtual QComboBox* cboCategory() const = 0;
    // Stop also ends a row count still running.
    virtual void setStopRequested(bool stop) = 0;
};

// The grid window's toolbar and menu bar, built from its command tables, and the small
// commands they run; the larger commands have units of their own.
class GridViewCommands : public QObject {
    Q_OBJECT
  public:
    GridViewCommands(GridViewHost& window, QToolBar& toolbar, QMenuBar& menus);

    const ToolCommands& toolCommands() const { return m_tools; }
    QAction* button(const QString& key) const;
    QAction* item(const QString& name) const;

    // The window's SetPrefs: the display preferences on `grid` (the window's grid) and the
    // toolbar's tips. Errors go to the error box.
    void SetPrefs(ui::DataGrid& grid);
    // The window's SetGridButtons: Compare for a geography column, Footnote and footnote
    // colouring for a product-line column, Expand hidden.
    void SetGridButtons();
    // The Stop button, shown while a long command runs.
    void showStop(bool shown);

    void mnuFileOpen_Click();
    void mnuFileClose_Click();
    void mnuFileProperties_Click();
    void mnuFTitle_Click();
    void mnuFSort_Click();
    void mnuFCCol_Click();
    void mnuFilePageSetup_Click();
    void mnuFilePrintPreview_Click();
    void mnuFileSaveAs_Click();
    void mnuFilePrint_Click();
    void mnuFGFirst_Click();
    void mnuFGRec_Click();
    void mnuFGLast_Click();
    // The current row's industry across every area of its geographic level, in a new compare
    // window.
    void mnuFCompare_Click();
    // The column chooser, then a new browse window with the choice.
    void mnuFSelectCol_Click();
    // Releasing the Footnote button closes the footnote window.
    void footnoteClicked();
    // Pressed, GridSep hides the filter pane; released, shows it 3000 twips wide.
    void gridSepClicked();
    void stopClicked();
    // Where Print prints: the default printer; tests print to a file.
    void setPrinter(std::function<std::unique_ptr<QPrinter>()> printer) {
        m_printer = std::move(printer);
    }

  private:
    ToolCommands toolTable();
    bool followColumns();
    MenuCommands menuTable();

    GridViewHost& m_window;
    QToolBar& m_toolbar;
    QMenuBar& m_menus;
    ToolCommands m_tools;
    std::function<std::unique_ptr<QPrinter>()> m_printer;
};
