#pragma once

#include <QFrame>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "core/FinderCriteria.h"
#include "finder/IndProdChoice.h"

class QCheckBox;
class QLabel;
class QPushButton;

// The chooser dialogs the criteria buttons open. Each runs its dialog modally and answers
// whether the user confirmed; a confirmed dialog has written its code and label into the
// criteria. The finder starts with the program's dialogs; an empty function changes nothing.
struct FinderChoosers {
    std::function<bool()> geography;  // frmGeographySearch, OpType "SEARCH"
    std::function<std::optional<IndProdChoice>()> industryOrProduct;  // frmIndProd
    std::function<bool(const QString& opType)> fieldItems;  // frmFldItems, "DATA" or "OTHER"
};

// The finder's search criteria: the header with the button that unfolds the pane, a "Change"
// button and label for each of geography, industry or product, other dimensions and data item,
// Reset and "Include Historical Data". A confirmed chooser or the history box writes its
// criterion into the context's FinderCriteria and rebuilds the search condition; the window
// then reloads what follows from the condition.
class CriteriaPane : public QFrame {
    Q_OBJECT
  public:
    explicit CriteriaPane(QWidget* parent = nullptr);

    void setChoosers(FinderChoosers choosers) { m_choosers = std::move(choosers); }

    // The labels show the criteria as they stand.
    void showCriteria();
    // Reset's share, once the criteria are reset: the history box cleared, the pane folded.
    void clear();
    // Folds the rows away and leaves the button's caption, whose next click reads it.
    void fold() { showRows(false); }

    bool advancedSearch() const { return m_advanced; }
    // How many of the controls below the header show (none when folded).
    int rowsShown() const;

    QPushButton* cmdSearch() const { return m_cmdSearch; }
    QLabel* lblGeo() const { return m_lblGeo; }
    QLabel* lblIndProd() const { return m_lblIndProd; }
    QLabel* lblFldType() const { return m_lblFldType; }
    QLabel* lblDataItems() const { return m_lblDataItems; }
    QCheckBox* sschkHistory() const { return m_sschkHistory; }

  signals:
    // The rows were shown or hidden; the pane needs this height for them.
    void heightWanted(int height);
    // A chooser was confirmed: the condition is rebuilt, and the file list is to follow.
    void criteriaChosen();
    // The history box changed: the condition is rebuilt; the file list keeps its rows.
    void historyChanged();
    void resetClicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;

  private:
    void ToggleSearch(const QString& searchType);
    void showRows(bool shown);
    void sscmdGeo_Click();
    void sscmdIndProd_Click();
    void sscmdFldType_Click();
    void sscmdDataItem_Click();
    void sschkHistory_Click(int value);
    // The field chooser of `opType`; a chosen `code` of the criteria narrows the programmes.
    void chooseFieldItems(const QString& opType, QString FinderCriteria::*code);
    void afterChooser();

    FinderChoosers m_choosers;
    bool m_advanced = false;
    QList<QWidget*> m_rows;  // below the header
    QPushButton* m_cmdSearch;
    QLabel* m_lblHeader;
    QLabel* m_lblGeo;
    QLabel* m_lblIndProd;
    QLabel* m_lblFldType;
    QLabel* m_lblDataItems;
    QCheckBox* m_sschkHistory;
};
