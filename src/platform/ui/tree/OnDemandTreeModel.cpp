/*
 * Keeps a tree of TreeNode objects under a hidden root node and serves them to Qt views, filling
 * levels from the window's loader. Opening a node runs loadChildren, which calls the loader's
 * prepare once and then fetchChunk. Each chunk is gathered in a FetchBuffer and moved into the
 * level by commit, which brackets the insert with beginInsertRows and endInsertRows and sets row
 * numbers. A level's m_load moves from NotAsked through Loading to Partial or Complete, and
 * canFetchMore and fetchMore let the view pull the next chunk. Nodes are also listed in add order
 * and by key, and selection lives in the model's own selection model.
 */
#include "platform/ui/tree/OnDemandTreeModel.h"

#include <QBrush>
#include <algorithm>

#include "platform/base/AppError.h"
#include "platform/ui/ShownText.h"

namespace ui {

namespace {
// Upper bound for a grown chunk; the std::max in fetchChunk keeps a load size above it from being
// cut down.
constexpr int kLargestChunk = 2000;
}

OnDemandTreeModel::OnDemandTreeModel(QObject* parent)
    : QAbstractItemModel(parent),
      m_root(new TreeNode(this, nullptr, {}, {})),
      m_selection(new QItemSelectionModel(this, this)) {
    // The root level counts as loaded, so nothing asks the loader for the top level until
    // reloadTopLevel sets it back to NotAsked.
    m_root->m_load = TreeNode::Load::Complete;
}

OnDemandTreeModel::~OnDemandTreeModel() = default;

void OnDemandTreeModel::setLoadSize(int size) {
    // Out-of-range sizes are pulled in, not refused: 0 or a negative size becomes 1, and 40000
    // becomes 32767.
    m_loadSize = std::clamp(size, 1, 32767);
}

void OnDemandTreeModel::setMultiSelect(bool on) {
    m_multiSelect = on;
}

void OnDemandTreeModel::clear() {
    // A loader holds references to the nodes of the level it fills.
    if (m_busy > 0) {
        throw AppError(err::InvalidArgument,
                       QStringLiteral("The tree cannot be cleared while it loads nodes"));
    }
    // A reset makes views drop every index at once, so no view reaches a freed node through an old
    // index.
    beginResetModel();
    m_root->m_children.clear();
    m_root->m_load = TreeNode::Load::Complete;
    // The loader's slot for the top level goes with its nodes, so the next prepare starts from an
    // empty state.
    m_root->m_loaderState.reset();
    m_addOrder.clear();
    m_byKey.clear();
    endResetModel();
    // Sized nodes are flagged, not counted, so the flag can only go back to false here, once no
    // node is left.
    if (m_rowHeightsVary) {
        m_rowHeightsVary = false;
        emit rowHeightsVaryChanged(false);
    }
}

void OnDemandTreeModel::reloadTopLevel() {
    clear();
    m_root->m_load = TreeNode::Load::NotAsked;
    // Unlike fetchMore, this passes loader errors on to the caller.
    loadChildren(nullptr, FetchDirection::Forward);
}

TreeNode* OnDemandTreeModel::node(int index) const {
    // Indexes are 1-based: 1 maps to m_addOrder[0]; 0 or anything past the count gives nullptr.
    if (index < 1 || index > nodeCount()) {
        return nullptr;
    }
    return m_addOrder[static_cast<size_t>(index - 1)];
}

TreeNode& OnDemandTreeModel::addChild(const QString& relativeKey, const QString& key,
                                      const QString& text) {
    TreeNode* parent = nullptr;
    // An empty relative key means the top level; a nonempty key that names no node raises instead
    // of falling back to the top.
    if (!relativeKey.isEmpty()) {
        parent = node(relativeKey);
        if (!parent) {
            throw AppError(err::ElementNotFound);
        }
    }
    return addChild(parent, key, text);
}

TreeNode& OnDemandTreeModel::addChild(TreeNode* under, const QString& key, const QString& text) {
    TreeNode* parent = under ? under : m_root.get();
    // The second test refuses a parent that has no row yet, a node still waiting in a fetch
    // buffer; the root has no parent and passes.
    if (parent->m_load == TreeNode::Load::Loading || (parent->m_row < 0 && parent->m_parent)) {
        throw AppError(err::InvalidArgument,
                       QStringLiteral("Nodes cannot be added under a node that is loading"));
    }
    std::unique_ptr<TreeNode> child(new TreeNode(this, parent, text, {}));
    if (!key.isEmpty()) {
        // Claimed before the node is linked in, so a taken key throws while child is still owned
        // here and gets freed.
        claimKey(key, *child);
        child->m_key = key;
    }
    // Marks the level loaded so the loader is not asked for it; a Partial level set Complete here
    // gets no further chunks.
    parent->m_load = TreeNode::Load::Complete;
    // The new node goes last: with three children, row is 3 and the insert covers rows 3 to 3.
    const int row = parent->childCount();
    beginInsertRows(parent == m_root.get() ? QModelIndex() : indexOf(*parent), row, row);
    child->m_row = row;
    parent->m_children.push_back(std::move(child));
    endInsertRows();
    TreeNode& added = *parent->m_children.back();
    registerNode(added);
    return added;
}

void OnDemandTreeModel::loadChildren(TreeNode* node, FetchDirection direction) {
    TreeNode& owner = levelOwner(node);
    // Only a level never asked passes; a Loading, Partial or Complete level, or a tree not loading
    // on demand, returns at once.
    if (!m_loadOnDemand || owner.m_load != TreeNode::Load::NotAsked) {
        return;
    }
    // A node without a row is still in a fetch buffer; a node marked Leaf has already been found
    // childless.
    if (node && (node->m_row < 0 || node->m_expandState == ExpandState::Leaf)) {
        return;
    }
    owner.m_direction = direction;
    // Loading while prepare runs makes a nested call for the same level return and stops addChild
    // from adding under it.
    owner.m_load = TreeNode::Load::Loading;
    bool hasChildren = true;
    try {
        if (m_loader.prepare) {
            hasChildren = m_loader.prepare(node, owner.m_loaderState);
        }
    } catch (...) {
        // A throw from prepare closes the level, so it is not asked again, and the error goes on
        // to the caller.
        owner.m_load = TreeNode::Load::Complete;
        throw;
    }
    if (!hasChildren) {
        owner.m_load = TreeNode::Load::Complete;
        if (node) {
            // A known leaf makes hasChildren and canFetchMore stop offering an expand arrow for
            // the node.
            node->setExpandState(ExpandState::Leaf);
        }
        return;
    }
    owner.m_load = TreeNode::Load::Partial;
    fetchChunk(owner);
}

void OnDemandTreeModel::fetchChunk(TreeNode& owner) {
    if (owner.m_load != TreeNode::Load::Partial) {
        return;
    }
    const bool forward = owner.m_direction == FetchDirection::Forward;
    TreeNode* start = nullptr;
    // start is the node the loader continues from: the last child going forward, the first going
    // backward, nullptr for an empty level.
    if (!owner.m_children.empty()) {
        start = forward ? owner.m_children.back().get() : owner.m_children.front().get();
    }
    // Each request costs the view a relayout of every row it shows, so later requests grow
    // with the level: a long list arrives in a few dozen chunks instead of a thousand, and the
    // cap keeps any one request short.
    int wanted = m_loadSize;
    // With load size 50: the first chunk is 50; at 50 children half is 25, raised to 50; at 600
    // children 300; at 10000 children 5000, capped to 2000.
    if (start) {
        wanted =
            std::clamp(owner.childCount() / 2, m_loadSize, std::max(m_loadSize, kLargestChunk));
    }
    FetchBuffer buffer(*this, owner, start, wanted, owner.m_direction);
    // Loading during the fetch turns away a nested fetch for this level and addChild under it.
    owner.m_load = TreeNode::Load::Loading;
    ++m_busy;
    try {
        if (m_loader.fetch) {
            m_loader.fetch(buffer);
        }
    } catch (...) {
        // The nodes added before the error stay; the level asks no more.
        --m_busy;
        owner.m_load = TreeNode::Load::Complete;
        commit(owner, buffer);
        throw;
    }
    --m_busy;
    // Fewer than asked ends the list: asked 50, got 12 gives Complete; got exactly 50 stays
    // Partial, and the next fetch finding none closes it.
    owner.m_load =
        buffer.addedCount() < buffer.count() ? TreeNode::Load::Complete : TreeNode::Load::Partial;
    commit(owner, buffer);
    // A real node whose level closed with no children becomes a leaf and loses its arrow; the top
    // level is left as it is.
    if (owner.m_load == TreeNode::Load::Complete && owner.m_children.empty() && owner.m_parent) {
        owner.setExpandState(ExpandState::Leaf);
    }
}

void OnDemandTreeModel::commit(TreeNode& owner, FetchBuffer& buffer) {
    auto& added = buffer.m_added;
    if (added.empty()) {
        return;
    }
    const int n = static_cast<int>(added.size());
    const QModelIndex parentIndex = owner.m_parent ? indexOf(owner) : QModelIndex();
    auto& children = owner.m_children;
    if (buffer.direction() == FetchDirection::Forward) {
        // Forward rows append: with 5 children and 3 added, rows 5 to 7 are inserted and numbered
        // as they go.
        const int first = owner.childCount();
        beginInsertRows(parentIndex, first, first + n - 1);
        for (auto& node : added) {
            node->m_row = static_cast<int>(children.size());
            children.push_back(std::move(node));
        }
    } else {
        // Added from the end towards the front: the last one added shows first.
        beginInsertRows(parentIndex, 0, n - 1);
        // Inserted in reverse so the buffer's last node takes row 0; every row is renumbered
        // because all existing rows shift down by n.
        children.insert(children.begin(), std::make_move_iterator(added.rbegin()),
                        std::make_move_iterator(added.rend()));
        for (size_t row = 0; row < children.size(); ++row) {
            children[row]->m_row = static_cast<int>(row);
        }
    }
    endInsertRows();

    // A loader may open a node it adds; that waits until the node is in the tree.
    std::vector<TreeNode*> toExpand;
    // The new rows: the last n going forward, the first n going backward.
    const int first = buffer.direction() == FetchDirection::Forward ? owner.childCount() - n : 0;
    for (int row = first; row < first + n; ++row) {
        TreeNode& node = *children[static_cast<size_t>(row)];
        if (node.m_expanded) {
            // On a rowless node, m_expanded only records a request; clearing it lets setExpanded
            // see a change, load the node and emit expandedChanged.
            node.m_expanded = false;
            toExpand.push_back(&node);
        }
    }
    // The moved-from pointers are dropped so the buffer holds nothing once the nodes belong to the
    // level.
    added.clear();
    for (TreeNode* node : toExpand) {
        setExpanded(*node, true);
    }
}

bool OnDemandTreeModel::moreToCome(const TreeNode* node) const {
    const TreeNode& owner = node ? *node : *m_root;
    return m_loadOnDemand && owner.m_load == TreeNode::Load::Partial;
}

bool OnDemandTreeModel::isLoadEdge(const TreeNode& node) const {
    const TreeNode& owner = *node.m_parent;
    if (!m_loadOnDemand || owner.m_load != TreeNode::Load::Partial) {
        return false;
    }
    // node is one of owner's children, so the level is not empty and back() and front() exist.
    const auto& edge = owner.m_direction == FetchDirection::Forward ? owner.m_children.back()
                                                                    : owner.m_children.front();
    return edge.get() == &node;
}

std::optional<OnDemandTreeModel::LoadGap> OnDemandTreeModel::gapAfter(const TreeNode* row) const {
    if (!m_loadOnDemand) {
        return std::nullopt;
    }
    const auto partial = [](const TreeNode& owner, FetchDirection direction) {
        return owner.m_load == TreeNode::Load::Partial && owner.m_direction == direction;
    };
    if (!row) {
        // With no row, the only gap is above the first row, from a top level loaded backwards.
        if (partial(*m_root, FetchDirection::Backward)) {
            return LoadGap{nullptr, FetchDirection::Backward};
        }
        return std::nullopt;
    }
    // An open node loading backwards has its missing children just below it, before its first
    // loaded child.
    if (row->m_expanded && partial(*row, FetchDirection::Backward)) {
        return LoadGap{const_cast<TreeNode*>(row), FetchDirection::Backward};
    }
    if (row->m_expanded && !row->m_children.empty()) {
        return std::nullopt;  // its first child comes next
    }
    // Up through the levels this row ends.
    for (const TreeNode* node = row; node->m_parent; node = node->m_parent) {
        TreeNode& owner = *node->m_parent;
        if (owner.m_children.empty() || owner.m_children.back().get() != node) {
            return std::nullopt;
        }
        if (partial(owner, FetchDirection::Forward)) {
            // The root is reported as nullptr, as the top level is named everywhere else.
            return LoadGap{owner.m_parent ? &owner : nullptr, FetchDirection::Forward};
        }
    }
    return std::nullopt;
}

void OnDemandTreeModel::loadRest(TreeNode* node) {
    const QModelIndex index = node ? indexOf(*node) : QModelIndex();
    // Goes through fetchMore, so a loader error is reported through loadFailed and closes the
    // level, which also ends the loop; holding fetches stops it too.
    while (!m_fetchHeld && moreToCome(node)) {
        fetchMore(index);
    }
}

void OnDemandTreeModel::claimKey(const QString& key, TreeNode& node) {
    // Checked before the insert, so a taken key raises err::KeyNotUnique and leaves the map as it
    // was.
    if (m_byKey.contains(key)) {
        throw AppError(err::KeyNotUnique);
    }
    m_byKey.insert(key, &node);
}

void OnDemandTreeModel::nodeChanged(TreeNode& node) {
    // The root and a node still in a fetch buffer have no index, so no signal is sent for them.
    if (node.m_row >= 0 && node.m_parent) {
        const QModelIndex index = indexOf(node);
        emit dataChanged(index, index);
    }
}

void OnDemandTreeModel::noteSizedNode() {
    // Emits only for the first sized node since the last clear; later ones find the flag already
    // set.
    if (!m_rowHeightsVary) {
        m_rowHeightsVary = true;
        emit rowHeightsVaryChanged(true);
    }
}

void OnDemandTreeModel::setExpanded(TreeNode& node, bool expanded) {
    if (node.m_row < 0) {
        node.m_expanded = expanded;  // taken up when the fetch that adds the node ends
        return;
    }
    // Opening a never-asked node loads its first chunk before the view hears of the change, so
    // rows are there to show; a loader error leaves m_expanded unchanged.
    if (expanded && node.m_load == TreeNode::Load::NotAsked) {
        loadChildren(&node, FetchDirection::Forward);
    }
    if (node.m_expanded == expanded) {
        return;
    }
    node.m_expanded = expanded;
    emit expandedChanged(&node);
}

void OnDemandTreeModel::setSelected(TreeNode& node, bool selected) {
    if (node.m_row < 0) {
        return;
    }
    const QModelIndex index = indexOf(node);
    // With multi-select the node joins the selection, otherwise it replaces it; either way it
    // becomes the current node.
    if (selected) {
        m_selection->setCurrentIndex(index, m_multiSelect ? QItemSelectionModel::Select
                                                          : QItemSelectionModel::ClearAndSelect);
    } else {
        m_selection->select(index, QItemSelectionModel::Deselect);
    }
}

bool OnDemandTreeModel::isSelected(const TreeNode& node) const {
    return node.m_row >= 0 && m_selection->isSelected(indexOf(node));
}

std::vector<TreeNode*> OnDemandTreeModel::selectedNodes() const {
    std::vector<std::pair<std::vector<int>, TreeNode*>> byPath;
    for (const QModelIndex& index : m_selection->selectedIndexes()) {
        TreeNode* node = nodeAt(index);
        std::vector<int> path;
        for (const TreeNode* n = node; n->m_parent; n = n->m_parent) {
            path.push_back(n->m_row);
        }
        std::reverse(path.begin(), path.end());
        byPath.emplace_back(std::move(path), node);
    }
    // Sorting the row paths gives tree order: {0,2} comes before {1}, and a parent's {0} before
    // its child's {0,0}.
    std::sort(byPath.begin(), byPath.end());
    std::vector<TreeNode*> nodes;
    nodes.reserve(byPath.size());
    for (auto& [path, node] : byPath) {
        nodes.push_back(node);
    }
    return nodes;
}

TreeNode* OnDemandTreeModel::selectedNode() const {
    const QModelIndex current = m_selection->currentIndex();
    // The current node is preferred when it is selected; otherwise the first selected node in tree
    // order.
    if (current.isValid() && m_selection->isSelected(current)) {
        return nodeAt(current);
    }
    const auto nodes = selectedNodes();
    return nodes.empty() ? nullptr : nodes.front();
}

void OnDemandTreeModel::setSelectedNode(TreeNode* node) {
    if (!node) {
        m_selection->clear();
        return;
    }
    if (node->m_row >= 0) {
        m_selection->setCurrentIndex(indexOf(*node), QItemSelectionModel::ClearAndSelect);
    }
}

void OnDemandTreeModel::setImages(QList<QIcon> images) {
    m_images = std::move(images);
}

void OnDemandTreeModel::setBaseFont(const QFont& font) {
    m_font = font;
}

QModelIndex OnDemandTreeModel::indexOf(const TreeNode& node) const {
    // The root and rowless nodes have no index; callers use the invalid index for the top level.
    if (!node.m_parent || node.m_row < 0) {
        return {};
    }
    return createIndex(node.m_row, 0, const_cast<TreeNode*>(&node));
}

TreeNode* OnDemandTreeModel::nodeAt(const QModelIndex& index) const {
    return index.isValid() ? static_cast<TreeNode*>(index.internalPointer()) : nullptr;
}

QModelIndex OnDemandTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (!hasIndex(row, column, parent)) {
        return {};
    }
    const TreeNode& owner = parent.isValid() ? *nodeAt(parent) : *m_root;
    return createIndex(row, column, owner.child(row));
}

