/*
 * Test helpers for on-demand tree models. Tree wraps a model on a loader, loads its top level, and
 * can open nodes, fetch all their chunks and walk down by captions. Node, with describe, children
 * and childTexts, turns loaded nodes into values that tests compare with EXPECT_EQ and print
 * through operator<<. SampleDictionary opens the sample dictionary once per suite in its own
 * AppContext. It makes that context current for each test through a ContextScope.
 */
#pragma once

#include <gtest/gtest.h>

#include <QStringList>
#include <memory>
#include <optional>
#include <stdexcept>

#include "core/AppContext.h"
#include "core/DDConnections.h"
#include "core/DictFixture.h"
#include "core/HashMod.h"
#include "core/Tarvo2002.h"
#include "platform/ui/tree/OnDemandTreeModel.h"

namespace treetest {

// A tree model on a loader, its top level loaded.
class Tree {
  public:
    // The loader and load size are set before reloadTopLevel, so the first load already uses both.
    explicit Tree(ui::TreeLoader loader, int loadSize = 50) {
        m_model.setLoader(std::move(loader));
        m_model.setLoadSize(loadSize);
        m_model.reloadTopLevel();
    }
    ui::OnDemandTreeModel& model() { return m_model; }

    ui::TreeNode& top() {
        // Throws when the loader gave no top node, rather than dereferencing a missing one.
        if (m_model.topLevelCount() < 1) {
            throw std::runtime_error("no top node");
        }
        return *m_model.topLevelNode(0);
    }
    // Opens node and fetches every chunk of its children.
    ui::TreeNode& open(ui::TreeNode& node) {
        // setExpanded starts the first load; fetchRest then fetches until canFetchMore is false,
        // so the whole child list is present.
        node.setExpanded(true);
        fetchRest(node);
        return node;
    }
    void fetchRest(ui::TreeNode& node) {
        const QModelIndex index = m_model.indexOf(node);
        while (m_model.canFetchMore(index)) {
            m_model.fetchMore(index);
        }
    }
    // From the top node, opening each node on the way: the child captioned by each text.
    ui::TreeNode& walk(std::initializer_list<QString> texts) {
        // Each step opens the current node before searching it, so a walk loads every level it
        // passes, starting with the top node.
        ui::TreeNode* node = &top();
        for (const QString& text : texts) {
            node = &child(open(*node), text);
        }
        return *node;
    }
    // Searches only children already loaded and matches captions exactly; a missing caption throws
    // with both captions in the message.
    static ui::TreeNode& child(const ui::TreeNode& parent, const QString& text) {
        for (int i = 0; i < parent.childCount(); ++i) {
            if (parent.child(i)->text() == text) {
                return *parent.child(i);
            }
        }
        throw std::runtime_error("no child " + text.toStdString() + " under " +
                                 parent.text().toStdString());
    }

  private:
    ui::OnDemandTreeModel m_model;
};

// What a test expects of one node.
struct Node {
    QString text;
    QString dataKey;
    QString code;
    ui::ExpandState state;
    // The defaulted comparison checks all four fields, so EXPECT_EQ on a Node or a vector of Nodes
    // compares text, data key, code and expand state together.
    bool operator==(const Node&) const = default;
};

inline Node describe(const ui::TreeNode& n) {
    return {n.text(), n.dataKey(), n.code(), n.expandState()};
}

inline std::vector<Node> children(const ui::TreeNode& parent) {
    std::vector<Node> nodes;
    for (int i = 0; i < parent.childCount(); ++i) {
        nodes.push_back(describe(*parent.child(i)));
    }
    return nodes;
}

inline QStringList childTexts(const ui::TreeNode& parent) {
    QStringList texts;
    for (int i = 0; i < parent.childCount(); ++i) {
        texts << parent.child(i)->text();
    }
    return texts;
}

// Lets gtest print a Node in failure messages; the expand state prints as its integer value.
inline std::ostream& operator<<(std::ostream& os, const Node& n) {
    return os << '{' << n.text.toStdString() << " | " << n.dataKey.toStdString() << " | "
              << n.code.toStdString() << " | " << static_cast<int>(n.state) << '}';
}

constexpr auto kAsk = ui::ExpandState::AskOnExpand;
constexpr auto kLeaf = ui::ExpandState::Leaf;
constexpr auto kHas = ui::ExpandState::HasChildren;

// The sample disc's dictionary, open with the title caches for every test of a suite: the
// suite keeps one context for its tests.
class SampleDictionary : public ::testing::Test {
  protected:
    // The auxiliary copy and the context are created first. The scope then makes the new context
    // current while the folder is set, the dictionary connections open and the title caches load;
    // CloseSurvInstParConnection runs last.
    static void SetUpTestSuite() {
        s_auxil = std::make_unique<dictfixture::AuxilCopy>();
        s_context = std::make_unique<AppContext>();
        const ContextScope scope(*s_context);
        folders().gAuxilDir = s_auxil->folder();
        OpenDDConnections();
        OpenDDStartupConnections();
        NewLookupCaches();
        LoadSectorTitles();
        LoadProgTitles();
        LoadProdTitles();
        CloseSurvInstParConnection();
    }
    // Connections close inside a scope of the suite's context. Only then are the context and the
    // auxiliary copy destroyed, in the reverse order of their creation.
    static void TearDownTestSuite() {
        {
            const ContextScope scope(*s_context);
            CloseDDConnections();
        }
        s_context.reset();
        s_auxil.reset();
    }
    // Each test runs inside the shared context; the optional lets the scope end in TearDown rather
    // than when the fixture is destroyed.
    void SetUp() override { m_scope.emplace(*s_context); }
    void TearDown() override { m_scope.reset(); }

    static inline std::unique_ptr<dictfixture::AuxilCopy> s_auxil;
    static inline std::unique_ptr<AppContext> s_context;
    std::optional<ContextScope> m_scope;
};

}  // namespace treetest
