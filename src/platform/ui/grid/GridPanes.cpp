#include "platform/ui/grid/GridPanes.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QStyle>
#include <utility>

#include "platform/base/AppError.h"
#include "platform/ui/Twips.h"
#include "platform/ui/grid/GridDelegate.h"
#include "platform/ui/grid/GridHeader.h"
#include "platform/ui/grid/GridModel.h"
#include "platform/ui/grid/GridView.h"

namespace ui {

GridPanes::GridPanes(GridModel& model, GridView& ownPane, QWidget& grid)
    : m_model(model),
      m_ownPane(ownPane),
      m_grid(grid),
      m_layout(new QHBoxLayout),
      m_delegate(new GridDelegate(model, &grid)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(2);
    m_layout->addWidget(&m_ownPane);
    m_ownPane.setModel(&m_model);
    setUpView(m_ownPane);
    m_splits.push_back(std::unique_ptr<GridSplit>(new GridSplit(*this, &m_ownPane, true)));

    connect(&m_model, &GridModel::columnChanged, this, [this](int column, bool layout) {
        if (layout) {
            applyColumnLayout(column);
        } else {
            repaint();
        }
    });
    connect(&m_model, &QAbstractItemModel::columnsInserted, this,
            [this](const QModelIndex&, int first, int last) {
                for (int c = first; c <= last; ++c) {
                    applyColumnLayout(c);
                }
            });
    connect(&m_model, &QAbstractItemModel::modelReset, this, &GridPanes::applyAllColumns);
    connect(&m_model, &GridModel::rowsArrived, this, &GridPanes::requestFit);
}

// A member of the grid, it goes before the views, the grid's children, do: its connections
// go with it, so a heading hidden while the grid goes reaches no split already gone.
GridPanes::~GridPanes() = default;

// What every pane's view has in common; the views of further panes share the grid's own
// model, selection and delegate.
void GridPanes::setUpView(GridView& view) {
    if (&view != &m_ownPane) {
        QItemSelectionModel* own = view.selectionModel();
        view.setSelectionModel(m_ownPane.selectionModel());
        delete own;
    }
    view.setItemDelegate(m_delegate);
    view.setAlternatingRowColors(m_ownPane.alternatingRowColors());
    view.setShowGrid(m_ownPane.showGrid());
    view.setFont(m_ownPane.font());
    view.setRowHeight(m_ownPane.rowHeight());
    view.horizontalHeader()->setFont(m_ownPane.horizontalHeader()->font());
    view.viewport()->installEventFilter(this);
    connect(
        view.horizontalHeader(), &QHeaderView::sectionResized, this,
        [this, &view](int column, int, int newSize) { onSectionResized(view, column, newSize); });
    connect(view.horizontalHeader(), &QHeaderView::geometriesChanged, this,
            &GridPanes::levelHeadings);
    // The panes' rows scroll together.
    connect(view.verticalScrollBar(), &QAbstractSlider::valueChanged, this, [this, &view](int v) {
        if (m_syncingScroll) {
            return;
        }
        m_syncingScroll = true;
        for (const auto& split : m_splits) {
            if (&split->view() != &view) {
                split->view().verticalScrollBar()->setValue(v);
            }
        }
        m_syncingScroll = false;
        requestFit();  // the rows scrolled in
    });
}

void GridPanes::setTableName(const QString& name) {
    m_tableName = name;
    for (const auto& split : m_splits) {
        nameView(split->view());
    }
}

void GridPanes::nameView(GridView& view) const {
    if (m_tableName.isEmpty()) {
        return;
    }
    view.setAccessibleName(&view == &m_ownPane ? m_tableName
                                               : tr("%1, locked columns").arg(m_tableName));
}

GridSplit& GridPanes::split(int index) {
    return const_cast<GridSplit&>(std::as_const(*this).split(index));
}

const GridSplit& GridPanes::split(int index) const {
    if (index < 0 || index >= count()) {
        throw AppError(err::SubscriptOutOfRange);
    }
    return *m_splits[static_cast<size_t>(index)];
}

GridSplit& GridPanes::insert(int position) {
    position = qBound(0, position, count());
    auto* view = new GridView(&m_grid);
    view->setModel(&m_model);
    setUpView(*view);
    nameView(*view);
    auto split = std::unique_ptr<GridSplit>(new GridSplit(*this, view, false));
    // A new pane starts with the columns of the grid's own.
    for (int c = 0; c < columnCount(); ++c) {
        const GridColumn& column = m_model.gridColumn(c);
        if (column.isVisible()) {
            split->m_shown.insert(&column);
        }
        if (column.allowSizing()) {
            split->m_sizable.insert(&column);
        }
    }
    GridSplit& added = *split;
    m_splits.insert(m_splits.begin() + position, std::move(split));
    m_layout->insertWidget(position, view);
    for (int c = 0; c < columnCount(); ++c) {
        added.applyColumn(c);
    }
    view->verticalScrollBar()->setValue(m_ownPane.verticalScrollBar()->value());
    layOut();
    return added;
}

GridSplit* GridPanes::splitOf(const QObject* viewport) const {
    for (const auto& split : m_splits) {
        if (split->view().viewport() == viewport ||
            split->view().horizontalHeader()->viewport() == viewport) {
            return split.get();
        }
    }
    return nullptr;
}

// ---- look

void GridPanes::setScrollBars(Qt::ScrollBarPolicy horizontal, Qt::ScrollBarPolicy vertical) {
    m_verticalBar = vertical;
    m_horizontalBar = horizontal;
    layOut();
}

void GridPanes::setAlternatingRows(bool on) {
    for (const auto& split : m_splits) {
        split->view().setAlternatingRowColors(on);
    }
}

void GridPanes::setGridLines(bool on) {
    for (const auto& split : m_splits) {
        split->view().setShowGrid(on);
    }
}

void GridPanes::setFont(const QFont& font) {
    for (const auto& split : m_splits) {
        split->view().setFont(font);
        split->view().setRowHeight(QFontMetrics(font).height() + 6);
    }
    requestFit();
}

void GridPanes::setHeadingFont(const QFont& font) {
    for (const auto& split : m_splits) {
        split->view().horizontalHeader()->setFont(font);
    }
    applyAllColumns();  // their headings' widest words changed
}

void GridPanes::repaint() {
    for (const auto& split : m_splits) {
        split->view().viewport()->update();
    }
}

// The cells of a pane are about to be painted, or show another number of rows.
bool GridPanes::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && splitOf(watched)) {
        requestFit();
    } else if (event->type() == QEvent::Paint) {
        if (const GridSplit* split = splitOf(watched);
            split && watched == split->view().viewport()) {
            // A paint that comes first (a repaint() elsewhere in the window paints every
            // widget waiting) still shows every figure whole.
            if (m_fitQueued) {
                fitColumnsToRowsShown();
            }
            m_delegate->setTopRow(qMax(0, split->view().rowAt(0)));
            requestFit();  // whatever changed a text without telling: for the next paint
        }
    }
    return QObject::eventFilter(watched, event);
}

