#include "platform/ui/grid/DataGrid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QStyle>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <limits>

#include "platform/base/AppError.h"
#include "platform/output/HtmlTableWriter.h"
#include "platform/output/OutputPipeline.h"
#include "platform/ui/Twips.h"
#include "platform/ui/grid/CaptionBar.h"
#include "platform/ui/grid/GridDelegate.h"
#include "platform/ui/grid/GridHeader.h"
#include "platform/ui/grid/GridPreview.h"
#include "platform/ui/grid/GridPrinter.h"
#include "platform/ui/grid/GridRowSource.h"
#include "platform/ui/grid/GridRowWalk.h"
#include "platform/ui/grid/GridView.h"
#include "platform/ui/grid/RecordsetRowSource.h"

namespace ui {

namespace {

// `oneLine`: a rich-text tip is otherwise word-wrapped at a width of the tip label's choosing.
QString colouredTip(const QString& tip, const QColor& colour, int widthPixels,
                    bool oneLine = false) {
    QString html = tip.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    if (colour.isValid()) {
        html = QStringLiteral("<span style=\"color:%1\">%2</span>").arg(colour.name(), html);
    }
    if (oneLine) {
        html = QStringLiteral("<p style=\"white-space:pre\">%1</p>").arg(html);
    }
    if (widthPixels > 0) {
        html = QStringLiteral("<table width=\"%1\"><tr><td>%2</td></tr></table>")
                   .arg(widthPixels)
                   .arg(html);
    }
    return html;
}

}  // namespace

DataGrid::DataGrid(QWidget* parent)
    : QWidget(parent),
      m_model(new GridModel(this)),
      m_view(new GridView(this)),
      m_delegate(new GridDelegate(*m_model, this)),
      m_captionBar(new CaptionBar(this)),
      m_splitBar(new CaptionBar(this)),
      m_panes(new QHBoxLayout) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_captionBar);
    layout->addWidget(m_splitBar);
    layout->addLayout(m_panes, 1);
    m_panes->setContentsMargins(0, 0, 0, 0);
    m_panes->setSpacing(2);
    m_panes->addWidget(m_view);

    m_view->setModel(m_model);
    setUpView(m_view);
    m_splits.push_back(std::unique_ptr<GridSplit>(new GridSplit(*this, m_view, true)));
    setGridFont(font());

    connect(m_model, &GridModel::columnChanged, this, [this](int column, bool layout) {
        if (layout) {
            applyColumnLayout(column);
        } else {
            for (const auto& split : m_splits) {
                split->view().viewport()->update();
            }
        }
    });
    connect(m_model, &QAbstractItemModel::columnsInserted, this,
            [this](const QModelIndex&, int first, int last) {
                for (int c = first; c <= last; ++c) {
                    applyColumnLayout(c);
                }
            });
    connect(m_model, &QAbstractItemModel::modelReset, this, &DataGrid::applyAllColumns);
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &DataGrid::onViewCurrentChanged);
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &DataGrid::keepSelectorRows);
    // A reset drops the selection without a word; fewer rows drop the rows gone.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { m_selectorRows.clear(); });
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &DataGrid::keepSelectorRows);
    connect(m_model, &GridModel::rowsArrived, this, &DataGrid::onRowsArrived);
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { m_pendingCurrentRow = -1; });
}

