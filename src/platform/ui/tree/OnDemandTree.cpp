#include "platform/ui/tree/OnDemandTree.h"

#include <QAccessible>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>

#include "platform/base/AppError.h"

namespace ui {

OnDemandTree::OnDemandTree(QWidget* parent)
    : QTreeView(parent), m_model(new OnDemandTreeModel(this)) {
    setHeaderHidden(true);
    // Rows of one height let the view lay out a long level several times faster; a node
    // with a font size of its own turns that off until the tree is cleared.
    setUniformRowHeights(true);
    setModel(m_model);
    QItemSelectionModel* viewOwn = selectionModel();
    setSelectionModel(m_model->selectionModel());
    delete viewOwn;
    setMultiSelect(false);
    m_model->setBaseFont(font());

    connect(m_model, &OnDemandTreeModel::expandedChanged, this, &OnDemandTree::syncExpanded);
    connect(m_model, &OnDemandTreeModel::loadFailed, this, &OnDemandTree::loadFailed);
    connect(m_model, &OnDemandTreeModel::rowHeightsVaryChanged, this,
            [this](bool vary) { setUniformRowHeights(!vary); });
    // The view caches whether a row shows an expander; a changed ExpandState needs a relayout.
    connect(m_model, &QAbstractItemModel::dataChanged, this,
            [this] { scheduleDelayedItemsLayout(); });
    connect(m_model, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex& parent, int first, int) {
                holdPlaceBeforeInsert(parent, first);
            });
    connect(m_model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) {
                keepPlaceAfterInsert(first, last);
                layOutForReaders();
            });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { layOutForReaders(); });
    connect(this, &QTreeView::expanded, this,
            [this](const QModelIndex& index) { viewExpanded(index, true); });
    connect(this, &QTreeView::collapsed, this,
            [this](const QModelIndex& index) { viewExpanded(index, false); });
    connect(this, &OnDemandTree::nodeClicked, this, &OnDemandTree::nodePicked);
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (TreeNode* node = m_model->nodeAt(index)) {
            emit nodeClicked(node);
        }
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (TreeNode* node = m_model->nodeAt(index)) {
            emit nodeDoubleClicked(node);
        }
    });
}

void OnDemandTree::setMultiSelect(bool on) {
    m_model->setMultiSelect(on);
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection
                        : QAbstractItemView::SingleSelection);
}

void OnDemandTree::ensureNodeVisible(TreeNode& node) {
    scrollTo(m_model->indexOf(node));
}

void OnDemandTree::syncExpanded(TreeNode* node) {
    if (m_syncing) {
        return;
    }
    m_syncing = true;
    m_model->holdFetches(true);
    const QModelIndex index = m_model->indexOf(*node);
    if (node->isExpanded()) {
        expand(index);
    } else {
        collapse(index);
    }
    m_model->holdFetches(false);
    m_syncing = false;
    scheduleEdgeFetch();
}

void OnDemandTree::viewExpanded(const QModelIndex& index, bool expanded) {
    TreeNode* node = m_model->nodeAt(index);
    if (m_syncing || !node) {
        return;
    }
    // The user opened the node: errors cannot travel up through the event loop.
    m_syncing = true;
    try {
        node->setExpanded(expanded);
    } catch (const AppError& e) {
        emit loadFailed(e.number(), e.description());
    } catch (const std::exception& e) {
        emit loadFailed(err::ProviderFailure, QString::fromLocal8Bit(e.what()));
    }
    m_syncing = false;
    scheduleEdgeFetch();
}

// A level loaded backwards grows at its top. The rows on screen keep their place, or the
// new first row would stay in view and ask for the next chunk at once, and so on to the end.
void OnDemandTree::holdPlaceBeforeInsert(const QModelIndex& parent, int first) {
    TreeNode* node = m_model->nodeAt(parent);
    m_keepPlace = false;
    if (first != 0 || m_model->rowCount(parent) == 0 || (node && !isExpanded(parent)) ||
        m_model->loadDirection(node) != FetchDirection::Backward) {
        return;
    }
    const QRect edge = visualRect(m_model->index(0, 0, parent));
    m_keepPlace = edge.isValid() && edge.top() < viewport()->height();
}

