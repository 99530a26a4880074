// The program with a clock on its window's thread, for finding what holds the window (not part
// of the suite or of `make bench`'s runs). A pass is an event the innermost running event loop
// hands out; every pass longer than TARVO02_PASS_MS (default 15) is written to TARVO02_PASS_LOG
// (default stderr, which then takes the program's own messages too) with its start on the
// monotonic clock (the clock of bench/xclock.py and of `perf`), its length, its processor time,
// what it was and whom it went to, and beneath it the events it sent in turn that took 2 ms or
// more. A pass that ran a nested loop (a modal dialog) is timed from that loop's last pass on:
// the work after a dialog's Enter. Busy stretches outside any event longer than the limit are
// written too. Run it in place of the program, e.g.
//   TARVO02_PASS_LOG=/tmp/passes.log bench/xclock.py --program build/bench/tarvo02-passclock open
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QByteArray>
#include <QElapsedTimer>
#include <QEvent>
#include <QMetaEnum>
#include <QThread>
#include <QWidget>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "core/AppContext.h"
#include "mainwin/Main.h"

namespace {

double nowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

double cpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

std::string describe(QObject* receiver, QEvent* event) {
    const char* type =
        QEvent::staticMetaObject.enumerator(QEvent::staticMetaObject.indexOfEnumerator("Type"))
            .valueToKey(event->type());
    std::string text = type ? type : std::to_string(static_cast<int>(event->type()));
    text += " -> ";
    text += receiver ? receiver->metaObject()->className() : "?";
    if (receiver && !receiver->objectName().isEmpty()) {
        text += " '" + receiver->objectName().toStdString() + "'";
    }
    if (auto* w = qobject_cast<QWidget*>(receiver); w && w->isWindow()) {
        text += " [" + w->windowTitle().toStdString() + "]";
    }
    return text;
}

class PassClock : public QApplication {
  public:
    PassClock(int& argc, char** argv) : QApplication(argc, argv) {
        m_limit = qEnvironmentVariableIntValue("TARVO02_PASS_MS");
        if (m_limit <= 0) {
            m_limit = 15;
        }
        const QByteArray path = qgetenv("TARVO02_PASS_LOG");
        // The log takes the program's own messages too, in their order.
        m_out = path.isEmpty() ? stderr : std::freopen(path.constData(), "a", stderr);
        if (!m_out) {
            m_out = stderr;
        }
        std::fprintf(m_out, "%.1f start of process %lld\n", nowMs(),
                     static_cast<long long>(QCoreApplication::applicationPid()));
    }

    // A pass is an event the innermost running event loop hands out: one sent from another
    // event is timed with it, one a nested loop hands out is a pass of that loop.
    bool notify(QObject* receiver, QEvent* event) override {
        if (!m_watching) {
            m_watching = true;
            auto* dispatcher = QAbstractEventDispatcher::instance();
            connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                    [this] { m_blockedAt = nowMs(); });
            connect(dispatcher, &QAbstractEventDispatcher::awake, this, [this] {
                if (m_blockedAt > 0) {
                    m_idle += nowMs() - m_blockedAt;
                    m_blockedAt = 0;
                }
            });
        }
        const double start = nowMs();
        const double cpu = cpuMs();
        const int level = QThread::currentThread()->loopLevel();
        const bool pass = m_frames.empty() || m_frames.back() < level;
        const int depth = pass ? 0 : m_depth + 1;
        const int outerDepth = m_depth;
        m_depth = depth;
        m_frames.push_back(level);
        const int loopsBefore = m_loops;
        if (pass && m_frames.size() > 1) {
            ++m_loops;  // a nested loop's pass: the pass holding that loop is no pass of its own
        }
        if (pass) {
            m_children.clear();
            const double busy = start - m_lastEnd - m_idle;
            if (m_lastEnd > 0 && busy > m_limit) {
                std::fprintf(m_out, "%.1f gap %.1f ms busy outside events\n", m_lastEnd, busy);
            }
        }
        const std::string what = depth <= 3 ? describe(receiver, event) : std::string();
        const bool handled = QApplication::notify(receiver, event);
        m_frames.pop_back();
        m_depth = outerDepth;
        const double took = nowMs() - start;
        const bool heldLoop = m_loops != loopsBefore + ((pass && m_frames.size() > 0) ? 1 : 0);
        if (pass) {
            // A pass that held a nested loop is timed from that loop's last pass on.
            const double from = heldLoop ? m_lastEnd + m_idle : start;
            const double length = heldLoop ? nowMs() - from : took;
            const double cpuFrom = heldLoop ? m_lastEndCpu : cpu;
            m_lastEnd = nowMs();
            m_lastEndCpu = cpuMs();
            m_idle = 0;
            if (length > m_limit) {
                std::fprintf(m_out, "%.1f %s %.1f ms (cpu %.1f): %s\n", from,
                             heldLoop ? "after its loop" : "event", length, m_lastEndCpu - cpuFrom,
                             what.c_str());
                for (const auto& child : m_children) {
                    if (child.start < from) {
                        continue;
                    }
                    std::fprintf(m_out, "    %*s+%.1f %.1f ms: %s\n", child.depth * 2, "",
                                 child.start - start, child.took, child.what.c_str());
                }
                std::fflush(m_out);
            }
        } else if (took >= 2 && depth <= 3) {
            m_children.insert(m_children.begin() + childAt(start), {start, took, depth, what});
        }
        return handled;
    }

  private:
    struct Child {
        double start;
        double took;
        int depth;
        std::string what;
    };
    size_t childAt(double start) const {
        size_t i = m_children.size();
        while (i > 0 && m_children[i - 1].start > start) {
            --i;
        }
        return i;
    }
    std::vector<Child> m_children;
    std::vector<int> m_frames;
    bool m_watching = false;
    double m_blockedAt = 0;
    double m_idle = 0;
    double m_lastEndCpu = 0;
    int m_loops = 0;
    FILE* m_out = stderr;
    int m_limit = 15;
    int m_depth = 0;
    double m_lastEnd = 0;
};

}  // namespace

int main(int argc, char* argv[]) {
    PassClock app(argc, argv);
    SetApplicationInfo();

    AppContext context;
    return Main(context);
}
