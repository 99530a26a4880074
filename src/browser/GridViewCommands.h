#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "tablewin/CommandTable.h"

class QMenuBar;
class QPrinter;
class QToolBar;
class frmGridView;

namespace ui {
class DataGrid;
}

// The grid window's toolbar and menu bar, built from its command tables, and the small
// commands they run; the larger commands have units of their own.
class GridViewCommands : public QObject {
    Q_OBJECT
  public:
    GridViewCommands(frmGridView& window, QToolBar& toolbar, QMenuBar& menus);

    const ToolCommands& toolCommands() const { return m_tools; }
    QAction* button(const QString& key) const;
    QAction* item(const QString& name) const;

    // The window's SetPrefs: the display preferences on `grid` (the window's grid) and the
    // toolbar's tips. Errors go to the error box.
    void SetPrefs(ui::DataGrid& grid);
    // The window's SetGridButtons: Compare for a geography column, Footnote and footnote
    // colouring for a product-line column, Expand hidden.
    void SetGridButtons();
    // The window's GotoRec, run as its long command.
    void GotoRec(qint32 RecNum);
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

    frmGridView& m_window;
    QToolBar& m_toolbar;
    QMenuBar& m_menus;
    ToolCommands m_tools;
    std::function<std::unique_ptr<QPrinter>()> m_printer;
};
