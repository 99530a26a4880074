#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "core/FileFlags.h"

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace db {
class Connection;
}
namespace ui {
class OnDemandTree;
class TreeNode;
}  // namespace ui

// One filter category of a table: its field, title and the stub table its tree reads, with
// the condition and filter-list text the pane keeps for it.
struct FilterSlot {
    QString field;
    QString title;
    QString table;
    QString filter;
    QString shopText;
};

// A node's filter-list text. Several nodes (multi) show short forms: a state-based area its
// state's abbreviation, an industry code its code ("*" appended while Expand is pressed).
QString FormatShopCode(const QString& code, const QString& fld, const QString& fldtxt, bool multi,
                       bool expandPressed);
// The field a category's nodes are compared with: level categories list areas by GEO_ID.
QString LookupFldName(const QString& fld);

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

    // The table the trees and conditions read: the window's own connection (it must outlive
    // the pane's trees), the table's name and its catalogue flags.
    void setSource(const db::Connection* connection, const QString& table, const FileFlags& flags);
    // The grid's value columns (caption, field), for the data-item tree.
    using DataItems = std::function<std::vector<std::pair<QString, QString>>()>;
    void setDataItems(DataItems items) { m_dataItems = std::move(items); }

    // The toolbar's "Expand": pressed, a single node matches by prefix. The pane shows it for
    // industry categories only; its pressed state counts whether shown or not.
    QAction* expandAction() const { return m_expand; }

    // The category list's choice: rebuilds the tree of the chosen category from its root.
    void cboCategory_Click();
    // A click on a node: the category's condition from the selected nodes, then a re-query.
    void ssGridTree_NodeClick(ui::TreeNode* node);
    void sscmdReset_Click();
    void ssGridTree_MouseButton(int button, int shift, int x, int y);
    void FillDataItems();

    // The WHERE part of every condition in force (" where ..." or empty); refills the filter
    // list, which is emptied when the query carries no condition.
    QString GetWhereStr();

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

  signals:
    // The window re-queries its table with this WHERE part.
    void requery(const QString& where);

  private:
    QString GetSelectedNodes(const QString& field);
    QString checkedField(const QString& field) const;

    std::array<FilterSlot, SlotCount> m_slots;
    // The data key of the last node that set a condition; conditions combine only once set.
    QString m_marker;
    const db::Connection* m_connection = nullptr;
    QString m_table;
    FileFlags m_flags;
    DataItems m_dataItems;
    int m_lastPlaced = FirstFreeSlot - 1;
    int m_curTreeIdx = DataItemSlot;

    QLabel* m_lblHeader;
    QComboBox* m_cboCategory;
    ui::OnDemandTree* m_ssGridTree;
    QPushButton* m_sscmdReset;
    QListWidget* m_lstShop;
    QPushButton* m_cmdArrow;
    QAction* m_expand;
};
