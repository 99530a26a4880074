#pragma once

#include <QString>
#include <QWidget>
#include <array>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace ui {
class OnDemandTree;
}

// One filter category of a table: its field, title and the stub table its tree reads, with
// the condition and filter-list text the pane keeps for it.
struct FilterSlot {
    QString field;
    QString title;
    QString table;
    QString filter;
    QString shopText;
};

// The filter pane beside a grid window's grid: the heading, the category list, the category's
// tree, "Reset All Lists", the list of filters in force and the arrow that hides the pane. It
// keeps the filter categories of the table in numbered slots: 1 geographic type, 2 area, 3
// industry, then the table's other filter fields from FirstFreeSlot on.
class GridFilterPane : public QWidget {
    Q_OBJECT
  public:
    static constexpr int SlotCount = 36;
    static constexpr int FirstFreeSlot = 4;
    // Past the last slot a field may take; "Data item by Value" stands here.
    static constexpr int DataItemSlot = SlotCount - 1;

    explicit GridFilterPane(QWidget* parent = nullptr);

    // The slot's contents; AppError 9 outside 0 .. SlotCount - 1.
    const FilterSlot& slot(int index) const;
    // Puts a filter field in its fixed slot or the next free one; false, with the slot left
    // empty, when every free slot is taken.
    bool placeCategory(const QString& field, const QString& title, const QString& stubTable);
    int curTreeIdx() const { return m_curTreeIdx; }

    // A category for the list, shown selected from the first one on.
    void addCategory(const QString& heading);
    // The filters in force, as the filter list shows them.
    void addFilterText(const QString& text);
    void clearFilterTexts();

    QLabel* lblHeader() const { return m_lblHeader; }
    QComboBox* cboCategory() const { return m_cboCategory; }
    ui::OnDemandTree* ssGridTree() const { return m_ssGridTree; }
    QPushButton* sscmdReset() const { return m_sscmdReset; }
    QListWidget* lstShop() const { return m_lstShop; }
    QPushButton* cmdArrow() const { return m_cmdArrow; }

  private:
    std::array<FilterSlot, SlotCount> m_slots;
    int m_lastPlaced = FirstFreeSlot - 1;
    int m_curTreeIdx = DataItemSlot;

    QLabel* m_lblHeader;
    QComboBox* m_cboCategory;
    ui::OnDemandTree* m_ssGridTree;
    QPushButton* m_sscmdReset;
    QListWidget* m_lstShop;
    QPushButton* m_cmdArrow;
};
