#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <set>
#include <vector>

#include "platform/ui/grid/GridSplit.h"

class QFont;
class QHBoxLayout;
class QWidget;

namespace ui {

class GridColumn;
class GridDelegate;
class GridModel;
class GridView;

// The panes of a DataGrid side by side: the grid's own and one for each further split, each a
// GridView over the grid's model sharing its selection and delegate, their rows scrolling
// together. Lays the columns out in every pane: their widths in twips (or as the user dragged
// them), whether each pane shows them, their display order, and the columns of numbers
// widened to their texts on screen.
class GridPanes : public QObject {
    Q_OBJECT
  public:
    // Views `model` in `ownPane`; further panes are children of `grid`.
    GridPanes(GridModel& model, GridView& ownPane, QWidget& grid);
    ~GridPanes() override;

    // The panes' row, for the grid's layout to take.
    QHBoxLayout* layout() const { return m_layout; }

    int count() const { return static_cast<int>(m_splits.size()); }
    GridSplit& split(int index);  // AppError 9 when out of range
    const GridSplit& split(int index) const;
    // A new pane at `position`, with the columns of the grid's own.
    GridSplit& insert(int position);
    // The split whose cells or headings are `viewport`; null for none.
    GridSplit* splitOf(const QObject* viewport) const;

    // What a screen reader calls the panes: the grid's own by `name`, every other (the locked
    // columns) by `name` and what it holds.
    void setTableName(const QString& name);
    const QString& tableName() const { return m_tableName; }

    void setScrollBars(Qt::ScrollBarPolicy horizontal, Qt::ScrollBarPolicy vertical);
    void setAlternatingRows(bool on);
    void setGridLines(bool on);
    void setFont(const QFont& font);
    void setHeadingFont(const QFont& font);
    void repaint();

    // A column about to be removed: no pane keeps a choice or a width for it.
    void forgetColumn(const GridColumn* column);
    // Order shown, from 0, kept across re-binds.
    void setDisplayPosition(int column, int position);
    int displayPosition(int column) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    friend class GridSplit;
    void setUpView(GridView& view);
    void nameView(GridView& view) const;
    void layOut();
    void levelHeadings();
    void applyColumnLayout(int column);
    void applyAllColumns();
    void applyDisplayOrder();
    void onSectionResized(GridView& view, int column, int newSize);
    void requestFit();
    void fitColumnsToRowsShown();
    int columnCount() const;
    int dpi() const;

    GridModel& m_model;
    GridView& m_ownPane;
    QWidget& m_grid;
    QHBoxLayout* m_layout;  // owned by the grid's layout
    GridDelegate* m_delegate;
    QString m_tableName;
    std::vector<std::unique_ptr<GridSplit>> m_splits;
    std::vector<const GridColumn*> m_displayOrder;  // empty while the columns stand in order
    Qt::ScrollBarPolicy m_verticalBar = Qt::ScrollBarAsNeeded;
    Qt::ScrollBarPolicy m_horizontalBar = Qt::ScrollBarAsNeeded;
    bool m_syncingScroll = false;
    bool m_applyingLayout = false;
    bool m_fitQueued = false;                 // a fit is due before the next paint
    std::set<const GridColumn*> m_userSized;  // widths the user dragged
};

}  // namespace ui