QModelIndex OnDemandTreeModel::parent(const QModelIndex& child) const {
    const TreeNode* node = nodeAt(child);
    // A top-level node's parent is the hidden root, which views see as the invalid index.
    if (!node || !node->m_parent || !node->m_parent->m_parent) {
        return {};
    }
    return indexOf(*node->m_parent);
}

int OnDemandTreeModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() && parent.column() != 0) {
        return 0;
    }
    return (parent.isValid() ? nodeAt(parent) : m_root.get())->childCount();
}

int OnDemandTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

bool OnDemandTreeModel::hasChildren(const QModelIndex& parent) const {
    if (parent.isValid() && parent.column() != 0) {
        return false;
    }
    const TreeNode& owner = parent.isValid() ? *nodeAt(parent) : *m_root;
    if (!owner.m_children.empty()) {
        return true;
    }
    // An unloaded node offers an arrow until it is asked and not found a leaf; the root never
    // counts as unloaded here.
    return m_loadOnDemand && owner.m_parent && owner.m_load == TreeNode::Load::NotAsked &&
           owner.m_expandState != ExpandState::Leaf;
}

QVariant OnDemandTreeModel::data(const QModelIndex& index, int role) const {
    const TreeNode* node = nodeAt(index);
    if (!node) {
        return {};
    }
    switch (role) {
        case Qt::DisplayRole:
            return shownText(node->m_text);
        case Qt::FontRole:
            // A font is built only when the node changes something. Bold and italic always come
            // from the node, so a node with only a size turns off a bold or italic base font.
            if (node->m_bold || node->m_italic || node->m_fontSize > 0) {
                QFont font = m_font;
                font.setBold(node->m_bold);
                font.setItalic(node->m_italic);
                if (node->m_fontSize > 0) {
                    font.setPointSizeF(node->m_fontSize);
                }
                return font;
            }
            return {};
        case Qt::ForegroundRole:
            return node->m_foreColor.isValid() ? QVariant(QBrush(node->m_foreColor)) : QVariant();
        case Qt::DecorationRole: {
            // Image numbers are 1-based into m_images; the selected image is used only when
            // positive and the node is selected, and 0 or out of range shows no icon.
            int image = node->m_image;
            if (node->m_selectedImage > 0 && isSelected(*node)) {
                image = node->m_selectedImage;
            }
            if (image >= 1 && image <= m_images.size()) {
                return m_images.at(image - 1);
            }
            return {};
        }
        default:
            return {};
    }
}

