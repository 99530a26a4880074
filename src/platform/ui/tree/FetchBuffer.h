#pragma once

#include <QString>
#include <any>
#include <memory>
#include <vector>

#include "platform/ui/tree/TreeNode.h"

namespace ui {

// One request of the tree for children of a node. The nodes added here reach the view
// together when the loader returns.
class FetchBuffer {
  public:
    FetchBuffer(const FetchBuffer&) = delete;
    FetchBuffer& operator=(const FetchBuffer&) = delete;

    TreeNode* parent() const;  // nullptr for the top level
    // The node to go on from: the last one added in this direction, nullptr on the first
    // request for this parent.
    TreeNode* startNode() const { return m_start; }
    int count() const { return m_count; }  // number of nodes wanted
    FetchDirection direction() const { return m_direction; }
    bool backwards() const { return m_direction == FetchDirection::Backward; }
    std::any& state() { return m_parent.m_loaderState; }

    // Adds a child of parent(): after the nodes added so far going forwards, before them going
    // backwards. Raises err::KeyNotUnique when key is taken in the tree.
    TreeNode& add(const QString& text, const QString& key = {}, const QString& dataKey = {},
                  const QString& code = {}, ExpandState state = ExpandState::Leaf);
    int addedCount() const { return static_cast<int>(m_added.size()); }

  private:
    friend class OnDemandTreeModel;
    FetchBuffer(OnDemandTreeModel& model, TreeNode& parent, TreeNode* start, int count,
                FetchDirection direction);

    OnDemandTreeModel& m_model;
    TreeNode& m_parent;
    TreeNode* m_start;
    int m_count;
    FetchDirection m_direction;
    std::vector<std::unique_ptr<TreeNode>> m_added;  // in the order added
};

}  // namespace ui
