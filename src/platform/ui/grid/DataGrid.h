#pragma once

#include <QWidget>

#include "platform/ui/grid/GridColumn.h"
#include "platform/ui/grid/GridModel.h"
#include "platform/ui/grid/GridOutput.h"
#include "platform/ui/grid/GridPanes.h"
#include "platform/ui/grid/GridRowSelection.h"
#include "platform/ui/grid/GridSplit.h"
#include "platform/ui/grid/GridTips.h"
#include "platform/ui/grid/GridTypes.h"

namespace db {
class Recordset;
}

namespace ui {

class CaptionBar;
class GridView;
class GridRowSource;
class RecordsetRowSource;

// The data grid of the table windows: a caption bar, the first split's caption bar and the
// panes of its splits (GridPanes) over a GridModel bound to a row source; the grid keeps its
// own pane's current row and the source's together. Its columns are built in code by the
// owner (or one per field when the source is bound to a grid without columns); unbound cells,
// code titles, cell styles and tips come from the owner through events(). The rows selected
// through the record selectors, the tips and the output (printing, exports) are parts of their
// own: selectedRows(), tips(), output(). Column positions count from 0, widths and margins are
// twips. The owner names it (setObjectName) as its window names the control.
class DataGrid : public QWidget {
    Q_OBJECT
  public:
    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    // Binding. The source is not owned. A grid without columns gets one bound column per field;
    // otherwise the columns built in code stay as the layout. Binding another source cancels
    // the previous one's background fetch. rebind() reads the same source anew (columns kept).
    void setDataSource(GridRowSource* source);
    // Binds to a static recordset through a row source the grid keeps; the same recordset
    // bound again (after a re-open) keeps its row source.
    void setDataSource(db::Recordset& recordset);
    GridRowSource* dataSource() const;
    void rebind();

    // Column collection.
    int columnCount() const;
    GridColumn& column(int index);  // AppError 9 when out of range
    const GridColumn& column(int index) const;
    GridColumn& column(const QString& caption);  // first match, case ignored; AppError 5
    GridColumn* findColumn(const QString& caption);
    GridColumn& addColumn(int position);  // starts hidden
    void removeColumn(int position);
    // Order shown, from 0; printing and HTML export follow it. Kept across re-binds.
    void setDisplayPosition(int column, int position);
    int displayPosition(int column) const;

    // Splits: panes side by side, each with its own choice of columns, the rows scrolling
    // together. The grid starts with one, its own.
    int splitCount() const;
    GridSplit& split(int index);  // AppError 9 when out of range
    const GridSplit& split(int index) const;
    GridSplit& insertSplit(int position);

    // Caption bars of the grid and of its first split.
    void setCaption(const QString& caption);
    QString caption() const;
    void setCaptionStyle(const CaptionStyle& style);
    const CaptionStyle& captionStyle() const;
    void setSplitCaption(const QString& caption);
    QString splitCaption() const;
    void setSplitCaptionStyle(const CaptionStyle& style);
    const CaptionStyle& splitCaptionStyle() const;

    // What a screen reader calls the grid's panes: the grid's own pane by `name`, every other
    // pane (the locked columns) by `name` and what it holds.
    void setTableName(const QString& name);
    QString tableName() const;

    void setApproximateCount(qint64 count);
    qint64 approximateCount() const;
    void setScrollBars(Qt::ScrollBarPolicy horizontal, Qt::ScrollBarPolicy vertical);
    void setAlternatingRows(bool on);
    bool alternatingRows() const;
    void setGridLines(bool on);
    bool gridLines() const;
    void setGridFont(const QFont& font);
    QFont gridFont() const;
    void setHeadingFont(const QFont& font);
    QFont headingFont() const;

    // Scrolls so that the column is the leftmost one shown.
    void setLeftColumn(int column);
    // Forgets remembered cell texts and repaints (after the data behind the events changed).
    void redraw();

    // Rows: positions from 0 in the source's order.
    qint64 rowCount() const;
    qint64 currentRow() const;  // -1 for none
    void setCurrentRow(qint64 row);
    int currentColumn() const;
    // Brings the current row to the source's, after a jump: its cell in the current column
    // becomes the current and only selected cell, as a move by keyboard leaves it, and the row
    // the top one shown (as far up as the last rows go). Also after a move that left the row
    // where it was but scrolled out of sight.
    void syncCurrentRow();
    Bookmark bookmark(qint64 row) const;  // NoBookmark outside the rows
    qint64 rowOfBookmark(Bookmark bookmark) const;
    // Hit tests in this widget's coordinates: -1 outside the rows or the columns.
    qint64 rowContaining(int y) const;
    int columnContaining(int x) const;

    // Rows selected through the record selectors, in row order.
    GridRowSelection& selectedRows() { return *m_selectedRows; }
    const GridRowSelection& selectedRows() const { return *m_selectedRows; }

    GridEvents& events();
    GridTips& tips() { return m_tips; }
    const GridTips& tips() const { return m_tips; }
    GridOutput& output() { return m_output; }
    const GridOutput& output() const { return m_output; }

    GridModel& model() { return *m_model; }
    const GridModel& model() const { return *m_model; }
    GridView& view() const { return *m_view; }

  signals:
    void rowColChanged();
    // The keyboard's row click: a key made another row the current one, Space, Return or
    // Enter was pressed on the current row, or Tab brought the keys onto it.
    void rowPickedByKey();
    void mouseMoved(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint position);
    void mouseButtonPressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                            QPoint position);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The current column, else the first one shown: where a row change puts the current cell.
    int columnForRowMove() const;
    void wirePane(GridView& view);
    void onViewCurrentChanged();
    void onSourceCurrentChanged(qint64 row);
    void onRowsArrived();

    GridModel* m_model;
    RecordsetRowSource* m_recordsetSource = nullptr;  // child; for setDataSource(Recordset&)
    GridView* m_view;                                 // the grid's own pane
    GridRowSelection* m_selectedRows;                 // child
    GridTips m_tips;
    GridOutput m_output;
    CaptionBar* m_captionBar;
    CaptionBar* m_splitBar;
    GridPanes m_panes;
    bool m_syncingCurrent = false;
    qint64 m_pendingCurrentRow = -1;  // current in the view, not yet arrived from the source
};

}  // namespace ui
