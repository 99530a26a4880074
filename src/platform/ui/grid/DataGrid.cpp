/*
 * Implements the data grid: two caption bars stacked over the panes' layout, with most calls
 * passed to the model or the panes. Its core keeps the view's current row and the source's in
 * step. onViewCurrentChanged pushes view moves to the source, onSourceCurrentChanged and
 * syncCurrentRow pull source moves into the view, and m_syncingCurrent stops each side from
 * echoing the other. A row made current before the source has fetched it waits in
 * m_pendingCurrentRow until onRowsArrived finds it. An event filter on every pane's cell and
 * header viewports turns tips, mouse moves and presses into tips and signals in the grid's
 * coordinates.
 */
#include "platform/ui/grid/DataGrid.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include "platform/base/AppError.h"
#include "platform/ui/grid/CaptionBar.h"
#include "platform/ui/grid/GridRowSource.h"
#include "platform/ui/grid/GridView.h"
#include "platform/ui/grid/RecordsetRowSource.h"

namespace ui {

// Members are built in declaration order, so m_model and m_view exist before m_tips, m_output and
// m_panes take references to them.
DataGrid::DataGrid(QWidget* parent)
    : QWidget(parent),
      m_model(new GridModel(this)),
      m_view(new GridView(this)),
      m_selectedRows(nullptr),
      m_tips(*m_model, *m_view),
      m_output(*this),
      m_captionBar(new CaptionBar(this)),
      m_splitBar(new CaptionBar(this)),
      m_panes(*m_model, *m_view, *this) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_captionBar);
    layout->addWidget(m_splitBar);
    layout->addLayout(m_panes.layout(), 1);
    setFocusProxy(m_view);  // focus given to the grid lands where the keys are handled

    m_selectedRows = new GridRowSelection(*m_model, *m_view->selectionModel(), this);
    // The grid's own pane is wired the same way as each split added later by insertSplit.
    wirePane(*m_view);
    // Pushes the widget's font to the panes, the model and both bars, so they start out matching.
    setGridFont(font());

    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &DataGrid::onViewCurrentChanged);
    connect(m_model, &GridModel::rowsArrived, this, &DataGrid::onRowsArrived);
    // A reset drops a waiting row, since its number no longer refers to the same record.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { m_pendingCurrentRow = -1; });
}

DataGrid::~DataGrid() {
    // The panes' views, children of the grid, outlive its members: their last events must not
    // look for them in m_panes.
    for (int s = 0; s < m_panes.count(); ++s) {
        GridView& view = m_panes.split(s).view();
        view.viewport()->removeEventFilter(this);
        view.horizontalHeader()->viewport()->removeEventFilter(this);
    }
}

// The grid's own part in a pane: its mouse, tips, rows selected and keyboard row clicks.
void DataGrid::wirePane(GridView& view) {
    // Tracking makes MouseMove arrive without a button held, which the mouseMoved signal relies
    // on.
    view.viewport()->setMouseTracking(true);
    // Both the cell and the header viewports are filtered; eventFilter tells them apart and emits
    // mouse signals only for the cells.
    view.viewport()->installEventFilter(this);
    view.horizontalHeader()->viewport()->installEventFilter(this);
    connect(&view, &GridView::recordSelectorsUsed, m_selectedRows,
            &GridRowSelection::takeSelectorRows);
    connect(&view, &GridView::rowPickedByKey, this, &DataGrid::rowPickedByKey);
    connect(
        view.verticalScrollBar(), &QAbstractSlider::sliderMoved, this,
        [this, &view](int value) { m_tips.showScrollTip(view, ScrollTipBar::Vertical, value); });
    connect(
        view.horizontalScrollBar(), &QAbstractSlider::sliderMoved, this,
        [this, &view](int value) { m_tips.showScrollTip(view, ScrollTipBar::Horizontal, value); });
}

// ---- columns and splits

int DataGrid::columnCount() const {
    return m_model->gridColumnCount();
}

GridColumn& DataGrid::column(int index) {
    return m_model->gridColumn(index);
}

const GridColumn& DataGrid::column(int index) const {
    return m_model->gridColumn(index);
}

GridColumn& DataGrid::column(const QString& caption) {
    GridColumn* found = m_model->findColumn(caption);
    // A missing caption throws here; findColumn returns null instead.
    if (!found) {
        throw AppError(err::InvalidArgument);
    }
    return *found;
}

