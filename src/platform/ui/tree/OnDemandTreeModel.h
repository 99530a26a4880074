#pragma once

#include <QAbstractItemModel>
#include <QFont>
#include <QHash>
#include <QIcon>
#include <QItemSelectionModel>
#include <QList>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/tree/FetchBuffer.h"
#include "platform/ui/tree/TreeLoader.h"
#include "platform/ui/tree/TreeNode.h"

namespace ui {

// The nodes of an OnDemandTree and their loading. Children come from the loader in chunks:
// loadSize() of them when a node is opened, then, as the view asks (fetchMore), chunks that
// grow with the level up to a cap, so a long level never arrives in one call. Selection
// lives in the model's own selection model, so nodes answer isSelected() with or without a
// view.
class OnDemandTreeModel : public QAbstractItemModel {
    Q_OBJECT

  public:
    explicit OnDemandTreeModel(QObject* parent = nullptr);
    ~OnDemandTreeModel() override;

    void setLoader(TreeLoader loader) { m_loader = std::move(loader); }
    // Off: the window adds every node itself and the loader is never asked.
    bool loadOnDemand() const { return m_loadOnDemand; }
    void setLoadOnDemand(bool on) { m_loadOnDemand = on; }
    int loadSize() const { return m_loadSize; }
    void setLoadSize(int size);  // the number wanted on opening a node, 1 to 32767
    bool multiSelect() const { return m_multiSelect; }
    void setMultiSelect(bool on);

    // Remove all nodes. The top level stays empty until reloadTopLevel().
    void clear();
    // Remove all nodes, then ask the loader for the top level at once.
    void reloadTopLevel();

    // Nodes in the order they were added; index 1 is the first.
    int nodeCount() const { return static_cast<int>(m_addOrder.size()); }
    TreeNode* node(int index) const;  // nullptr out of range
    TreeNode* node(const QString& key) const { return m_byKey.value(key, nullptr); }
    TreeNode* firstNode() const { return node(1); }
    int topLevelCount() const { return m_root->childCount(); }
    TreeNode* topLevelNode(int i) const { return m_root->child(i); }

    // Add a node as the last child of the node keyed relativeKey (empty: at the top level).
    // Raises err::ElementNotFound for an unknown relative and err::KeyNotUnique for a taken
    // key. A node given children this way counts as loaded: the loader is not asked for it.
    TreeNode& addChild(const QString& relativeKey, const QString& key, const QString& text);
    // The same under a node itself (nullptr: the top level), for lists whose keys may repeat.
    TreeNode& addChild(TreeNode* parent, const QString& key, const QString& text);

    // Open the children of node (nullptr: the top level) going the given way, when they have
    // not been asked for yet; a level once started keeps its direction.
    void loadChildren(TreeNode* node, FetchDirection direction);
    FetchDirection loadDirection(const TreeNode* node) const {
        return (node ? *node : *m_root).m_direction;
    }
    // Whether node's level still has children to come beyond the edge of what is loaded.
    bool moreToCome(const TreeNode* node) const;
    // node is the last loaded child (first, for a level loaded backwards) of a level that has
    // more to come: showing it is the cue to fetch on.
    bool isLoadEdge(const TreeNode& node) const;

    // A level's rows still to come, where they lie among the rows shown: level is the node
    // whose children they are (nullptr: the top level), direction the way that level loads.
    struct LoadGap {
        TreeNode* level;
        FetchDirection direction;
    };
    // The gap right after the shown row `row` (nullptr: before the first row), if any: row
    // ends what is loaded of a level loaded forwards (or is the last row shown under that
    // end), or is the open node of a level loaded backwards.
    std::optional<LoadGap> gapAfter(const TreeNode* row) const;
    // Asks for every chunk still to come of node's level (nullptr: the top level).
    void loadRest(TreeNode* node);

    QItemSelectionModel* selectionModel() const { return m_selection; }
    std::vector<TreeNode*> selectedNodes() const;  // in the tree's order
    TreeNode* selectedNode() const;                // the current node when selected
    void setSelectedNode(TreeNode* node);

    void setImages(QList<QIcon> images);
    void setBaseFont(const QFont& font);
    // Whether some node has a font size of its own since the last clear.
    bool rowHeightsVary() const { return m_rowHeightsVary; }

    QModelIndex indexOf(const TreeNode& node) const;
    TreeNode* nodeAt(const QModelIndex& index) const;

    // QAbstractItemModel
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    // Never throws: a loader error ends that level and is reported through loadFailed.
    void fetchMore(const QModelIndex& parent) override;
    // While held, fetchMore asks nothing: a view shown a node that was just opened asks for
    // more at once, though the first chunk is already there.
    void holdFetches(bool hold) { m_fetchHeld = hold; }
    bool fetchesHeld() const { return m_fetchHeld; }

  signals:
    void expandedChanged(ui::TreeNode* node);
    void rowHeightsVaryChanged(bool vary);
    void loadFailed(long number, const QString& description);

  private:
    friend class TreeNode;
    friend class FetchBuffer;

    TreeNode& levelOwner(TreeNode* node) const { return node ? *node : *m_root; }
    void fetchChunk(TreeNode& parent);
    void commit(TreeNode& parent, FetchBuffer& buffer);
    void claimKey(const QString& key, TreeNode& node);
    void releaseKey(const QString& key) { m_byKey.remove(key); }
    void registerNode(TreeNode& node) { m_addOrder.push_back(&node); }
    void nodeChanged(TreeNode& node);
    void noteSizedNode();
    void setExpanded(TreeNode& node, bool expanded);
    void setSelected(TreeNode& node, bool selected);
    bool isSelected(const TreeNode& node) const;

    TreeLoader m_loader;
    bool m_loadOnDemand = true;
    int m_loadSize = 50;
    bool m_multiSelect = false;
    int m_busy = 0;  // fetches running
    bool m_fetchHeld = false;
    bool m_rowHeightsVary = false;
    std::unique_ptr<TreeNode> m_root;
    std::vector<TreeNode*> m_addOrder;
    QHash<QString, TreeNode*> m_byKey;
    QItemSelectionModel* m_selection;
    QList<QIcon> m_images;
    QFont m_font;
};

}  // namespace ui
