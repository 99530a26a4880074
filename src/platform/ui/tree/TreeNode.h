#pragma once

#include <QColor>
#include <QString>
#include <any>
#include <memory>
#include <vector>

namespace ui {

class OnDemandTreeModel;

// Whether a node offers children. Leaf is what a new node starts as: loaders that want a node
// to open say so.
enum class ExpandState {
    HasChildren = 1,
    AskOnExpand = 2,  // shown as expandable; PrepareChildren decides when it is opened
    Leaf = 3,
};

enum class FetchDirection {
    Forward = 0,
    Backward = -1,
};

// One node of an OnDemandTree. Nodes are owned by the tree's model; a reference stays valid
// until the tree is cleared or reloaded.
class TreeNode {
  public:
    TreeNode(const TreeNode&) = delete;
    TreeNode& operator=(const TreeNode&) = delete;
    ~TreeNode();

    const QString& text() const { return m_text; }
    void setText(const QString& text) { assign(m_text, text); }
    // Unique within the tree; empty means no key. Raises err::KeyNotUnique when taken.
    const QString& key() const { return m_key; }
    void setKey(const QString& key);
    const QString& dataKey() const { return m_dataKey; }
    const QString& code() const { return m_code; }
    void setCode(const QString& code) { m_code = code; }
    ExpandState expandState() const { return m_expandState; }
    void setExpandState(ExpandState state) { assign(m_expandState, state); }

    int level() const { return m_level; }  // 1 at the top level
    TreeNode* parent() const;              // nullptr at the top level
    TreeNode& root();                      // the topmost ancestor, this node for a top node

    // Expanding loads the children through the tree's loader before it returns.
    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    bool isSelected() const;
    void setSelected(bool selected);

    int childCount() const { return static_cast<int>(m_children.size()); }
    TreeNode* child(int i) const { return m_children.at(static_cast<size_t>(i)).get(); }

    // Look: 1-based indexes into the tree's image list (0: none); a font size of 0 and an
    // invalid colour keep the tree's own.
    int image() const { return m_image; }
    void setImage(int image) { assign(m_image, image); }
    int selectedImage() const { return m_selectedImage; }
    void setSelectedImage(int image) { assign(m_selectedImage, image); }
    bool bold() const { return m_bold; }
    void setBold(bool bold) { assign(m_bold, bold); }
    bool italic() const { return m_italic; }
    void setItalic(bool italic) { assign(m_italic, italic); }
    qreal fontSize() const { return m_fontSize; }
    void setFontSize(qreal points);
    QColor foreColor() const { return m_foreColor; }
    void setForeColor(const QColor& color) { assign(m_foreColor, color); }

  private:
    friend class OnDemandTreeModel;
    friend class FetchBuffer;

    // How far the children of this node have come from the loader.
    enum class Load { NotAsked, Loading, Partial, Complete };

    TreeNode(OnDemandTreeModel* model, TreeNode* parent, QString text, QString dataKey);
    void changed();  // tells the view, once the node is in it
    template <typename T>
    void assign(T& field, const T& value) {
        field = value;
        changed();
    }

    OnDemandTreeModel* m_model;
    TreeNode* m_parent;  // the model's hidden root above the top level
    int m_row = -1;      // -1 while a fetch holds the node and the view does not know it yet
    int m_level;
    QString m_text;
    QString m_key;
    QString m_dataKey;
    QString m_code;
    ExpandState m_expandState = ExpandState::Leaf;
    bool m_expanded = false;
    int m_image = 0;
    int m_selectedImage = 0;
    bool m_bold = false;
    bool m_italic = false;
    qreal m_fontSize = 0;
    QColor m_foreColor;

    std::vector<std::unique_ptr<TreeNode>> m_children;
    Load m_load = Load::NotAsked;
    FetchDirection m_direction = FetchDirection::Forward;
    std::any m_loaderState;
};

}  // namespace ui
