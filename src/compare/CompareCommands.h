#pragma once

#include <QObject>

#include "tablewin/CommandTable.h"

class QMenuBar;
class QToolBar;
class TableWindow;

// The browse and compare window's toolbar and menu bar and the commands behind them:
// preferences, print preview, title, computed columns, sort, go-to, the reference material
// and the window arrangement. None of them changes the window's query.
class CompareCommands : public QObject {
    Q_OBJECT
  public:
    CompareCommands(TableWindow& window, QToolBar& toolbar, QMenuBar& menus);

    const ToolCommands& toolCommands() const { return m_tools; }
    QAction* button(const QString& key) const;
    QAction* item(const QString& name) const;

    // The toolbar's tips follow the tips preference.
    void setToolTips(bool on);

    void mnuFileProperties_Click();
    void mnuFilePrintPreview_Click();
    void mnuFTitle_Click();
    void mnuFCCol_Click();
    void mnuFSort_Click();
    void mnuFGFirst_Click();
    void mnuFGRec_Click();
    void mnuFGLast_Click();

  private:
    ToolCommands toolTable();
    MenuCommands menuTable();

    TableWindow& m_window;
    QToolBar& m_toolbar;
    QMenuBar& m_menus;
    ToolCommands m_tools;
};