// ---- columns

int GridPanes::columnCount() const {
    return m_model.gridColumnCount();
}

void GridPanes::forgetColumn(const GridColumn* column) {
    for (const auto& split : m_splits) {
        split->forget(column);
    }
    std::erase(m_displayOrder, column);
    m_userSized.erase(column);
}

void GridPanes::setDisplayPosition(int column, int position) {
    m_model.gridColumn(column);  // range check
    QHeaderView* header = m_ownPane.horizontalHeader();
    header->moveSection(header->visualIndex(column), qBound(0, position, columnCount() - 1));
    m_displayOrder.clear();
    for (int visual = 0; visual < header->count(); ++visual) {
        m_displayOrder.push_back(&m_model.gridColumn(header->logicalIndex(visual)));
    }
}

int GridPanes::displayPosition(int column) const {
    m_model.gridColumn(column);  // range check
    return m_ownPane.horizontalHeader()->visualIndex(column);
}

// A model reset gives the headers their natural order again.
void GridPanes::applyDisplayOrder() {
    QHeaderView* header = m_ownPane.horizontalHeader();
    int position = 0;
    for (const GridColumn* wanted : m_displayOrder) {
        for (int c = 0; c < columnCount(); ++c) {
            if (&m_model.gridColumn(c) == wanted) {
                header->moveSection(header->visualIndex(c), position++);
                break;
            }
        }
    }
}

