#pragma once

#include <QString>
#include <QWidget>

#include "finder/FinderSql.h"

class QLabel;
class QTabBar;

namespace ui {
class OnDemandTree;
class TreeNode;
}  // namespace ui

// The finder's file list: the availability tabs, the count of files listed and the list of a
// search node's files under their groups and series. It knows which of the chosen file's
// commands apply, and View Data (the button, a double click or Enter on a file) turns the
// chosen file into the path and caption of a table to open.
class FileListPane : public QWidget {
    Q_OBJECT
  public:
    explicit FileListPane(QWidget* parent = nullptr);

    // Lists the files of a node of the search tree: a programme, a sector or the no-match
    // node. A failure is reported; the count is then that of the files listed.
    void showFilesOf(const ui::TreeNode& searchNode);
    // Opens the chosen file, or says why it cannot be opened.
    void viewData();
    // Reset's share: the first tab, and no file chosen for a command.
    void reset();

    QTabBar* sstabAvail() const { return m_sstabAvail; }
    QLabel* lblDataSetCnt() const { return m_lblDataSetCnt; }
    ui::OnDemandTree* ssFileNames() const { return m_ssFileNames; }

  signals:
    // Which commands the chosen file allows: View Data (a file with data) and those about
    // the file (any file).
    void commandsChanged(bool viewData, bool aboutFile);
    // A file was chosen; its description is to show.
    void fileChosen(const QString& shortName);
    // A tab was chosen; the list is to be built again for the node shown.
    void tabChosen();
    // View Data: the table file of the chosen file and the caption of its window.
    void openRequested(const QString& path, const QString& caption);

  private:
    AvailTab activeTab() const;
    void setCommands(bool viewData, bool aboutFile);
    void sstabAvail_Click(int previousTab);
    void ssFileNames_NodeClick(ui::TreeNode* node);
    void ssFileNames_DblClick();
    void ssFileNames_KeyPress(int key);

    bool m_viewData = false;
    bool m_aboutFile = false;
    int m_previousTab = 0;
    QTabBar* m_sstabAvail;
    QLabel* m_lblDataSetCnt;
    ui::OnDemandTree* m_ssFileNames;
};