// What every pane's view has in common; the views of further panes share the grid's own
// model, selection and delegate.
void DataGrid::setUpView(GridView* view) {
    if (view != m_view) {
        QItemSelectionModel* own = view->selectionModel();
        view->setSelectionModel(m_view->selectionModel());
        delete own;
    }
    view->setItemDelegate(m_delegate);
    view->setAlternatingRowColors(m_view->alternatingRowColors());
    view->setShowGrid(m_view->showGrid());
    view->setFont(m_view->font());
    view->setRowHeight(m_view->rowHeight());
    view->horizontalHeader()->setFont(m_view->horizontalHeader()->font());
    view->viewport()->setMouseTracking(true);
    view->viewport()->installEventFilter(this);
    view->horizontalHeader()->viewport()->installEventFilter(this);
    connect(
        view->horizontalHeader(), &QHeaderView::sectionResized, this,
        [this, view](int column, int, int newSize) { onSectionResized(*view, column, newSize); });
    connect(view, &GridView::recordSelectorsUsed, this, &DataGrid::takeSelectorRows);
    connect(view->horizontalHeader(), &QHeaderView::geometriesChanged, this,
            &DataGrid::levelHeadings);
    // The panes' rows scroll together.
    connect(view->verticalScrollBar(), &QAbstractSlider::valueChanged, this, [this, view](int v) {
        if (m_syncingScroll) {
            return;
        }
        m_syncingScroll = true;
        for (const auto& split : m_splits) {
            if (&split->view() != view) {
                split->view().verticalScrollBar()->setValue(v);
            }
        }
        m_syncingScroll = false;
    });
    connect(view->verticalScrollBar(), &QAbstractSlider::sliderMoved, this,
            [this, view](int value) { onSliderMoved(*view, ScrollTipBar::Vertical, value); });
    connect(view->horizontalScrollBar(), &QAbstractSlider::sliderMoved, this,
            [this, view](int value) { onSliderMoved(*view, ScrollTipBar::Horizontal, value); });
}

DataGrid::~DataGrid() {
    // The panes outlive the splits that name them: a heading hidden while the widget goes
    // would otherwise reach levelHeadings over splits already gone.
    for (const auto& split : m_splits) {
        split->view().horizontalHeader()->disconnect(this);
    }
}

// ---- binding

void DataGrid::setDataSource(GridRowSource* source) {
    GridRowSource* previous = m_model->source();
    if (previous && previous != source) {
        disconnect(previous, nullptr, this, nullptr);
    }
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
    if (source && source->currentRow() >= 0) {
        onSourceCurrentChanged(source->currentRow());
    }
}

void DataGrid::setDataSource(db::Recordset& recordset) {
    if (m_recordsetSource && m_recordsetSource->recordset() == &recordset) {
        setDataSource(m_recordsetSource);
        return;
    }
    RecordsetRowSource* previous = m_recordsetSource;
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
    if (GridRowSource* source = m_model->source(); source && source->currentRow() >= 0) {
        onSourceCurrentChanged(source->currentRow());
    }
}

// ---- columns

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
    const GridColumn& removed = m_model->gridColumn(position);
    for (const auto& split : m_splits) {
        split->forget(&removed);
    }
    std::erase(m_displayOrder, &removed);
    m_userSized.erase(&removed);
    m_model->removeGridColumn(position);
}

void DataGrid::setDisplayPosition(int column, int position) {
    m_model->gridColumn(column);  // range check
    QHeaderView* header = m_view->horizontalHeader();
    header->moveSection(header->visualIndex(column), qBound(0, position, columnCount() - 1));
    m_displayOrder.clear();
    for (int visual = 0; visual < header->count(); ++visual) {
        m_displayOrder.push_back(&m_model->gridColumn(header->logicalIndex(visual)));
    }
}

int DataGrid::displayPosition(int column) const {
    m_model->gridColumn(column);  // range check
    return m_view->horizontalHeader()->visualIndex(column);
}

// A model reset gives the headers their natural order again.
void DataGrid::applyDisplayOrder() {
    QHeaderView* header = m_view->horizontalHeader();
    int position = 0;
    for (const GridColumn* wanted : m_displayOrder) {
        for (int c = 0; c < columnCount(); ++c) {
            if (&m_model->gridColumn(c) == wanted) {
                header->moveSection(header->visualIndex(c), position++);
                break;
            }
        }
    }
}

GridSplit& DataGrid::split(int index) {
    if (index < 0 || index >= splitCount()) {
        throw AppError(err::SubscriptOutOfRange);
    }
    return *m_splits[static_cast<size_t>(index)];
}

GridSplit& DataGrid::insertSplit(int position) {
    position = qBound(0, position, splitCount());
    auto* view = new GridView(this);
    view->setModel(m_model);
    setUpView(view);
    auto split = std::unique_ptr<GridSplit>(new GridSplit(*this, view, false));
    // A new pane starts with the columns of the grid's own.
    for (int c = 0; c < columnCount(); ++c) {
        const GridColumn& column = m_model->gridColumn(c);
        if (column.isVisible()) {
            split->m_shown.insert(&column);
        }
        if (column.allowSizing()) {
            split->m_sizable.insert(&column);
        }
    }
    GridSplit& added = *split;
    m_splits.insert(m_splits.begin() + position, std::move(split));
    m_panes->insertWidget(position, view);
    for (int c = 0; c < columnCount(); ++c) {
        added.applyColumn(c);
    }
    view->verticalScrollBar()->setValue(m_view->verticalScrollBar()->value());
    layoutSplits();
    return added;
}

