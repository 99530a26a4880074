// Opening a level of 50,000 children: the on-demand tree against a plain item model that is
// filled at once. A slice is one stretch in which the window cannot answer the user: a user
// action (open, scroll to the end) or one event that the loop hands out after it.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStandardItemModel>
#include <QTreeView>
#include <algorithm>

#include "EventClock.h"
#include "platform/ui/tree/OnDemandTree.h"

namespace {

constexpr int kChildren = 50000;

const QStringList& children() {
    static const QStringList rows = [] {
        QStringList list;
        list.reserve(kChildren);
        for (int i = 0; i < kChildren; ++i) {
            list << QStringLiteral("%1 Establishment line %2").arg(i, 6, 10, QChar('0')).arg(i);
        }
        return list;
    }();
    return rows;
}

struct Slices {
    double longestMs = 0;
    double longestCpuMs = 0;
    double totalMs = 0;
    int count = 0;

    template <typename F>
    void run(F&& userAction) {
        EventClock& clock = EventClock::instance();
        QElapsedTimer timer;
        timer.start();
        const qint64 cpuStart = EventClock::threadCpuNs();
        userAction();
        const double actionMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        const double actionCpuMs = static_cast<double>(EventClock::threadCpuNs() - cpuStart) / 1e6;
        clock.reset();
        QCoreApplication::processEvents();
        longestMs = std::max({longestMs, actionMs, clock.longestMs()});
        longestCpuMs = std::max({longestCpuMs, actionCpuMs, clock.longestCpuMs()});
        totalMs += static_cast<double>(timer.nsecsElapsed()) / 1e6;
        ++count;
    }

    void report(benchmark::State& state, int runs) const {
        state.counters["longest_slice_ms"] = longestMs;
        state.counters["longest_slice_cpu_ms"] = longestCpuMs;
        state.counters["total_ms"] = totalMs / runs;
        state.counters["slices"] = static_cast<double>(count) / runs;
    }
};

// The loader serves from memory, keeping its cursor in the state the tree gives it.
ui::TreeLoader memoryLoader() {
    return {nullptr, [](ui::FetchBuffer& buffer) {
                if (!buffer.parent()) {
                    buffer.add(QStringLiteral("All establishments"), {}, {}, {},
                               ui::ExpandState::HasChildren);
                    return;
                }
                if (!buffer.state().has_value()) {
                    buffer.state() = 0;
                }
                int& at = std::any_cast<int&>(buffer.state());
                const QStringList& rows = children();
                for (int n = 0; n < buffer.count() && at < rows.size(); ++n, ++at) {
                    buffer.add(rows[at]);
                }
            }};
}

void OnDemandTreeExpand50k(benchmark::State& state) {
    children();  // the loader's source, made before any timing
    Slices slices;
    int runs = 0;
    for (auto _ : state) {
        ui::OnDemandTree tree;
        tree.resize(400, 600);
        tree.show();
        tree.setLoader(memoryLoader());
        tree.reloadTopLevel();
        QCoreApplication::processEvents();
        ui::TreeNode& level = *tree.firstNode();
        slices.run([&] { tree.expand(tree.nodes().indexOf(level)); });
        // The user drags the scroll bar to the end until the whole level is in.
        while (tree.nodes().moreToCome(&level)) {
            slices.run([&] { tree.scrollToBottom(); });
        }
        if (level.childCount() != kChildren) {
            state.SkipWithError("level incomplete");
        }
        ++runs;
    }
    slices.report(state, runs);
}

void StandardModelFilledAtOnce50k(benchmark::State& state) {
    children();
    Slices slices;
    int runs = 0;
    for (auto _ : state) {
        QStandardItemModel model;
        QTreeView view;
        view.resize(400, 600);
        view.setHeaderHidden(true);
        view.setModel(&model);
        view.show();
        QCoreApplication::processEvents();
        slices.run([&] {
            auto* top = new QStandardItem(QStringLiteral("All establishments"));
            QList<QStandardItem*> items;
            items.reserve(kChildren);
            for (const QString& text : children()) {
                items << new QStandardItem(text);
            }
            top->appendRows(items);
            model.appendRow(top);
            view.expand(top->index());
        });
        slices.run([&] { view.scrollToBottom(); });
        ++runs;
    }
    slices.report(state, runs);
}

}  // namespace

BENCHMARK(OnDemandTreeExpand50k)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(StandardModelFilledAtOnce50k)->Unit(benchmark::kMillisecond)->Iterations(3);
