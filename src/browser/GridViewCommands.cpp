/*
 * Builds the grid window's toolbar and menu bar from two command tables and runs the small
 * commands their entries name, handing larger ones to shared helpers together with the window.
 * Everything it needs of the window goes through GridViewHost, so the grid, recordset, long
 * command and filter pane are read when each command runs, not when it is built. Save As and Print
 * run through the window's GridLongCommand, each inside a CommandsDisabled guard built with the
 * Stop button; Save As also sets the filter pane aside until it ends. SetGridButtons reads the
 * grid's columns to decide which of Compare, Footnote and Expand are shown.
 */
#include "browser/GridViewCommands.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QToolBar>

#include "core/CompareRequest.h"
#include "core/DictQuery.h"
#include "core/DisplayPrefs.h"
#include "core/ErrorBox.h"
#include "core/FinderCriteria.h"
#include "core/FormFont.h"
#include "core/HeadCols.h"
#include "core/Shell.h"
#include "core/Tarvo2002.h"
#include "core/TreePane.h"
#include "export/GridSaveAs.h"
#include "platform/base/AppError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/ui/grid/DataGrid.h"
#include "platform/ui/grid/GridColumn.h"
#include "tablewin/GridJump.h"
#include "tablewin/GridLongCommand.h"
#include "tablewin/GridPrefs.h"
#include "tablewin/GridPrintCommands.h"
#include "tablewin/GridViewSql.h"
#include "tablewin/PrintPreviewGrid.h"
#include "tablewin/SharedGridCommands.h"
#include "tablewin/SharedMenus.h"
#include "tablewin/frmCCol.h"
#include "tablewin/frmSelCol.h"
#include "tablewin/frmSort.h"

namespace {

// The filter pane hidden while it lives, then shown at the width it had (left hidden when it
// was).
class FilterPaneAside {
  public:
    // The width is measured before ShowTreePane(0) hides the pane; measured afterwards, the box
    // would already be hidden and the pane would never come back.
    explicit FilterPaneAside(GridViewHost& window)
        : m_window(&window.widget()), m_twips(shownTwips(*window.cboCategory())) {
        ShowTreePane(0, m_window);
    }
    // A destructor is noexcept by default, so an AppError escaping here would end the program; it
    // is shown instead, and the save that ran inside this guard is not affected.
    ~FilterPaneAside() {
        try {
            ShowTreePane(m_twips, m_window);
        } catch (const AppError& error) {
            ShowError(error);
        }
    }
    // Not copyable, so the pane is restored exactly once, by the one guard that hid it.
    FilterPaneAside(const FilterPaneAside&) = delete;
    FilterPaneAside& operator=(const FilterPaneAside&) = delete;

  private:
    // The pane's width is taken from its category box, and 0 when the box is hidden, so the
    // destructor's ShowTreePane(0) leaves a hidden pane hidden. With a twip being 1/1440 inch, a
    // 200-pixel box at 96 dpi gives 3000 twips.
    static int shownTwips(const QComboBox& categories) {
        return categories.isHidden()
                   ? 0
                   : ui::pixelsToTwips(categories.width(), categories.logicalDpiX());
    }

    QWidget* m_window;
    int m_twips;
};

}  // namespace

// The object is parented to the window's widget, so Qt deletes it together with the window whose
// toolbar and menus it fills.
GridViewCommands::GridViewCommands(GridViewHost& window, QToolBar& toolbar, QMenuBar& menus)
    : QObject(&window.widget()),
      m_window(window),
      m_toolbar(toolbar),
      m_menus(menus),
      m_printer(DefaultPrinter) {
    // The tool table is kept after the toolbar is built because SetPrefs turns its tips on or off
    // later. toolTable runs in the body, after m_window is set, because its Expand entry asks the
    // window for the filter pane's action.
    m_tools = toolTable();
    buildToolbar(m_toolbar, m_tools);
    buildMenuBar(m_menus, menuTable());
    AddWindowList(m_menus);
}

// Each handler captures this, so the commands object must live as long as the toolbar that calls
// it.
ToolCommands GridViewCommands::toolTable() {
    return {
        {"Open", "Open", "Open New File", {}, false, true, [this] { mnuFileOpen_Click(); }},
        {"Save", "Save", "Save current grid", {}, false, true, [this] { mnuFileSaveAs_Click(); }},
        {"Print", "Print", "Print current grid", {}, false, true, [this] { mnuFilePrint_Click(); }},
        {"Sort", "Sort", "Sort current grid", {}, false, true, [this] { mnuFSort_Click(); }},
        // The key names the button for the code; the user reads what it does.
        {"GridSep",
         "Filters",
         "Expand/Collapse filter tree",
         {},
         true,
         true,
         [this] { gridSepClicked(); }},
        // Shown and read by the filter pane.
        {"Expand", "Expand", "Expand", {}, true, false, nullptr, m_window.expandAction()},
        {"Footnote",
         "Footnote",
         "Toggle Footnotes Description Window",
         {},
         true,
         false,
         [this] { footnoteClicked(); }},
        {"Compare", "Compare", "Compare Geographic level", "Compare", false, false,
         [this] { mnuFCompare_Click(); }},
        {"Stop", "Stop", "Stop", "Abort saving", false, false, [this] { stopClicked(); }},
    };
}