GridSplit* DataGrid::splitOf(QObject* viewport) const {
    for (const auto& split : m_splits) {
        if (split->view().viewport() == viewport ||
            split->view().horizontalHeader()->viewport() == viewport) {
            return split.get();
        }
    }
    return nullptr;
}

// Panes side by side share one heading height, the tallest pane's, so that a row of one
// stands beside the same row of the others.
void DataGrid::levelHeadings() {
    int tallest = 0;
    for (const auto& split : m_splits) {
        tallest = qMax(tallest, split->view().headingHeightHint());
    }
    for (const auto& split : m_splits) {
        split->view().setHeadingHeight(m_splits.size() > 1 ? tallest : 0);
    }
}

void DataGrid::layoutSplits() {
    for (size_t i = 0; i < m_splits.size(); ++i) {
        GridSplit& split = *m_splits[i];
        GridView& view = split.view();
        // Panes side by side show their horizontal bars alike: a bar in one pane alone would
        // make its rows' area shorter than the others' and their last rows stand apart.
        view.setHorizontalScrollBarPolicy(
            m_splits.size() > 1 && m_horizontalBar == Qt::ScrollBarAsNeeded ? Qt::ScrollBarAlwaysOn
                                                                            : m_horizontalBar);
        // One vertical scroll bar, at the right edge.
        view.setVerticalScrollBarPolicy(i + 1 == m_splits.size() ? m_verticalBar
                                                                 : Qt::ScrollBarAlwaysOff);
        view.setRecordSelectorsVisible(split.recordSelectors());
        int fixed = -1;
        if (split.sizeMode() == SplitSizeMode::Exact) {
            fixed = twipsToPixels(split.size(), dpi());
        } else if (split.sizeMode() == SplitSizeMode::NumberOfColumns) {
            fixed = 2 * view.frameWidth() + view.recordSelectorWidth();
            const QHeaderView* header = view.horizontalHeader();
            int taken = 0;
            for (int visual = 0; visual < header->count() && taken < split.size(); ++visual) {
                const int logical = header->logicalIndex(visual);
                if (!header->isSectionHidden(logical)) {
                    fixed += header->sectionSize(logical);
                    ++taken;
                }
            }
        }
        if (fixed >= 0) {
            view.setFixedWidth(fixed);
            m_panes->setStretch(static_cast<int>(i), 0);
        } else {
            view.setMinimumWidth(0);
            view.setMaximumWidth(QWIDGETSIZE_MAX);
            m_panes->setStretch(static_cast<int>(i), qMax(1, split.size()));
        }
    }
    levelHeadings();
}

int DataGrid::dpi() const {
    return logicalDpiX();
}

void DataGrid::applyColumnLayout(int column) {
    if (column < 0 || column >= columnCount()) {
        return;
    }
    m_applyingLayout = true;
    for (const auto& split : m_splits) {
        split->applyColumn(column);
    }
    m_applyingLayout = false;
    if (m_splits.size() > 1) {
        layoutSplits();
    }
}

void DataGrid::applyAllColumns() {
    for (int c = 0; c < columnCount(); ++c) {
        applyColumnLayout(c);
    }
    applyDisplayOrder();
}