GridColumn* DataGrid::findColumn(const QString& caption) {
    return m_model->findColumn(caption);
}

GridColumn& DataGrid::addColumn(int position) {
    return m_model->addGridColumn(position);
}

void DataGrid::removeColumn(int position) {
    // The panes forget the column before the model removes it, so that no split is left holding
    // it.
    m_panes.forgetColumn(&m_model->gridColumn(position));
    m_model->removeGridColumn(position);
}

void DataGrid::setDisplayPosition(int column, int position) {
    m_panes.setDisplayPosition(column, position);
}

int DataGrid::displayPosition(int column) const {
    return m_panes.displayPosition(column);
}

int DataGrid::splitCount() const {
    return m_panes.count();
}

GridSplit& DataGrid::split(int index) {
    return m_panes.split(index);
}

const GridSplit& DataGrid::split(int index) const {
    return m_panes.split(index);
}

GridSplit& DataGrid::insertSplit(int position) {
    GridSplit& added = m_panes.insert(position);
    // Each new pane gets the same filters and connections as the first.
    wirePane(added.view());
    return added;
}

void DataGrid::setTableName(const QString& name) {
    m_panes.setTableName(name);
}

QString DataGrid::tableName() const {
    return m_panes.tableName();
}

// ---- binding

void DataGrid::setDataSource(GridRowSource* source) {
    GridRowSource* previous = m_model->source();
    // Connections are dropped and made only when the source really changes, so binding the same
    // source again keeps exactly one connection.
    if (previous && previous != source) {
        disconnect(previous, nullptr, this, nullptr);
    }
    // Automatic columns only for a grid without columns: a source with fields "Id" and "Name"
    // gives columns 0 and 1, captioned and bound by those names and made visible.
    if (source && columnCount() == 0) {
        for (int f = 0; f < source->fieldCount(); ++f) {
            GridColumn& added = addColumn(f);
            added.setCaption(source->fieldName(f));
            added.setDataField(source->fieldName(f));
            added.setVisible(true);
        }
    }
    if (source && source != previous) {
        connect(source, &GridRowSource::currentRowChanged, this, &DataGrid::onSourceCurrentChanged);
    }
    m_model->setSource(source);
    // A source already on a row brings the view to it at once.
    if (source && source->currentRow() >= 0) {
        onSourceCurrentChanged(source->currentRow());
    }
}

void DataGrid::setDataSource(db::Recordset& recordset) {
    // The same recordset reuses its row source; passing the same source again skips the disconnect
    // and connect.
    if (m_recordsetSource && m_recordsetSource->recordset() == &recordset) {
        setDataSource(m_recordsetSource);
        return;
    }
    RecordsetRowSource* previous = m_recordsetSource;
    // The new row source is bound before the old one is scheduled for deletion.
    m_recordsetSource = new RecordsetRowSource(recordset, this);
    setDataSource(m_recordsetSource);
    if (previous) {
        previous->deleteLater();  // after the switch, which cancelled its fetch
    }
}

GridRowSource* DataGrid::dataSource() const {
    return m_model->source();
}

void DataGrid::rebind() {
    m_model->rebind();
    // After a rebind, the view is brought back to the source's current row.
    if (GridRowSource* source = m_model->source(); source && source->currentRow() >= 0) {
        onSourceCurrentChanged(source->currentRow());
    }
}

// ---- captions and look

void DataGrid::setCaption(const QString& caption) {
    m_captionBar->setText(caption);
}
QString DataGrid::caption() const {
    return m_captionBar->text();
}
void DataGrid::setCaptionStyle(const CaptionStyle& style) {
    m_captionBar->setCaptionStyle(style);
}
const CaptionStyle& DataGrid::captionStyle() const {
    return m_captionBar->captionStyle();
}
void DataGrid::setSplitCaption(const QString& caption) {
    m_splitBar->setText(caption);
}
QString DataGrid::splitCaption() const {
    return m_splitBar->text();
}
void DataGrid::setSplitCaptionStyle(const CaptionStyle& style) {
    m_splitBar->setCaptionStyle(style);
}
const CaptionStyle& DataGrid::splitCaptionStyle() const {
    return m_splitBar->captionStyle();
}

void DataGrid::setApproximateCount(qint64 count) {
    m_model->setApproximateCount(count);
}
qint64 DataGrid::approximateCount() const {
    return m_model->approximateCount();
}

