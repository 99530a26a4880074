#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <functional>

class CriteriaPane;
class DescriptionPane;
class FileListPane;
class QMdiSubWindow;
class QPushButton;
class QSplitter;

namespace ui {
class OnDemandTree;
}

// The data set finder: the criteria pane above, the programme and sector tree at the left, and
// at the right the file list, the description of the chosen node and the command buttons. It
// carries a change of criteria to the tree, a node of the tree to the file list and a file to
// the description, and opens tables and reports through the shell. One instance, a child
// window of the main window; its criteria are the context's FinderCriteria, which outlive it.
class frmDataSet02 : public QWidget {
    Q_OBJECT
  public:
    // The loaded finder, or null.
    static frmDataSet02* instance();
    // The loaded finder; creates it and runs its load when there is none. With a main window
    // the finder becomes its child window (not yet shown).
    static frmDataSet02& load();
    // For a window that opens in front of the finder before the finder is made: puts the
    // criteria in place as the finder's load does, at once, for that window to take.
    static void loadCriteria();
    // The loaded finder; one made here goes behind the active child window, last before it
    // in the order of activation, as if loaded before it, and fills its search tree and file
    // list only after the paints asked for so far.
    static frmDataSet02& loadBehind();
    // Fills the search tree and file list of a finder loaded behind; nothing otherwise.
    void fillSearch();
    // Loads the finder when needed and shows it at the front.
    static frmDataSet02& showFinder();

    ~frmDataSet02() override;

    // What the Reset button does: empty criteria, the first tab, VL's all-sector files.
    void sscmdReset_Click();

    // Opens the file of View Data under its caption; by default a new grid window.
    using GridOpener = std::function<void(const QString& file, const QString& caption)>;
    void setGridOpener(GridOpener opener) { m_gridOpener = std::move(opener); }

    CriteriaPane& criteriaPane() const { return *m_criteria; }
    ui::OnDemandTree* ssSearchTree() const { return m_ssSearchTree; }
    FileListPane& fileList() const { return *m_fileList; }
    DescriptionPane& description() const { return *m_description; }
    QPushButton* cmdDataSet(int index) const { return m_cmdDataSet.at(static_cast<size_t>(index)); }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    // A new finder, its load run or (unfilled) left to fillSearch().
    static frmDataSet02& make(bool unfilled);
    // Runs fillSearch() and the activation each time the window comes to the front.
    void whenActivated(QMdiSubWindow& sub);
    explicit frmDataSet02(QWidget* parent = nullptr);
    void connectPanes();
    QWidget* buildButtonPane();
    void Form_Load();
    void Form_Activate();
    // preferVL: at load and reset the programme VL is the default node wherever it sorts.
    void RefreshCriteria(bool preferVL);
    void SelectDefaultNode();
    void DoNodeClick();
    void cmdDataSet_Click(int index);
    void setFileButtons(bool view, bool others);

    GridOpener m_gridOpener;
    bool m_unfilled = false;  // loaded behind, fillSearch() still to come

    QSplitter* m_sssDataSet;
    CriteriaPane* m_criteria;
    ui::OnDemandTree* m_ssSearchTree;
    QSplitter* m_rightSplitter;
    FileListPane* m_fileList;
    DescriptionPane* m_description;
    std::array<QPushButton*, 5> m_cmdDataSet{};
};