void OnDemandTree::keepPlaceAfterInsert(int first, int last) {
    if (!m_keepPlace) {
        return;
    }
    m_keepPlace = false;
    executeDelayedItemsLayout();
    verticalScrollBar()->setValue(verticalScrollBar()->value() + last - first + 1);
}

void OnDemandTree::layOutForReaders() {
    // The toolkit's accessible tree finds rows in the view's layout, which a reset or an
    // insertion leaves for a later pass: a reader asking in between meets invalid rows. The
    // layout asks for no more rows here; the edge fetch goes on one chunk a pass.
    if (QAccessible::isActive()) {
        const bool held = m_model->fetchesHeld();
        m_model->holdFetches(true);
        executeDelayedItemsLayout();
        m_model->holdFetches(held);
    }
}

void OnDemandTree::scheduleEdgeFetch() {
    if (m_edgeFetchPending) {
        return;
    }
    m_edgeFetchPending = true;
    QTimer::singleShot(0, this, &OnDemandTree::fetchAtEdge);
}

// One chunk per pass: the rows on screen that end a partly loaded level ask for the next
// chunk of that level, and the pass repeats while such a row stays in view.
void OnDemandTree::fetchAtEdge() {
    m_edgeFetchPending = false;
    const int bottom = viewport()->height();
    for (QModelIndex index = indexAt(QPoint(0, 0)); index.isValid(); index = indexBelow(index)) {
        if (visualRect(index).top() > bottom) {
            break;
        }
        TreeNode* node = m_model->nodeAt(index);
        if (node && m_model->isLoadEdge(*node)) {
            m_model->fetchMore(index.parent());
            scheduleEdgeFetch();
            return;
        }
    }
}

void OnDemandTree::mousePressEvent(QMouseEvent* event) {
    int button = 0;
    switch (event->button()) {
        case Qt::LeftButton:
            button = 1;
            break;
        case Qt::RightButton:
            button = 2;
            break;
        case Qt::MiddleButton:
            button = 4;
            break;
        default:
            break;
    }
    const Qt::KeyboardModifiers mods = event->modifiers();
    const int shift = (mods & Qt::ShiftModifier ? 1 : 0) | (mods & Qt::ControlModifier ? 2 : 0) |
                      (mods & Qt::AltModifier ? 4 : 0);
    const QPoint at = event->position().toPoint();
    QTreeView::mousePressEvent(event);
    if (button != 0) {
        emit mouseButton(button, shift, at.x(), at.y());
    }
}

// Space, Return and Enter on the current node are the keyboard's click: the node is selected
// as a click selects it (Ctrl+Space adds it to, or takes it from, a multiple selection) and
// nodeClicked follows. Return and Enter then go on to the window, as its default action.
bool OnDemandTree::keyClick(QKeyEvent* event) {
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool space =
        key == Qt::Key_Space && (mods == Qt::NoModifier || mods == Qt::ControlModifier);
    const bool enter = (key == Qt::Key_Return || key == Qt::Key_Enter) && mods == Qt::NoModifier;
    const QModelIndex current = currentIndex();
    TreeNode* node = m_model->nodeAt(current);
    if (!(space || enter) || !node) {
        return false;
    }
    const bool toggle = mods == Qt::ControlModifier && multiSelect();
    selectionModel()->setCurrentIndex(
        current, toggle ? QItemSelectionModel::Toggle : QItemSelectionModel::ClearAndSelect);
    emit nodeClicked(node);
    emit keyPressed(key);
    if (enter) {
        event->ignore();
    } else {
        event->accept();
    }
    return true;
}

void OnDemandTree::keyPressEvent(QKeyEvent* event) {
    if (keyClick(event)) {
        return;
    }
    emit keyPressed(event->key());
    const QPersistentModelIndex before = currentIndex();
    QTreeView::keyPressEvent(event);
    if (currentIndex() != before) {
        if (TreeNode* node = m_model->nodeAt(currentIndex())) {
            emit nodePicked(node);
        }
    }
}

// In a multiple selection a moving key only moves the current node: the selection is what
// Space and Ctrl+Space made of it, as clicks make it, and the window acts on it.
QItemSelectionModel::SelectionFlags OnDemandTree::selectionCommand(const QModelIndex& index,
                                                                   const QEvent* event) const {
    if (multiSelect() && event && event->type() == QEvent::KeyPress) {
        return QItemSelectionModel::NoUpdate;
    }
    return QTreeView::selectionCommand(index, event);
}

