/*
 * Collects the children produced by one fetch request for a parent node. add builds each node
 * against the model and parent, claims its key, registers it with the model and keeps ownership in
 * m_added in the order added. State kept between requests lives on the parent node.
 */
#include "platform/ui/tree/FetchBuffer.h"

#include "platform/ui/tree/OnDemandTreeModel.h"

namespace ui {

FetchBuffer::FetchBuffer(OnDemandTreeModel& model, TreeNode& parent, TreeNode* start, int count,
                         FetchDirection direction)
    : m_model(model), m_parent(parent), m_start(start), m_count(count), m_direction(direction) {}

TreeNode* FetchBuffer::parent() const {
    // A parent with no parent of its own is the model's root, reported as nullptr.
    return m_parent.m_parent ? &m_parent : nullptr;
}

TreeNode& FetchBuffer::add(const QString& text, const QString& key, const QString& dataKey,
                           const QString& code, ExpandState state) {
    std::unique_ptr<TreeNode> node(new TreeNode(&m_model, &m_parent, text, dataKey));
    if (!key.isEmpty()) {
        // If claiming raises, the unique_ptr frees the node before it is registered or buffered.
        m_model.claimKey(key, *node);
        node->m_key = key;
    }
    node->m_code = code;
    node->m_expandState = state;
    m_model.registerNode(*node);
    m_added.push_back(std::move(node));
    return *m_added.back();
}

}  // namespace ui