// Columns of numbers (values, computed values, row numbers) are at least as wide as their
// widest text in the rows on screen, their width in twips being the least: a number that does
// not fit would lose digits. Only the rows shown are read, never the whole table, and a column
// only ever widens, so it does not jump about while the user scrolls.
void DataGrid::fitColumnsToRowsShown() {
    m_fitQueued = false;
    const qint64 arrived = m_model->arrivedRows();
    bool widened = false;
    for (const auto& split : m_splits) {
        GridView& view = split->view();
        const int top = view.rowAt(0);
        if (top < 0 || top >= arrived) {
            continue;
        }
        const int lastShown = view.rowAt(view.viewport()->height() - 1);
        const qint64 bottom = qMin<qint64>(lastShown < 0 ? arrived - 1 : lastShown, arrived - 1);
        const int margin =
            2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1) + 1;
        QFont bold = view.font();
        bold.setBold(true);
        const QFontMetrics plainMetrics(view.font());
        const QFontMetrics boldMetrics(bold);
        for (int c = 0; c < columnCount(); ++c) {
            const GridColumn& column = m_model->gridColumn(c);
            if (!column.showsFigures() || view.isColumnHidden(c) || m_userSized.contains(&column)) {
                continue;
            }
            int needed = 0;
            for (qint64 row = top; row <= bottom; ++row) {
                const QString text = m_model->cellText(row, c);
                const QFontMetrics& metrics =
                    m_model->cellStyle(row, c).bold ? boldMetrics : plainMetrics;
                needed = qMax(needed, metrics.horizontalAdvance(text) + margin);
            }
            if (needed > view.columnWidth(c)) {
                m_applyingLayout = true;  // the twips width stays the one set
                view.horizontalHeader()->resizeSection(c, needed);
                m_applyingLayout = false;
                widened = true;
            }
        }
    }
    if (widened && m_splits.size() > 1) {
        layoutSplits();  // a pane as wide as its columns follows them
    }
}

void DataGrid::onSectionResized(GridView& view, int column, int newSize) {
    if (m_applyingLayout || newSize <= 0 || column < 0 || column >= columnCount()) {
        return;
    }
    // Dragged narrower than its heading's widest word: back to that width, whose own resize
    // comes here again.
    const auto* header = static_cast<const GridHeader*>(view.horizontalHeader());
    if (newSize < header->captionWidth(column)) {
        view.horizontalHeader()->resizeSection(column, header->captionWidth(column));
        return;
    }
    // The user dragged the heading's edge: keep the width the column reports in twips. A size
    // that the column's own width gives (a pane laying the column out) leaves the twips as set,
    // which the round trip through pixels would not.
    GridColumn& sized = m_model->gridColumn(column);
    if (twipsToPixels(sized.width(), dpi()) == newSize) {
        return;
    }
    m_applyingLayout = true;
    sized.setWidth(pixelsToTwips(newSize, dpi()));
    m_applyingLayout = false;
    m_userSized.insert(&sized);  // the user's width, not widened to the rows shown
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
    m_verticalBar = vertical;
    m_horizontalBar = horizontal;
    layoutSplits();
}

void DataGrid::setAlternatingRows(bool on) {
    for (const auto& split : m_splits) {
        split->view().setAlternatingRowColors(on);
    }
}
bool DataGrid::alternatingRows() const {
    return m_view->alternatingRowColors();
}
void DataGrid::setGridLines(bool on) {
    for (const auto& split : m_splits) {
        split->view().setShowGrid(on);
    }
}
bool DataGrid::gridLines() const {
    return m_view->showGrid();
}

void DataGrid::setGridFont(const QFont& font) {
    for (const auto& split : m_splits) {
        split->view().setFont(font);
        split->view().setRowHeight(QFontMetrics(font).height() + 6);
    }
    m_model->setCellFont(font);
    m_captionBar->setFont(font);
    m_splitBar->setFont(font);
    m_model->refresh();
}
QFont DataGrid::gridFont() const {
    return m_view->font();
}
void DataGrid::setHeadingFont(const QFont& font) {
    for (const auto& split : m_splits) {
        split->view().horizontalHeader()->setFont(font);
    }
    applyAllColumns();  // their headings' widest words changed
}
QFont DataGrid::headingFont() const {
    return m_view->horizontalHeader()->font();
}

void DataGrid::setLeftColumn(int column) {
    if (column < 0 || column >= columnCount()) {
        return;
    }
    m_view->horizontalScrollBar()->setValue(m_view->horizontalHeader()->sectionPosition(column));
}

void DataGrid::redraw() {
    m_model->refresh();
    for (const auto& split : m_splits) {
        split->view().viewport()->update();
    }
}

// ---- rows

qint64 DataGrid::rowCount() const {
    return m_model->rowCount();
}

qint64 DataGrid::currentRow() const {
    return m_view->currentIndex().isValid() ? m_view->currentIndex().row() : -1;
}

