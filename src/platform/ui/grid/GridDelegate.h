#pragma once

#include <QStyledItemDelegate>

namespace ui {

class GridModel;

// Paints a DataGrid's cells: a merged column shows a run of equal cells' text once (at the
// run's first visible row), and a column's word wrap applies to its cells alone.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    GridDelegate(const GridModel& model, QObject* parent);

    // Row of the topmost painted row, set by the grid before each paint: a merged run that
    // starts above the visible area shows its text in the first visible row.
    void setTopRow(int row) { m_topRow = row; }

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

  private:
    const GridModel& m_model;
    int m_topRow = 0;
};

}  // namespace ui