// The names in this table are the ones item() finds later; followColumns looks up mnuFCompare by
// name, so renaming an entry breaks that lookup.
MenuCommands GridViewCommands::menuTable() {
    const QString file = QStringLiteral("&File");
    const QString format = QStringLiteral("&Format");
    const QString go = QStringLiteral("&Format|Goto");
    MenuCommands items = {
        {file, "mnuFileNew", "&New", QKeySequence(Qt::CTRL | Qt::Key_N), nullptr, false},
        {file, "mnuFileOpen", "&Open...", QKeySequence(Qt::CTRL | Qt::Key_O),
         [this] { mnuFileOpen_Click(); }},
        {file, "mnuFileClose", "&Close", {}, [this] { mnuFileClose_Click(); }},
        {file, "-", {}, {}, nullptr},
        {file, "mnuFileSaveAs", "Save &As...", QKeySequence(Qt::CTRL | Qt::Key_S),
         [this] { mnuFileSaveAs_Click(); }},
        {file, "mnuFileProperties", "&Preferences...", {}, [this] { mnuFileProperties_Click(); }},
        {file, "-", {}, {}, nullptr},
        {file, "mnuFilePageSetup", "Print Set&up...", {}, [this] { mnuFilePageSetup_Click(); }},
        {file,
         "mnuFilePrintPreview",
         "Print Pre&view...",
         {},
         [this] { mnuFilePrintPreview_Click(); }},
        {file, "mnuFilePrint", "&Print...", QKeySequence(Qt::CTRL | Qt::Key_P),
         [this] { mnuFilePrint_Click(); }},
    };
    // Eight placeholder entries, mnuFileMRU(0) to mnuFileMRU(7), with no text and no handler.
    for (int i = 0; i < 8; ++i) {
        items.push_back({file, QStringLiteral("mnuFileMRU(%1)").arg(i), {}, {}, nullptr, false});
    }
    const MenuCommands rest = {
        {file, "-", {}, {}, nullptr},
        {file, "mnuFileExit", "E&xit", {}, [this] { mnuFileClose_Click(); }},
        {format, "mnuFTitle", "Customize &Title", {}, [this] { mnuFTitle_Click(); }},
        {format, "mnuFSelectCol", "Co&lumns...", {}, [this] { mnuFSelectCol_Click(); }},
        {format, "mnuFCCol", "&Create Column...", {}, [this] { mnuFCCol_Click(); }},
        {format, "mnuFSort", "&Sort...", {}, [this] { mnuFSort_Click(); }},
        {go, "mnuFGFirst", "&First Record", {}, [this] { mnuFGFirst_Click(); }},
        {go, "mnuFGRec", "&Record n...", {}, [this] { mnuFGRec_Click(); }},
        {go, "mnuFGLast", "Last Record", {}, [this] { mnuFGLast_Click(); }},
        {format,
         "mnuFCompare",
         "Compare &Geographic levels",
         {},
         [this] { mnuFCompare_Click(); },
         false},
        {QStringLiteral("Report &Viewer"), "mnuRGeo", "Available Geography", {}, nullptr, false},
    };
    // The window's own entries come first and the shared menus are appended after them, in that
    // order.
    items.insert(items.end(), rest.begin(), rest.end());
    const MenuCommands shared = SharedMenuCommands();
    items.insert(items.end(), shared.begin(), shared.end());
    return items;
}

// The toolbar action registered under the table's key.
QAction* GridViewCommands::button(const QString& key) const {
    return toolButton(m_toolbar, key);
}

QAction* GridViewCommands::item(const QString& name) const {
    return menuItem(m_menus, name);
}

// Footnote colouring is switched off first; SetGridButtons turns it back on when a product-line
// column is present. Tips show only when ToolTipsFlag is exactly 1. If any step throws an
// AppError, the error is shown and the steps after it are skipped.
void GridViewCommands::SetPrefs(ui::DataGrid& grid) {
    try {
        const DisplayPrefs& prefs = displayPrefs();
        m_window.setFootNotes(0);
        if (const Shell* main = shell()) {
            ApplyFormFont(&m_window.widget(), main->GlobalFont());
        }
        setToolTips(m_toolbar, m_tools, prefs.ToolTipsFlag == 1);
        ApplyGridPrefs(grid, m_window.rsTable());
    } catch (const AppError& error) {
        ShowError(error);
    }
}