void DataGrid::setScrollBars(Qt::ScrollBarPolicy horizontal, Qt::ScrollBarPolicy vertical) {
    m_panes.setScrollBars(horizontal, vertical);
}

void DataGrid::setAlternatingRows(bool on) {
    m_panes.setAlternatingRows(on);
}
bool DataGrid::alternatingRows() const {
    return m_view->alternatingRowColors();
}
void DataGrid::setGridLines(bool on) {
    m_panes.setGridLines(on);
}
bool DataGrid::gridLines() const {
    return m_view->showGrid();
}

void DataGrid::setGridFont(const QFont& font) {
    m_panes.setFont(font);
    m_model->setCellFont(font);
    m_captionBar->setFont(font);
    m_splitBar->setFont(font);
    m_model->refresh();
}
QFont DataGrid::gridFont() const {
    return m_view->font();
}
void DataGrid::setHeadingFont(const QFont& font) {
    m_panes.setHeadingFont(font);
}
QFont DataGrid::headingFont() const {
    return m_view->horizontalHeader()->font();
}

void DataGrid::setLeftColumn(int column) {
    // Out-of-range columns are ignored.
    if (column < 0 || column >= columnCount()) {
        return;
    }
    m_view->horizontalScrollBar()->setValue(m_view->horizontalHeader()->sectionPosition(column));
}

void DataGrid::redraw() {
    m_model->refresh();
    // The model forgets cached texts first, then every pane repaints.
    m_panes.repaint();
}

// ---- rows

qint64 DataGrid::rowCount() const {
    return m_model->rowCount();
}

qint64 DataGrid::currentRow() const {
    return m_view->currentIndex().isValid() ? m_view->currentIndex().row() : -1;
}

void DataGrid::setCurrentRow(qint64 row) {
    // Rows outside 0 to rowCount() - 1 are ignored without an error.
    if (row < 0 || row >= rowCount()) {
        return;
    }
    // The current column is kept, so a row change does not move the current cell sideways.
    const int column = columnForRowMove();
    m_view->setCurrentIndex(m_model->index(static_cast<int>(row), column));
    m_view->scrollTo(m_model->index(static_cast<int>(row), column));
}

void DataGrid::syncCurrentRow() {
    GridRowSource* source = m_model->source();
    if (!source) {
        return;
    }
    const qint64 row = source->currentRow();
    if (row < 0 || row >= rowCount()) {
        return;
    }
    // Marked as a move by keyboard marks it: the current cell, the only one selected. The row
    // may be unchanged but scrolled out of sight; it comes to the top, never to an edge.
    const QModelIndex index = m_model->index(static_cast<int>(row), columnForRowMove());
    // The flag stops onViewCurrentChanged from sending the row back to the source it came from;
    // rowColChanged is still emitted.
    m_syncingCurrent = true;
    m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_syncingCurrent = false;
    m_view->scrollTo(index, QAbstractItemView::PositionAtTop);
}

int DataGrid::currentColumn() const {
    return m_view->currentIndex().isValid() ? m_view->currentIndex().column() : -1;
}

int DataGrid::columnForRowMove() const {
    if (const int current = currentColumn(); current >= 0) {
        return current;
    }
    // With no current cell, the first column the view reports as shown, turned from its visual to
    // its logical index; 0 when none is.
    const int first = m_view->firstShownVisual(0, 1);
    return first < 0 ? 0 : m_view->horizontalHeader()->logicalIndex(first);
}

Bookmark DataGrid::bookmark(qint64 row) const {
    return m_model->bookmark(row);
}

qint64 DataGrid::rowOfBookmark(Bookmark bookmark) const {
    return m_model->rowOfBookmark(bookmark);
}

qint64 DataGrid::rowContaining(int y) const {
    const QWidget* viewport = m_view->viewport();
    // y is mapped into the own pane's viewport; anything above or below it is -1.
    const QPoint at = viewport->mapFrom(this, QPoint(0, y));
    if (at.y() < 0 || at.y() >= viewport->height()) {
        return -1;
    }
    const int row = m_view->rowAt(at.y());
    // Rows shown but not yet arrived count as outside: with 50 rows arrived, a hit on row 60 gives
    // -1.
    return row < m_model->arrivedRows() ? row : -1;
}