void DataGrid::setCurrentRow(qint64 row) {
    if (row < 0 || row >= rowCount()) {
        return;
    }
    const int column = qMax(0, currentColumn());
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
    const QModelIndex index = m_model->index(static_cast<int>(row), qMax(0, currentColumn()));
    m_syncingCurrent = true;
    m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_syncingCurrent = false;
    m_view->scrollTo(index, QAbstractItemView::PositionAtTop);
}

int DataGrid::currentColumn() const {
    return m_view->currentIndex().isValid() ? m_view->currentIndex().column() : -1;
}

Bookmark DataGrid::bookmark(qint64 row) const {
    return m_model->bookmark(row);
}

qint64 DataGrid::rowOfBookmark(Bookmark bookmark) const {
    return m_model->rowOfBookmark(bookmark);
}

qint64 DataGrid::rowContaining(int y) const {
    const QWidget* viewport = m_view->viewport();
    const QPoint at = viewport->mapFrom(this, QPoint(0, y));
    if (at.y() < 0 || at.y() >= viewport->height()) {
        return -1;
    }
    const int row = m_view->rowAt(at.y());
    return row < m_model->arrivedRows() ? row : -1;
}

int DataGrid::columnContaining(int x) const {
    for (const auto& split : m_splits) {
        const QWidget* viewport = split->view().viewport();
        const QPoint at = viewport->mapFrom(this, QPoint(x, viewport->height() / 2));
        if (at.x() >= 0 && at.x() < viewport->width()) {
            return split->view().columnAt(at.x());
        }
    }
    return -1;
}

