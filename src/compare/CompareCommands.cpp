/*
 * Builds the browse and compare window's toolbar and menu bar from two command tables, whose
 * handlers capture this object and forward to the shared grid commands with the window. Entries
 * without a handler are still built but disabled, and the menu table ends with the shared menu
 * entries. The object is a child of the window's widget, so it and its handlers live as long as
 * the window.
 */
#include "compare/CompareCommands.h"

#include <QAction>
#include <QMenuBar>
#include <QToolBar>

#include "core/ErrorBox.h"
#include "core/Shell.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/grid/DataGrid.h"
#include "tablewin/PrintPreviewGrid.h"
#include "tablewin/SharedGridCommands.h"
#include "tablewin/SharedMenus.h"
#include "tablewin/TableWindow.h"

namespace {

// What the toolbar's Open, Save and Print buttons do in this window: only say their word.
std::function<void()> sayWord(const char* word) {
    // Open, Save and Print only put their word in the status bar; the captured text points at a
    // string literal, so it stays valid for every call.
    return [text = QLatin1String(word)] { SetStatus(text); };
}

}  // namespace

CompareCommands::CompareCommands(TableWindow& window, QToolBar& toolbar, QMenuBar& menus)
    : QObject(&window.widget()), m_window(window), m_toolbar(toolbar), m_menus(menus) {
    // The tool table is kept because setToolTips needs it again after construction.
    m_tools = toolTable();
    buildToolbar(m_toolbar, m_tools);
    // Buttons without an action here (the filter pane's and the map's) stay, greyed.
    for (const ToolCommand& tool : m_tools) {
        if (!tool.handler) {
            if (QAction* idle = toolButton(m_toolbar, tool.key)) {
                idle->setEnabled(false);
            }
        }
    }
    const MenuCommands items = menuTable();
    buildMenuBar(m_menus, items);
    AddWindowList(m_menus);
    // The window has no file commands of its own: those items stay, greyed.
    for (const MenuCommand& command : items) {
        // Separators carry the name "-" and are passed over, since they are no named item to look
        // up.
        if (!command.handler && command.name != QLatin1String("-")) {
            if (QAction* idle = item(command.name)) {
                idle->setEnabled(false);
            }
        }
    }
}

// Each handler lambda captures this, so the table is built per object; the filter pane and map
// entries have no handler and are greyed by the constructor.
ToolCommands CompareCommands::toolTable() {
    return {
        {"Open", "Open", "Open New File", "Open", false, true, sayWord("open")},
        {"Save", "Save", "Save current grid", "Save", false, true, sayWord("save")},
        {"Print", "Print", "Print current grid", "Print", false, true, sayWord("print")},
        {"Sort", "Sort", "Sort current grid", "Sort", false, true, [this] { mnuFSort_Click(); }},
        {"GridSep", "Filters", "Expand/Collapse filter tree", "GridSep", false, true, nullptr},
        // Past the buttons the tips preference reaches: "Map" either way.
        {"Map", "Map", {}, "Map", false, true, nullptr},
    };
}

// Only items with a handler do anything here; Open, Page Setup, Print, Exit and Columns are listed
// without one and end up greyed.
MenuCommands CompareCommands::menuTable() {
    const QString file = QStringLiteral("&File");
    const QString format = QStringLiteral("&Format");
    const QString go = QStringLiteral("&Format|Goto");
    MenuCommands items = {
        {file, "mnuFileOpen", "&Open...", QKeySequence(Qt::CTRL | Qt::Key_O), nullptr},
        {file, "mnuFileProperties", "&Preferences...", {}, [this] { mnuFileProperties_Click(); }},
        {file, "-", {}, {}, nullptr},
        {file, "mnuFilePageSetup", "Print Set&up...", {}, nullptr},
        {file,
         "mnuFilePrintPreview",
         "Print Pre&view...",
         {},
         [this] { mnuFilePrintPreview_Click(); }},
        {file, "mnuFilePrint", "&Print...", QKeySequence(Qt::CTRL | Qt::Key_P), nullptr},
        {file, "-", {}, {}, nullptr},
        {file, "mnuFileExit", "E&xit", {}, nullptr},
        {format, "mnuFTitle", "Customize Title", {}, [this] { mnuFTitle_Click(); }},
        {format, "mnuFSelectCol", "Columns...", {}, nullptr},
        {format, "mnuFCCol", "&Create Column...", {}, [this] { mnuFCCol_Click(); }},
        {format, "mnuFSort", "&Sort...", {}, [this] { mnuFSort_Click(); }},
        {go, "mnuFGFirst", "&First Record", {}, [this] { mnuFGFirst_Click(); }},
        {go, "mnuFGRec", "&Record n...", {}, [this] { mnuFGRec_Click(); }},
        {go, "mnuFGLast", "Last Record", {}, [this] { mnuFGLast_Click(); }},
    };
    // The shared entries come after this window's own in the list handed to buildMenuBar.
    const MenuCommands shared = SharedMenuCommands();
    items.insert(items.end(), shared.begin(), shared.end());
    return items;
}

QAction* CompareCommands::button(const QString& key) const {
    return toolButton(m_toolbar, key);
}

QAction* CompareCommands::item(const QString& name) const {
    return menuItem(m_menus, name);
}

void CompareCommands::setToolTips(bool on) {
    ::setToolTips(m_toolbar, m_tools, on);
}

void CompareCommands::mnuFileProperties_Click() {
    ChangeGridPreferences(m_window);
}

void CompareCommands::mnuFilePrintPreview_Click() {
    // The busy pointer lasts until the preview returns, because busy is released at the end of
    // this scope.
    ui::Hourglass busy;
    LoadPrintSettings(m_window.grid());
    PrintPreviewGrid(m_window.grid());
}

void CompareCommands::mnuFTitle_Click() {
    CustomizeGridTitle(m_window);
}

void CompareCommands::mnuFCCol_Click() {
    CreateGridColumn(m_window);
}

void CompareCommands::mnuFSort_Click() {
    SortGridRows(m_window);
}

// GotoGridRow takes 1 as the first row; mnuFGLast_Click passes 0 for the last.
void CompareCommands::mnuFGFirst_Click() {
    GotoGridRow(m_window, 1);
}

void CompareCommands::mnuFGRec_Click() {
    GotoAskedRow(m_window);
}

void CompareCommands::mnuFGLast_Click() {
    GotoGridRow(m_window, 0);
}