int DataGrid::columnContaining(int x) const {
    // Each split's viewport is tried in turn; the mid-height point only gives the mapping a y
    // inside the viewport.
    for (int s = 0; s < m_panes.count(); ++s) {
        const GridView& view = m_panes.split(s).view();
        const QWidget* viewport = view.viewport();
        const QPoint at = viewport->mapFrom(this, QPoint(x, viewport->height() / 2));
        if (at.x() >= 0 && at.x() < viewport->width()) {
            return view.columnAt(at.x());
        }
    }
    return -1;
}

void DataGrid::onViewCurrentChanged() {
    // Any move of the view first cancels a waiting row.
    m_pendingCurrentRow = -1;
    if (!m_syncingCurrent) {
        const qint64 row = currentRow();
        GridRowSource* source = m_model->source();
        // For example, under an approximate count of 10000 with 500 rows fetched, Ctrl+End makes
        // row 9999 current and it waits.
        if (source && row >= source->rowCount()) {
            // A row shown ahead of the fetch (Ctrl+End under an approximate count): the source
            // follows once the row is there.
            m_pendingCurrentRow = row;
        } else if (source && row >= 0 && source->currentRow() != row) {
            m_syncingCurrent = true;
            source->setCurrentRow(row);
            m_syncingCurrent = false;
        }
    }
    emit rowColChanged();
}

void DataGrid::onRowsArrived() {
    GridRowSource* source = m_model->source();
    if (m_pendingCurrentRow < 0 || !source) {
        return;
    }
    // The user has moved to another row since, so the waiting row is dropped.
    if (currentRow() != m_pendingCurrentRow) {
        m_pendingCurrentRow = -1;  // moved on, or the row was never there
        return;
    }
    // The row has arrived: the source follows now, and rowColChanged is emitted again for the
    // completed move.
    if (m_pendingCurrentRow < source->rowCount()) {
        const qint64 row = m_pendingCurrentRow;
        m_pendingCurrentRow = -1;
        if (source->currentRow() != row) {
            m_syncingCurrent = true;
            source->setCurrentRow(row);
            m_syncingCurrent = false;
        }
        emit rowColChanged();
    } else if (!source->isFetching()) {
        m_pendingCurrentRow = -1;
    }
}

void DataGrid::onSourceCurrentChanged(qint64 row) {
    // Ignored while this grid is syncing itself, for rows outside the view's rows, and for the row
    // already current.
    if (m_syncingCurrent || row < 0 || row >= rowCount() || row == currentRow()) {
        return;
    }
    m_syncingCurrent = true;
    const QModelIndex index = m_model->index(static_cast<int>(row), columnForRowMove());
    // NoUpdate moves the current cell and leaves the selection as it is, unlike the ClearAndSelect
    // of syncCurrentRow.
    m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    m_view->scrollTo(index);
    m_syncingCurrent = false;
}

GridEvents& DataGrid::events() {
    return m_model->events();
}

// The panes' tip and mouse events.
bool DataGrid::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Only tips, mouse moves and presses are handled; everything else passes straight on.
    if (type != QEvent::ToolTip && type != QEvent::MouseMove && type != QEvent::MouseButtonPress) {
        return QWidget::eventFilter(watched, event);
    }
    // Objects that belong to no split are passed on untouched.
    GridSplit* split = m_panes.splitOf(watched);
    if (!split) {
        return QWidget::eventFilter(watched, event);
    }
    GridView& view = split->view();
    const bool onCells = watched == view.viewport();
    switch (type) {
        case QEvent::ToolTip:
            m_tips.showCellTip(view, onCells, *static_cast<QHelpEvent*>(event),
                               static_cast<QWidget*>(watched));
            // The tooltip is consumed so that Qt's own tip does not show as well.
            return true;
        case QEvent::MouseMove:
            if (onCells) {
                const auto* mouse = static_cast<QMouseEvent*>(event);
                emit mouseMoved(mouse->buttons(), mouse->modifiers(),
                                view.viewport()->mapTo(this, mouse->position().toPoint()));
            }
            break;
        case QEvent::MouseButtonPress:
            if (onCells) {
                const auto* mouse = static_cast<QMouseEvent*>(event);
                emit mouseButtonPressed(mouse->button(), mouse->modifiers(),
                                        view.viewport()->mapTo(this, mouse->position().toPoint()));
            }
            break;
        default:
            break;
    }
    // Mouse events still reach the view after the signals, so clicks and moves keep their usual
    // effect.
    return QWidget::eventFilter(watched, event);
}

}  // namespace ui