// An AppError while the buttons are set is dropped without a message. The pointer is restored in
// either case.
void GridViewCommands::SetGridButtons() {
    try {
        if (followColumns()) {
            m_window.setFootNotes(-1);
        }
    } catch (const AppError&) {
    }
    ui::restorePointer();
}

// All three buttons and the Compare menu item are hidden first, then each column may show them
// again; Expand is never shown here. For example, columns GEO_ID and NPC show Compare and its menu
// item, show Footnote, and return true. Field names are compared exactly, including letter case.
bool GridViewCommands::followColumns() {
    for (const char* key : {"Compare", "Footnote", "Expand"}) {
        if (QAction* hidden = button(QLatin1String(key))) {
            hidden->setVisible(false);
        }
    }
    item(QStringLiteral("mnuFCompare"))->setVisible(false);
    bool productLines = false;
    const ui::DataGrid& grid = m_window.grid();
    for (int i = 0; i < grid.columnCount(); ++i) {
        const QString field = grid.column(i).dataField();
        if (field == QLatin1String("Geography") || field == QLatin1String("GEO_ID")) {
            button(QStringLiteral("Compare"))->setVisible(true);
            item(QStringLiteral("mnuFCompare"))->setVisible(true);
        } else if (field == QLatin1String("NPC") || field == QLatin1String("MATFUEL")) {
            button(QStringLiteral("Footnote"))->setVisible(true);
            productLines = true;
        }
    }
    return productLines;
}

// Stop is enabled again each time its visibility is set.
void GridViewCommands::showStop(bool shown) {
    QAction* stop = button(QStringLiteral("Stop"));
    stop->setVisible(shown);
    stop->setEnabled(true);
}

// Without a shell, nothing opens.
void GridViewCommands::mnuFileOpen_Click() {
    if (Shell* main = shell()) {
        main->runCommand(FrameCommand::FileOpen);
    }
}

void GridViewCommands::mnuFileClose_Click() {
    // Inside the frame the window closes with its frame.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(m_window.widget().parentWidget())) {
        frame->close();
    } else {
        m_window.widget().close();
    }
}

void GridViewCommands::mnuFileProperties_Click() {
    ChangeGridPreferences(m_window);
}

void GridViewCommands::mnuFTitle_Click() {
    CustomizeGridTitle(m_window);
}

void GridViewCommands::mnuFSort_Click() {
    SortGridRows(m_window);
}

void GridViewCommands::mnuFCCol_Click() {
    CreateGridColumn(m_window);
}

void GridViewCommands::mnuFilePageSetup_Click() {
    GridPageSetup(m_window.grid());
}

void GridViewCommands::mnuFilePrintPreview_Click() {
    PrintPreviewGrid(m_window.grid(), [this] { mnuFilePrint_Click(); });
}

// The request hands the save the grid, its recordset and the window's file name; the save runs its
// long work through runLong, and polls stopRequested and step from inside it.
void GridViewCommands::mnuFileSaveAs_Click() {
    saveas::GridSaveRequest request;
    request.grid = &m_window.grid();
    request.records = m_window.rsTable();
    // The count may still be running; the save needs it for its progress only.
    request.rowCount = m_window.Counting() ? -1 : m_window.MaxRow().toLongLong();
    request.shownFile = m_window.FileName();
    GridLongCommand& command = m_window.longCommand();
    // While any save runs, Stop is the window's one command: another command's dialog would
    // open inside the save, and a filter would re-query the rows being written.
    request.runLong = [this, &command](std::function<void()> save) {
        // The guards are destroyed in reverse order: the pane comes back first, then the other
        // commands are enabled again, even when the save throws.
        command.run([this, save = std::move(save)] {
            const CommandsDisabled others(m_toolbar, m_menus, button(QStringLiteral("Stop")));
            const FilterPaneAside pane(m_window);
            save();
        });
    };
    request.stopRequested = [&command] { return command.stopRequested(); };
    request.step = [&command] { return command.step(true); };
    saveas::SaveGridAs(request);
}

// The print runs as the window's long command: its events run between rows, Stop ends it and a
// close waits for it.
void GridViewCommands::mnuFilePrint_Click() {
    // The factory's unique_ptr becomes a shared_ptr that the job captures, so the printer lives as
    // long as the print job, not just as long as this call. A null result ends the command.
    std::shared_ptr<QPrinter> printer = m_printer();
    if (!printer) {
        return;  // no printer: the user has been told
    }
    GridLongCommand& command = m_window.longCommand();
    command.run([this, &command, printer] {
        const CommandsDisabled others(m_toolbar, m_menus, button(QStringLiteral("Stop")));
        // PrintGrid calls the step callback as it goes, which is where the long command can run
        // events and notice Stop.
        PrintGrid(m_window.grid(), *printer, [&command] { return command.step(); });
    });
}

