#pragma once

#include <QString>
#include <QWidget>

class PageView;
class QSplitter;
class QToolBar;

namespace ui {
class OnDemandTree;
class TreeNode;
}  // namespace ui

// The reference browser: a folder of reference pages as a tree (folders, then pages titled
// from their HTML title) beside the page chosen, or, for a folder whose name ends in
// "program", the program help's start page without a tree. One window for the program, a
// child window of the main window.
class frmHelp : public QWidget {
    Q_OBJECT
  public:
    // Stores the folder and rebuilds the browser at once, creating and showing the window when
    // it is not open. A folder that does not exist when the window is created is reported and
    // the window closes.
    static void setRootDir(const QString& folder);
    static QString RootDir();
    // Shows the window and brings it to the front (it must have a root folder).
    static void showWindow();
    // The open window, or null.
    static frmHelp* instance();

    bool Cancelled() const { return m_cancelled; }
    ui::OnDemandTree* tree() const { return m_ssHelp; }
    PageView* browser() const { return m_wbHelp; }

    void ssHelp_NodeClick(ui::TreeNode* node);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    frmHelp();
    void Form_Load();
    void ChangeRootNode();
    void SetupDispPanes(bool folderMode);
    void closeWindow();

    QString m_rootDir;
    bool m_cancelled = false;
    QToolBar* m_tbHelp;
    QSplitter* m_sssHelp;
    ui::OnDemandTree* m_ssHelp;
    PageView* m_wbHelp;
};