QModelIndex OnDemandTree::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    loadForMove(action, modifiers);
    return QTreeView::moveCursor(action, modifiers);
}

// A moving key lands where it would if every level were loaded: the rows it passes over are
// asked for first. Going the way a level loads, its next chunk brings the next row; going
// against it (Up into a level from the row below it, End) only the whole level holds the row
// the key lands on.
void OnDemandTree::loadForMove(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = currentIndex();
    switch (action) {
        case MoveDown:
        case MoveNext:
            if (current.isValid()) {
                fillGap(gapAfter(current), true);
            }
            break;
        case MoveUp:
        case MovePrevious:
            if (current.isValid()) {
                fillGap(gapAfter(indexAbove(current)), false);
            }
            break;
        case MoveHome:
            while (fillGap(gapAfter({}), false)) {
            }
            break;
        case MoveEnd:
            // The last row, and the page of rows above it that shows with it.
            for (int pass = 0; pass < 1000; ++pass) {
                const QModelIndex last = lastRow();
                if (!fillGap(gapAfter(last), false) &&
                    !fillGapBetween(pageAbove(last), last, false)) {
                    break;
                }
            }
            break;
        case MovePageDown:
        case MovePageUp: {
            const bool down = action == MovePageDown;
            for (int pass = 0; pass < 1000; ++pass) {
                const QModelIndex target = QTreeView::moveCursor(action, modifiers);
                if (!fillGapBetween(down ? current : target, down ? target : current, down)) {
                    break;
                }
            }
            break;
        }
        default:
            break;
    }
}

// The gap after a row as the view shows it; an invalid index stands for the start.
std::optional<OnDemandTreeModel::LoadGap> OnDemandTree::gapAfter(const QModelIndex& row) const {
    return m_model->gapAfter(m_model->nodeAt(row));
}

// Fills the first gap between two shown rows, and the one past either end of the tree that
// they reach: a page cut short by the end of what is loaded.
bool OnDemandTree::fillGapBetween(const QModelIndex& top, const QModelIndex& bottom,
                                  bool downwards) {
    if (!downwards && top.isValid() && !indexAbove(top).isValid()) {
        if (fillGap(gapAfter({}), downwards)) {
            return true;
        }
    }
    QModelIndex row = top;
    for (; row.isValid() && row != bottom; row = indexBelow(row)) {
        if (fillGap(gapAfter(row), downwards)) {
            return true;
        }
    }
    return downwards && row.isValid() && !indexBelow(row).isValid() &&
           fillGap(gapAfter(row), downwards);
}

bool OnDemandTree::fillGap(const std::optional<OnDemandTreeModel::LoadGap>& gap, bool downwards) {
    if (!gap) {
        return false;
    }
    const QModelIndex level = gap->level ? m_model->indexOf(*gap->level) : QModelIndex();
    const int before = m_model->rowCount(level);
    if ((gap->direction == FetchDirection::Forward) == downwards) {
        m_model->fetchMore(level);
    } else {
        m_model->loadRest(gap->level);
    }
    // The move scrolls to its row at once: the scroll range must hold the rows just added.
    executeDelayedItemsLayout();
    updateGeometries();
    return m_model->rowCount(level) != before;
}

QModelIndex OnDemandTree::pageAbove(const QModelIndex& row) const {
    QModelIndex top = row;
    for (int height = 0; top.isValid() && height < viewport()->height();) {
        const QModelIndex above = indexAbove(top);
        if (!above.isValid()) {
            break;
        }
        height += visualRect(above).height();
        top = above;
    }
    return top;
}

QModelIndex OnDemandTree::lastRow() const {
    QModelIndex last = m_model->index(m_model->rowCount() - 1, 0);
    while (last.isValid() && isExpanded(last) && m_model->rowCount(last) > 0) {
        last = m_model->index(m_model->rowCount(last) - 1, 0, last);
    }
    return last;
}

void OnDemandTree::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        m_model->setBaseFont(font());
    }
    QTreeView::changeEvent(event);
}

void OnDemandTree::updateGeometries() {
    QTreeView::updateGeometries();
    scheduleEdgeFetch();
}

void OnDemandTree::scrollContentsBy(int dx, int dy) {
    QTreeView::scrollContentsBy(dx, dy);
    scheduleEdgeFetch();
}

}  // namespace ui
