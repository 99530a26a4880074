#pragma once

#include <QAbstractItemModelTester>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>

#include "platform/base/AppError.h"
#include "platform/ui/tree/OnDemandTreeModel.h"
#include "support/ErrorOf.h"
#include "support/QStringPrinter.h"

namespace treetest {

// A loader serving children from memory, the way the program's loaders serve rows: a cursor
// per opened node kept in the buffer's state, moved on by each request. It logs every event.
struct MemoryLoader {
    // Children by parent text ("" for the top level); a child's text is also its data key.
    std::map<QString, QStringList> lists;
    std::map<QString, ui::ExpandState> states;  // by child text; default HasChildren
    int extra = 0;                              // nodes added beyond the number wanted
    int limit = -1;                             // at most this many per request when >= 0
    bool wholeList = false;
    QStringList log;

    ui::TreeLoader loader() {
        return {[this](ui::TreeNode* parent, std::any& state) {
                    const QString name = parent ? parent->text() : QString();
                    log << QStringLiteral("prepare %1").arg(name.isEmpty() ? "-" : name);
                    state.reset();
                    return lists.count(name) > 0 && !lists[name].isEmpty();
                },
                [this](ui::FetchBuffer& buffer) { fetch(buffer); }};
    }

    void fetch(ui::FetchBuffer& buffer) {
        const QString name = buffer.parent() ? buffer.parent()->text() : QString();
        log << QStringLiteral("fetch %1 from %2 %3")
                   .arg(name.isEmpty() ? "-" : name,
                        buffer.startNode() ? buffer.startNode()->text() : "-",
                        buffer.backwards() ? "back" : "fwd");
        const QStringList& rows = lists[name];
        if (!buffer.state().has_value()) {
            buffer.state() = buffer.backwards() ? static_cast<int>(rows.size()) - 1 : 0;
        }
        int& at = std::any_cast<int&>(buffer.state());
        int wanted = wholeList ? static_cast<int>(rows.size()) : buffer.count() + extra;
        if (limit >= 0) {
            wanted = std::min(wanted, limit);
        }
        for (int n = 0; n < wanted && at >= 0 && at < rows.size(); ++n) {
            const QString& text = rows[at];
            const auto state = states.count(text) ? states[text] : ui::ExpandState::HasChildren;
            buffer.add(text, {}, text, {}, state);
            at += buffer.backwards() ? -1 : 1;
        }
    }
};

// Texts of a node's children (the top level for nullptr), joined by blanks.
inline QString childTexts(const ui::OnDemandTreeModel& model, const ui::TreeNode* node) {
    QStringList texts;
    const int n = node ? node->childCount() : model.topLevelCount();
    for (int i = 0; i < n; ++i) {
        texts << (node ? node->child(i) : model.topLevelNode(i))->text();
    }
    return texts.join(' ');
}

// Watches every change of the model. The tests drive fetchMore themselves: the tester's own
// calls would run the loader from inside its handler of the previous insertion.
inline std::unique_ptr<QAbstractItemModelTester> watch(ui::OnDemandTreeModel& model) {
    auto tester = std::make_unique<QAbstractItemModelTester>(
        &model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    tester->setUseFetchMore(false);
    return tester;
}

}  // namespace treetest
