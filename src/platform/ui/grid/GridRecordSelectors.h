#pragma once

#include <QItemSelectionModel>
#include <QWidget>

namespace ui {

class GridView;

// How a click with these modifiers selects: Shift extends from the anchor, Ctrl toggles, else
// the click's cells alone.
QItemSelectionModel::SelectionFlags selectionCommand(Qt::KeyboardModifiers modifiers);

// The margin of record selectors at the left of a GridView's rows: one empty heading section
// per row on screen, sunken while its row is selected. A press on one selects its row (with
// Ctrl and Shift as in the cells) and dragging over them extends the rows selected from the
// row first pressed.
class GridRecordSelectors : public QWidget {
    Q_OBJECT
  public:
    explicit GridRecordSelectors(GridView& view);

    // The view's rows were reset: the next press starts a new run of rows.
    void forgetAnchor() { m_anchor = -1; }

  signals:
    // Rows were selected by a press or a drag; they are in the selection by then.
    void rowsSelected();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    bool selectRowsTo(int row, bool anchor, Qt::KeyboardModifiers modifiers);

    GridView& m_view;
    bool m_pressed = false;
    int m_lastRow = -1;
    int m_anchor = -1;
    QItemSelectionModel::SelectionFlag m_ctrlDragFlag = QItemSelectionModel::Select;
};

// The corner above the record selectors: a press selects every cell.
class GridSelectorCorner : public QWidget {
  public:
    explicit GridSelectorCorner(GridView& view);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    GridView& m_view;
};

}  // namespace ui