// Panes side by side share one heading height, the tallest pane's, so that a row of one
// stands beside the same row of the others.
void GridPanes::levelHeadings() {
    int tallest = 0;
    for (const auto& split : m_splits) {
        tallest = qMax(tallest, split->view().headingHeightHint());
    }
    for (const auto& split : m_splits) {
        split->view().setHeadingHeight(m_splits.size() > 1 ? tallest : 0);
    }
}

void GridPanes::layOut() {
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
            m_layout->setStretch(static_cast<int>(i), 0);
        } else {
            view.setMinimumWidth(0);
            view.setMaximumWidth(QWIDGETSIZE_MAX);
            m_layout->setStretch(static_cast<int>(i), qMax(1, split.size()));
        }
    }
    levelHeadings();
}

int GridPanes::dpi() const {
    return m_grid.logicalDpiX();
}

void GridPanes::applyColumnLayout(int column) {
    if (column < 0 || column >= columnCount()) {
        return;
    }
    m_applyingLayout = true;
    for (const auto& split : m_splits) {
        split->applyColumn(column);
    }
    m_applyingLayout = false;
    if (m_splits.size() > 1) {
        layOut();
    }
    requestFit();  // the width set may cut its figures
}

void GridPanes::applyAllColumns() {
    for (int c = 0; c < columnCount(); ++c) {
        applyColumnLayout(c);
    }
    applyDisplayOrder();
}

// The rows shown or a column's width may have changed: the columns are fitted once the events
// of the moment are handled, or as the first pane starts to paint, whichever comes first.
void GridPanes::requestFit() {
    if (!m_fitQueued) {
        m_fitQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_fitQueued) {
                    fitColumnsToRowsShown();
                }
            },
            Qt::QueuedConnection);
    }
}

// Columns of numbers (values, computed values, row numbers) are at least as wide as their
// widest text in the rows on screen, their width in twips being the least: a number that does
// not fit would lose digits. Only the rows shown are read, never the whole table, and a column
// only ever widens, so it does not jump about while the user scrolls.
void GridPanes::fitColumnsToRowsShown() {
    m_fitQueued = false;
    const qint64 arrived = m_model.arrivedRows();
    bool widened = false;
    for (const auto& split : m_splits) {
        GridView& view = split->view();
        const int top = view.rowAt(0);
        if (!view.isVisible() || top < 0 || top >= arrived) {
            continue;  // no rows on screen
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
            const GridColumn& column = m_model.gridColumn(c);
            if (!column.showsFigures() || view.isColumnHidden(c) || m_userSized.contains(&column)) {
                continue;
            }
            int needed = 0;
            for (qint64 row = top; row <= bottom; ++row) {
                const QString text = m_model.cellText(row, c);
                const QFontMetrics& metrics =
                    m_model.cellStyle(row, c).bold ? boldMetrics : plainMetrics;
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
        layOut();  // a pane as wide as its columns follows them
    }
}

void GridPanes::onSectionResized(GridView& view, int column, int newSize) {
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
    GridColumn& sized = m_model.gridColumn(column);
    if (twipsToPixels(sized.width(), dpi()) == newSize) {
        return;
    }
    m_applyingLayout = true;
    sized.setWidth(pixelsToTwips(newSize, dpi()));
    m_applyingLayout = false;
    m_userSized.insert(&sized);  // the user's width, not widened to the rows shown
}

}  // namespace ui