void DataGrid::onViewCurrentChanged() {
    m_pendingCurrentRow = -1;
    if (!m_syncingCurrent) {
        const qint64 row = currentRow();
        GridRowSource* source = m_model->source();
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
    if (currentRow() != m_pendingCurrentRow) {
        m_pendingCurrentRow = -1;  // moved on, or the row was never there
        return;
    }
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
    if (m_syncingCurrent || row < 0 || row >= rowCount() || row == currentRow()) {
        return;
    }
    m_syncingCurrent = true;
    const QModelIndex index = m_model->index(static_cast<int>(row), qMax(0, currentColumn()));
    m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    m_view->scrollTo(index);
    m_syncingCurrent = false;
}

// ---- selection

namespace {

using Intervals = std::vector<std::pair<qint64, qint64>>;

Intervals merged(Intervals rows) {
    std::sort(rows.begin(), rows.end());
    Intervals out;
    for (const auto& interval : rows) {
        if (!out.empty() && interval.first <= out.back().second + 1) {
            out.back().second = qMax(out.back().second, interval.second);
        } else {
            out.push_back(interval);
        }
    }
    return out;
}

Intervals intersected(const Intervals& a, const Intervals& b) {
    Intervals out;
    for (size_t i = 0, k = 0; i < a.size() && k < b.size();) {
        const qint64 first = qMax(a[i].first, b[k].first);
        const qint64 last = qMin(a[i].second, b[k].second);
        if (first <= last) {
            out.emplace_back(first, last);
        }
        a[i].second < b[k].second ? ++i : ++k;
    }
    return out;
}

}  // namespace

// Rows the selection touches, or only those it covers from the first column to the last.
DataGrid::RowIntervals DataGrid::selectionRows(bool wholeRowsOnly) const {
    RowIntervals rows;
    const int lastColumn = columnCount() - 1;
    for (const QItemSelectionRange& range : m_view->selectionModel()->selection()) {
        if (!wholeRowsOnly || (range.left() == 0 && range.right() == lastColumn)) {
            rows.emplace_back(range.top(), range.bottom());
        }
    }
    return merged(std::move(rows));
}

// A record selector was pressed or dragged over: Qt has selected its rows by now.
void DataGrid::takeSelectorRows() {
    RowIntervals rows = m_selectorRows;
    const RowIntervals whole = selectionRows(true);
    rows.insert(rows.end(), whole.begin(), whole.end());
    m_selectorRows = merged(std::move(rows));
}

// A row stays selected while some cell of it is.
void DataGrid::keepSelectorRows() {
    if (!m_selectorRows.empty()) {
        m_selectorRows = intersected(m_selectorRows, selectionRows(false));
    }
}

qsizetype DataGrid::selectedRowCount() const {
    qsizetype count = 0;
    for (const auto& [first, last] : selectedIntervals()) {
        count += static_cast<qsizetype>(last - first + 1);
    }
    return count;
}

QList<Bookmark> DataGrid::selectedBookmarks() const {
    QList<Bookmark> bookmarks;
    for (const auto& [first, last] : selectedIntervals()) {
        for (qint64 row = first; row <= last; ++row) {
            bookmarks.append(bookmark(row));
        }
    }
    return bookmarks;
}

void DataGrid::selectRow(Bookmark bookmark) {
    const qint64 row = rowOfBookmark(bookmark);
    if (row < 0 || row >= rowCount() || columnCount() == 0) {
        return;
    }
    const QItemSelection selection(m_model->index(static_cast<int>(row), 0),
                                   m_model->index(static_cast<int>(row), columnCount() - 1));
    m_view->selectionModel()->select(selection, QItemSelectionModel::Select);
    RowIntervals rows = m_selectorRows;
    rows.emplace_back(row, row);
    m_selectorRows = merged(std::move(rows));
}

void DataGrid::clearSelectedRows() {
    m_view->selectionModel()->clearSelection();
    m_selectorRows.clear();
}

GridEvents& DataGrid::events() {
    return m_model->events();
}

// ---- tips and mouse

QString DataGrid::cellTip(int column, qint64 row) {
    if (column < 0 || column >= columnCount()) {
        return {};
    }
    QString tip = row < 0 ? m_model->gridColumn(column).caption() : m_model->cellText(row, column);
    if (const auto& handler = events().fetchCellTips) {
        try {
            handler(column, row, tip);
        } catch (const std::exception&) {
            // The handler reports what it must; the tip stays as it stood.
        }
    }
    return tip;
}

QString DataGrid::scrollTip(ScrollTipBar bar, qint64 position, CellStyle* style) {
    CellStyle local;
    CellStyle& tipStyle = style ? *style : local;
    int column = qMax(0, currentColumn());
    Bookmark mark = NoBookmark;
    if (bar == ScrollTipBar::Horizontal) {
        column = static_cast<int>(position);
        mark = bookmark(qMax<qint64>(0, currentRow()));
    } else {
        mark = bookmark(position);
    }
    QString tip;
    if (const auto& handler = events().fetchScrollTips) {
        try {
            handler(column, mark, bar, tip, tipStyle);
        } catch (const std::exception&) {
            tip.clear();
        }
    }
    return tip;
}

void DataGrid::onSliderMoved(GridView& view, ScrollTipBar bar, int value) {
    if (!m_scrollTips) {
        return;
    }
    qint64 position = value;
    if (bar == ScrollTipBar::Vertical) {
        // The value is the top row, which never gets past the last screenful: the box's place
        // along the bar names the row, from the first row at the top to the last at the bottom.
        const int maximum = view.verticalScrollBar()->maximum();
        const qint64 rows = rowCount();
        if (maximum > 0 && rows > 0) {
            position = (static_cast<qint64>(value) * (rows - 1) + maximum / 2) / maximum;
        }
    } else {
        // The slider reports where it goes before the view follows: the leftmost column is
        // the one at the new offset, not the one shown now.
        const QHeaderView* header = view.horizontalHeader();
        const int visual = header->visualIndexAt(value - header->offset());
        position = visual >= 0 ? header->logicalIndex(visual) : view.columnAt(0);
    }
    CellStyle style;
    const QString tip = scrollTip(bar, position, &style);
    QWidget* slider = bar == ScrollTipBar::Vertical
                          ? static_cast<QWidget*>(view.verticalScrollBar())
                          : static_cast<QWidget*>(view.horizontalScrollBar());
    if (tip.isEmpty()) {
        QToolTip::hideText();
    } else {
        QToolTip::showText(QCursor::pos(), colouredTip(tip, style.foreground, 0, true), slider);
    }
}

bool DataGrid::eventFilter(QObject* watched, QEvent* event) {
    GridSplit* split = splitOf(watched);
    if (!split) {
        return QWidget::eventFilter(watched, event);
    }
    GridView& view = split->view();
    const bool onCells = watched == view.viewport();
    switch (event->type()) {
        case QEvent::Paint:
            if (onCells) {
                m_delegate->setTopRow(qMax(0, view.rowAt(0)));
                if (!m_fitQueued) {
                    m_fitQueued = true;
                    QMetaObject::invokeMethod(this, &DataGrid::fitColumnsToRowsShown,
                                              Qt::QueuedConnection);
                }
            }
            break;
        case QEvent::ToolTip: {
            const auto* help = static_cast<QHelpEvent*>(event);
            if (m_cellTips == CellTipMode::None) {
                return true;
            }
            const int column = onCells ? view.columnAt(help->pos().x())
                                       : view.horizontalHeader()->logicalIndexAt(help->pos());
            const qint64 row = onCells ? view.rowAt(help->pos().y()) : -1;
            if (column < 0 || (onCells && row < 0)) {
                QToolTip::hideText();
                return true;
            }
            const QString tip = cellTip(column, row);
            if (tip.isEmpty()) {
                QToolTip::hideText();
            } else {
                QToolTip::showText(
                    help->globalPos(),
                    colouredTip(tip, QColor(), twipsToPixels(m_cellTipsWidth, dpi())),
                    static_cast<QWidget*>(watched));
            }
            return true;
        }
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
    return QWidget::eventFilter(watched, event);
}

// ---- output

QList<int> DataGrid::visibleColumns() const {
    QList<int> columns;
    const QHeaderView* header = m_view->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical >= 0 && logical < columnCount() && m_model->gridColumn(logical).isVisible()) {
            columns.append(logical);
        }
    }
    return columns;
}

