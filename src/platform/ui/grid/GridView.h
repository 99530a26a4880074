#pragma once

#include <QAbstractItemView>

class QHeaderView;

namespace ui {

class GridHeader;
class GridRecordSelectors;
class GridSelectorCorner;

// A pane of a DataGrid: the cells of a table model under the column headings, with a margin
// of record selectors at the left. Every row has the same height, so a row's place is
// arithmetic and the view keeps nothing per row: a table of millions of rows costs what a
// screenful does. The selectors (GridRecordSelectors) select rows as the cells do, a row at a
// time.
//
// The vertical scroll bar counts rows (its value is the top row); the horizontal one pixels.
// Column layout (widths, hiding, order) lives in the heading.
class GridView : public QAbstractItemView {
    Q_OBJECT
  public:
    explicit GridView(QWidget* parent = nullptr);
    ~GridView() override;

    void setModel(QAbstractItemModel* model) override;

    QHeaderView* horizontalHeader() const;
    // The margin of record selectors, beside the viewport and level with its rows.
    QWidget* recordSelectors() const;
    void setRecordSelectorsVisible(bool visible);
    bool recordSelectorsVisible() const { return m_selectorsVisible; }
    void setRecordSelectorWidth(int pixels);
    // The margin's width as laid out: 0 while hidden.
    int recordSelectorWidth() const { return m_selectorsVisible ? m_selectorWidth : 0; }

    // The heading row's least height: panes side by side take the tallest one's, so that their
    // rows stand level. 0: the pane's own headings alone decide.
    void setHeadingHeight(int pixels);
    // The height the pane's own headings need.
    int headingHeightHint() const;

    void setRowHeight(int pixels);
    int rowHeight() const { return m_rowHeight; }
    void setShowGrid(bool on);
    bool showGrid() const { return m_showGrid; }

    // Rows and columns in viewport coordinates; -1 outside them.
    int rowAt(int y) const;
    int columnAt(int x) const;
    int rowViewportPosition(int row) const;
    int columnViewportPosition(int column) const;
    int columnWidth(int column) const;
    void setColumnWidth(int column, int width);
    bool isColumnHidden(int column) const;
    void setColumnHidden(int column, bool hide);
    int topRow() const;
    // The row at a viewport y, above or below the viewport too, clamped to the rows; -1 for none.
    int rowAtClamped(int y) const;

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;
    // The next shown column in visual order from `from` on, stepping by `step`; -1 for none.
    int firstShownVisual(int from, int step) const;

  signals:
    // A record selector was pressed or dragged over; its rows are selected by then.
    void recordSelectorsUsed();
    // A key moved the current cell to another row, Space, Return or Enter was pressed on it,
    // or Tab brought the keys onto it: the keyboard's row click.
    void rowPickedByKey();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex& index) const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void updateGeometries() override;
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void reset() override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = {}) override;

  private:
    int fullyVisibleRows() const;
    int rowCount() const;
    // The visual column at a viewport x, clamped to the shown columns; -1 for none.
    int visualColumnAtClamped(int x) const;
    void selectColumn(int logical);
    void rowsChanged();

    GridHeader* m_header;
    GridRecordSelectors* m_selectors;
    GridSelectorCorner* m_corner;
    int m_rowHeight = 20;
    int m_headingHeight = 0;
    int m_selectorWidth = 14;
    bool m_selectorsVisible = true;
    bool m_showGrid = true;
    bool m_inGeometry = false;
};

}  // namespace ui
