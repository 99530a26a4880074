#pragma once

#include <QTreeView>
#include <optional>
#include <vector>

#include "platform/ui/tree/OnDemandTreeModel.h"

namespace ui {

// The load-on-demand tree control: a tree view over an OnDemandTreeModel. Opening a node asks
// the window's loader for its first chunk of children at once; further chunks are asked for
// while the end of what is loaded comes into view, one chunk per pass of the event loop, so a
// level of any length never holds the window up. The widget's font (the grid font the
// windows hand on) is every node's; a node's bold, italic and size apply on top of it.
class OnDemandTree : public QTreeView {
    Q_OBJECT

  public:
    explicit OnDemandTree(QWidget* parent = nullptr);

    OnDemandTreeModel& nodes() { return *m_model; }
    const OnDemandTreeModel& nodes() const { return *m_model; }

    void setLoader(TreeLoader loader) { m_model->setLoader(std::move(loader)); }

    // The three settings a window writes before it builds a tree.
    bool multiSelect() const { return m_model->multiSelect(); }
    void setMultiSelect(bool on);
    bool loadOnDemand() const { return m_model->loadOnDemand(); }
    void setLoadOnDemand(bool on) { m_model->setLoadOnDemand(on); }
    // Kept for the window to read back; it changes nothing in how the tree looks or loads.
    bool product() const { return m_product; }
    void setProduct(bool on) { m_product = on; }

    int loadSize() const { return m_model->loadSize(); }
    void setLoadSize(int size) { m_model->setLoadSize(size); }
    void setImages(QList<QIcon> images) { m_model->setImages(std::move(images)); }

    void removeAll() { m_model->clear(); }
    // Loader errors from here go to the caller.
    void reloadTopLevel() { m_model->reloadTopLevel(); }
    int nodeCount() const { return m_model->nodeCount(); }
    TreeNode* node(int index) const { return m_model->node(index); }
    TreeNode* node(const QString& key) const { return m_model->node(key); }
    TreeNode* firstNode() const { return m_model->firstNode(); }
    TreeNode& addChild(const QString& relativeKey, const QString& key, const QString& text) {
        return m_model->addChild(relativeKey, key, text);
    }
    TreeNode& addChild(TreeNode* parent, const QString& key, const QString& text) {
        return m_model->addChild(parent, key, text);
    }

    std::vector<TreeNode*> selectedNodes() const { return m_model->selectedNodes(); }
    TreeNode* selectedNode() const { return m_model->selectedNode(); }
    void setSelectedNode(TreeNode* node) { m_model->setSelectedNode(node); }

    // The node under a point of the viewport, or nullptr.
    TreeNode* nodeAt(const QPoint& point) const { return m_model->nodeAt(indexAt(point)); }
    void ensureNodeVisible(TreeNode& node);

  signals:
    // A click on a node, or Space, Return or Enter on the current one.
    void nodeClicked(ui::TreeNode* node);
    void nodeDoubleClicked(ui::TreeNode* node);
    // button: 1 left, 2 right, 4 middle; shift: 1 Shift, 2 Ctrl, 4 Alt; x and y in viewport
    // pixels, the units nodeAt() takes.
    void mouseButton(int button, int shift, int x, int y);
    void keyPressed(int key);
    // A node picked by mouse or keyboard: nodeClicked, or a key moving the current node
    // (arrows, Home, End, a typed letter). For trees where moving is choosing.
    void nodePicked(ui::TreeNode* node);
    // A loader failed while the user opened or scrolled the tree; that level asks no more.
    void loadFailed(long number, const QString& description);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void changeEvent(QEvent* event) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;

  private:
    bool keyClick(QKeyEvent* event);
    void syncExpanded(TreeNode* node);
    void viewExpanded(const QModelIndex& index, bool expanded);
    void holdPlaceBeforeInsert(const QModelIndex& parent, int first);
    void keepPlaceAfterInsert(int first, int last);
    void layOutForReaders();
    void scheduleEdgeFetch();
    void fetchAtEdge();
    void loadForMove(CursorAction action, Qt::KeyboardModifiers modifiers);
    std::optional<OnDemandTreeModel::LoadGap> gapAfter(const QModelIndex& row) const;
    bool fillGap(const std::optional<OnDemandTreeModel::LoadGap>& gap, bool downwards);
    bool fillGapBetween(const QModelIndex& top, const QModelIndex& bottom, bool downwards);
    QModelIndex lastRow() const;
    QModelIndex pageAbove(const QModelIndex& row) const;

    OnDemandTreeModel* m_model;
    bool m_product = false;
    bool m_syncing = false;
    bool m_edgeFetchPending = false;
    bool m_keepPlace = false;
};

}  // namespace ui