QList<int> DataGrid::frozenColumns() const {
    QList<int> columns;
    for (const auto& split : m_splits) {
        if (split->m_main) {
            break;
        }
        const QHeaderView* header = split->view().horizontalHeader();
        for (int visual = 0; visual < header->count(); ++visual) {
            const int logical = header->logicalIndex(visual);
            if (logical >= 0 && logical < columnCount() && split->isColumnVisible(logical) &&
                !columns.contains(logical)) {
                columns.append(logical);
            }
        }
    }
    return columns;
}

bool DataGrid::forEachRow(bool selectedOnly, const std::function<bool(qint64 row)>& visit) const {
    GridRowSource* source = m_model->source();
    if (!source) {
        return true;
    }
    if (selectedOnly) {
        // A copy: rows that arrive meanwhile, or fail to, may change the selection.
        const RowIntervals selected = selectedIntervals();
        for (const auto& [first, last] : selected) {
            for (qint64 row = first; row <= last; ++row) {
                // A row selected while it was still to come is read once it is there.
                if (!source->waitForRow(row)) {
                    return true;
                }
                if (!visit(row)) {
                    return false;
                }
            }
        }
        return true;
    }
    for (qint64 row = 0; source->waitForRow(row); ++row) {
        if (!visit(row)) {
            return false;
        }
    }
    return true;
}

qint64 DataGrid::outputRowCount(bool selectedOnly) const {
    GridRowSource* source = m_model->source();
    if (!source) {
        return 0;
    }
    if (!selectedOnly) {
        source->waitForRow(std::numeric_limits<qint64>::max());
        return source->rowCount();
    }
    const RowIntervals selected = selectedIntervals();
    if (selected.empty()) {
        return 0;
    }
    source->waitForRow(selected.back().second);
    qint64 count = 0;  // of the rows that exist
    for (const auto& [first, last] : selected) {
        count += qMax<qint64>(0, qMin(last, source->rowCount() - 1) - first + 1);
    }
    return count;
}

QString DataGrid::displayText(qint64 row, int column) const {
    return m_model->freshCellText(row, column);
}

bool DataGrid::pageSetup() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(m_print.pageLayout());
    QPageSetupDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    m_print.setPageLayout(printer.pageLayout());
    return true;
}

void DataGrid::printPreview(bool selectedOnly) {
    GridPreview preview(*this, selectedOnly && selectedRowCount() > 0, this);
    preview.exec();
}

int DataGrid::print(QPrinter& printer, bool selectedOnly) {
    return GridPrinter(*this, selectedOnly && selectedRowCount() > 0).print(printer);
}

bool DataGrid::exportHtml(const QString& path, bool selectedOnly, QString* error) {
    GridRowWalk walk(*this, selectedOnly && selectedRowCount() > 0);
    output::HtmlTableWriter writer;
    const output::OutputResult result = output::writeRows(path, walk, writer);
    if (result.error && error) {
        *error = result.error->description();
    }
    return result.written();
}

}  // namespace ui
