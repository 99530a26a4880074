/*
 * A tree node keeps its own display fields and hands anything touching keys, expansion, selection
 * or repainting to its model, which owns the indexes, the key map and the signals. Its level is
 * one more than its parent's, the root's being 0.
 */
#include "platform/ui/tree/TreeNode.h"

#include "platform/ui/tree/OnDemandTreeModel.h"

namespace ui {

TreeNode::TreeNode(OnDemandTreeModel* model, TreeNode* parent, QString text, QString dataKey)
    : m_model(model),
      m_parent(parent),
      m_level(parent ? parent->m_level + 1 : 0),
      m_text(std::move(text)),
      m_dataKey(std::move(dataKey)) {}

TreeNode::~TreeNode() = default;

void TreeNode::changed() {
    m_model->nodeChanged(*this);
}

void TreeNode::setKey(const QString& key) {
    if (key == m_key) {
        return;
    }
    // The new key is claimed first, so a taken key throws before the old one is released and the
    // node keeps its key.
    if (!key.isEmpty()) {
        m_model->claimKey(key, *this);
    }
    if (!m_key.isEmpty()) {
        m_model->releaseKey(m_key);
    }
    m_key = key;
}

TreeNode* TreeNode::parent() const {
    // The model's hidden root is never returned: a top-level node answers nullptr.
    return m_parent && m_parent->m_parent ? m_parent : nullptr;
}

TreeNode& TreeNode::root() {
    TreeNode* node = this;
    // Stops at the top-level ancestor, not at the model's hidden root.
    while (node->parent()) {
        node = node->parent();
    }
    return *node;
}

void TreeNode::setExpanded(bool expanded) {
    m_model->setExpanded(*this, expanded);
}

bool TreeNode::isSelected() const {
    return m_model->isSelected(*this);
}

void TreeNode::setSelected(bool selected) {
    m_model->setSelected(*this, selected);
}

void TreeNode::setFontSize(qreal points) {
    m_fontSize = points;
    // Only a positive size flags the model; 0 or less means the base font's size and leaves the
    // flag as it was.
    if (points > 0) {
        m_model->noteSizedNode();
    }
    changed();
}

}  // namespace ui
