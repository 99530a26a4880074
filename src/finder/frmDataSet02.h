#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

#include "core/FinderCriteria.h"
#include "finder/FileList.h"
#include "finder/IndProdChoice.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QSplitter;
class QTabBar;
class QToolBar;
class PageView;

namespace ui {
class OnDemandTree;
class TreeNode;
}  // namespace ui

// The chooser dialogs the criteria buttons open. Each runs its dialog modally and answers
// whether the user confirmed; a confirmed dialog has written its code and label into the
// criteria. The finder starts with the program's dialogs; an empty function changes nothing.
struct FinderChoosers {
    std::function<bool()> geography;  // frmGeographySearch, OpType "SEARCH"
    std::function<std::optional<IndProdChoice>()> industryOrProduct;  // frmIndProd
    std::function<bool(const QString& opType)> fieldItems;  // frmFldItems, "DATA" or "OTHER"
};

// The data set finder: the search criteria with their chooser buttons, the programme and
// sector tree, the file list with its availability tabs, the description of the selected node
// and the command buttons. One instance, a child window of the main window; its criteria are
// the context's FinderCriteria, which outlive it.
class frmDataSet02 : public QWidget {
    Q_OBJECT
  public:
    // The loaded finder, or null.
    static frmDataSet02* instance();
    // The loaded finder; creates it and runs its load when there is none. With a main window
    // the finder becomes its child window (not yet shown).
    static frmDataSet02& load();
    // The same, except that a finder made here puts its criteria in place at once and fills
    // its search tree and file list only in fillSearch(): a window opening in front of it
    // shows first.
    static frmDataSet02& loadUnfilled();
    // Fills the search tree and file list of a finder loaded unfilled; nothing otherwise.
    void fillSearch();
    // Loads the finder when needed and shows it at the front.
    static frmDataSet02& showFinder();

    ~frmDataSet02() override;

    void Form_Load();
    void Form_Activate();
    void ToggleSearch(const QString& searchType);
    void SelectDefaultNode();
    void cmdDataSet_Click(int index);
    void sscmdReset_Click();
    void sscmdGeo_Click();
    void sscmdIndProd_Click();
    void sscmdFldType_Click();
    void sscmdDataItem_Click();
    void sschkHistory_Click(int value);
    void DoNodeClick();
    void sstabAvail_Click(int previousTab);
    void tbFileDesc_ButtonClick(const QString& key);
    void ssFileNames_NodeClick(ui::TreeNode* node);
    void ssFileNames_DblClick();
    void ssFileNames_KeyPress(int key);

    void setChoosers(FinderChoosers choosers) { m_choosers = std::move(choosers); }
    // Opens the file of View Data under its caption; by default a new grid window.
    using GridOpener = std::function<void(const QString& file, const QString& caption)>;
    void setGridOpener(GridOpener opener) { m_gridOpener = std::move(opener); }

    // "&Print File List": by default the file-list report of the files listed.
    void setFileListReport(std::function<void()> report) { m_fileListReport = std::move(report); }

    bool advancedSearch() const { return m_advanced; }
    int criteriaPaneHeight() const;
    // How many of the criteria pane's controls below its header show (none when collapsed).
    int criteriaRowsShown() const;
    QString descriptionPage() const;

    QPushButton* cmdSearch() const { return m_cmdSearch; }
    QLabel* lblGeo() const { return m_lblGeo; }
    QLabel* lblIndProd() const { return m_lblIndProd; }
    QLabel* lblFldType() const { return m_lblFldType; }
    QLabel* lblDataItems() const { return m_lblDataItems; }
    QCheckBox* sschkHistory() const { return m_sschkHistory; }
    QPushButton* cmdDataSet(int index) const { return m_cmdDataSet.at(static_cast<size_t>(index)); }
    ui::OnDemandTree* ssSearchTree() const { return m_ssSearchTree; }
    ui::OnDemandTree* ssFileNames() const { return m_ssFileNames; }
    QTabBar* sstabAvail() const { return m_sstabAvail; }
    QLabel* lblDataSetCnt() const { return m_lblDataSetCnt; }
    PageView* wbFileDesc() const { return m_wbFileDesc; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // A new finder, its load run or (unfilled) left to fillSearch().
    static frmDataSet02& make(bool unfilled);
    explicit frmDataSet02(QWidget* parent = nullptr);
    void buildCriteriaPane(QWidget* pane);
    QWidget* buildFilePane();
    QWidget* buildDescriptionPane();
    QWidget* buildButtonPane();
    // preferVL: at load and reset the programme VL is the default node wherever it sorts.
    void RefreshCriteria(bool preferVL);
    void showCriteriaPane(bool expanded);
    void ShowFileDescription(const QString& id);
    void afterChooser();
    // The field chooser of `opType`; a chosen `code` of the criteria narrows the programmes.
    void chooseFieldItems(const QString& opType, QString FinderCriteria::*code);
    void setFileButtons(bool view, bool others);
    AvailTab activeTab() const;
    // Runs a handler; a failure is reported and the window stays usable.
    void guarded(const std::function<void()>& work);

    FinderChoosers m_choosers;
    GridOpener m_gridOpener;
    std::function<void()> m_fileListReport;
    bool m_advanced = false;
    bool m_unfilled = false;  // loaded by loadUnfilled(), fillSearch() still to come

    QSplitter* m_sssDataSet;
    QFrame* m_sssAdvSearch;
    QList<QWidget*> m_criteriaRows;  // below the header row
    QPushButton* m_cmdSearch;
    QLabel* m_lblHeader;
    QLabel* m_lblGeo;
    QLabel* m_lblIndProd;
    QLabel* m_lblFldType;
    QLabel* m_lblDataItems;
    QCheckBox* m_sschkHistory;
    QSplitter* m_lowerSplitter;
    QSplitter* m_rightSplitter;
    ui::OnDemandTree* m_ssSearchTree;
    QTabBar* m_sstabAvail;
    QLabel* m_lblDataSetCnt;
    ui::OnDemandTree* m_ssFileNames;
    QToolBar* m_tbFileDesc;
    PageView* m_wbFileDesc;
    std::array<QPushButton*, 5> m_cmdDataSet{};
};