Qt::ItemFlags OnDemandTreeModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

bool OnDemandTreeModel::canFetchMore(const QModelIndex& parent) const {
    const TreeNode& owner = parent.isValid() ? *nodeAt(parent) : *m_root;
    if (!m_loadOnDemand) {
        return false;
    }
    // Any Partial level, the top one included, can fetch more; NotAsked counts only for real
    // nodes, since the top level waits for reloadTopLevel.
    return owner.m_load == TreeNode::Load::Partial ||
           (owner.m_load == TreeNode::Load::NotAsked && owner.m_parent &&
            owner.m_expandState != ExpandState::Leaf);
}

void OnDemandTreeModel::fetchMore(const QModelIndex& parent) {
    if (m_fetchHeld) {
        return;
    }
    TreeNode* node = nodeAt(parent);
    TreeNode& owner = levelOwner(node);
    try {
        // A NotAsked node goes through loadChildren so prepare runs first; a Partial level fetches
        // its next chunk.
        if (owner.m_load == TreeNode::Load::NotAsked) {
            loadChildren(node, FetchDirection::Forward);
        } else {
            fetchChunk(owner);
        }
    } catch (const AppError& e) {
        // By now the failed level is Complete, so the view asks it no more; an error of any other
        // type is not caught here.
        emit loadFailed(e.number(), e.description());
    } catch (const std::exception& e) {
        emit loadFailed(err::ProviderFailure, QString::fromLocal8Bit(e.what()));
    }
}

}  // namespace ui