// Row 1 is the first record.
void GridViewCommands::mnuFGFirst_Click() {
    GotoGridRow(m_window, 1);
}

// Passing 0 asks GotoGridRow for the last record.
void GridViewCommands::mnuFGLast_Click() {
    GotoGridRow(m_window, 0);
}

void GridViewCommands::mnuFGRec_Click() {
    GotoAskedRow(m_window);
}

// The hourglass covers the whole command, including the no-row message. The recordset must be open
// and positioned on a row, because the industry code and GEOTYPE are read from that row.
void GridViewCommands::mnuFCompare_Click() {
    ui::Hourglass busy;
    try {
        db::Recordset* rows = m_window.rsTable();
        if (!rows || !rows->isOpen() || rows->bof() || rows->eof()) {
            ui::msgBox(QStringLiteral("There is no current row to compare."));
            return;
        }
        // The industry field is the one the finder criteria name, not a column chosen in the grid.
        const QString industryField = finderCriteria().FieldName;
        CompareRequest request;
        request.file = m_window.FileName();
        request.table = m_window.CurrentTblName();
        request.title = m_window.grid().splitCaption();
        // A Null code compares as empty text.
        request.condition =
            CompareCondition(m_window.cnTable(), request.table, industryField,
                             TextOf(rows->field(industryField).value()),
                             TextOf(rows->field(QStringLiteral("GEOTYPE")).value()));
        if (Shell* main = shell()) {
            main->showCompareWindow(request);
        }
    } catch (const AppError& error) {
        ShowError(error);
    }
}

// The chooser is filled with one entry per grid column, skipping headings of type F, R or Z. A
// caption with no heading entry counts as type V and is listed. Each entry is checked when its
// column is visible. An AppError while filling shows the error and the dialog never opens.
void GridViewCommands::mnuFSelectCol_Click() {
    frmSelCol chooser(&m_window.widget());
    try {
        const ui::DataGrid& grid = m_window.grid();
        for (int i = 0; i < grid.columnCount(); ++i) {
            const ui::GridColumn& column = grid.column(i);
            const QString caption = frmSelCol::EntryText(column.caption());
            const auto& headings = lookups().gHeadCols;
            const QString type = headings.contains(caption)
                                     ? headings.item(caption)->FldType.toUpper()
                                     : QStringLiteral("V");
            if (type == QLatin1String("F") || type == QLatin1String("R") ||
                type == QLatin1String("Z")) {
                continue;
            }
            auto* entry = new QListWidgetItem(caption, chooser.lstColList());
            entry->setCheckState(column.isVisible() ? Qt::Checked : Qt::Unchecked);
        }
    } catch (const AppError& error) {
        ShowError(error);
        return;
    }
    // The pending column-selection flag is cleared before the modal dialog runs.
    folders().gColSelPending = false;
    ui::runModal(chooser);
    if (chooser.Cancelled()) {
        return;
    }
    CompareRequest request;
    request.file = m_window.FileName();
    request.table = m_window.CurrentTblName();
    // The new window gets the condition the window opened with; filters chosen in the pane since
    // then are not carried over.
    request.condition = m_window.InitialCondition();
    request.caption = QStringLiteral("Browse View - ") + m_window.widget().windowTitle();
    request.title = m_window.grid().splitCaption();
    request.columnChoice = true;
    // The columns the user chose, then the locked columns, in the order the chooser's lists hold
    // them.
    for (int i = 0; i < chooser.lsttmp()->count(); ++i) {
        request.chosenColumns << chooser.lsttmp()->item(i)->text();
    }
    for (int i = 0; i < chooser.lstLocked()->count(); ++i) {
        request.lockedColumns << chooser.lstLocked()->item(i)->text();
    }
    if (Shell* main = shell()) {
        main->showCompareWindow(request);
    }
}

void GridViewCommands::footnoteClicked() {
    // Releasing the button closes the footnote window; pressing it opens nothing.
    if (!button(QStringLiteral("Footnote"))->isChecked()) {
        if (Shell* main = shell()) {
            main->closeDocumentWindow();
        }
    }
}

// Released, the pane comes back at kTreePaneTwips, not at the width it had before it was hidden.
void GridViewCommands::gridSepClicked() {
    const bool pressed = button(QStringLiteral("GridSep"))->isChecked();
    ShowTreePane(pressed ? 0 : kTreePaneTwips, &m_window.widget());
}

// Stop ends both the running long command and the background row count.
void GridViewCommands::stopClicked() {
    m_window.longCommand().requestStop();
    m_window.setStopRequested(true);  // the row count too
}
