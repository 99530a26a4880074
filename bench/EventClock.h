#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <ctime>
#include <functional>
#include <vector>

// The application of the benchmarks. It times every event the loop hands out (nested sends
// count with the event that made them): the longest one is the longest stretch in which the
// window could not answer the user.
class EventClock : public QApplication {
  public:
    using QApplication::QApplication;

    static EventClock& instance() {
        return *static_cast<EventClock*>(QCoreApplication::instance());
    }

    bool notify(QObject* receiver, QEvent* event) override {
        if (m_depth > 0) {
            return QApplication::notify(receiver, event);
        }
        QElapsedTimer timer;
        timer.start();
        const qint64 cpuStart = threadCpuNs();
        ++m_depth;
        const bool handled = QApplication::notify(receiver, event);
        --m_depth;
        m_longestNs = std::max(m_longestNs, timer.nsecsElapsed());
        m_longestCpuNs = std::max(m_longestCpuNs, threadCpuNs() - cpuStart);
        return handled;
    }

    void reset() { m_longestNs = m_longestCpuNs = 0; }

    // Runs `teardown` before the application goes: windows a benchmark keeps between runs
    // cannot outlive it.
    void atTeardown(std::function<void()> teardown) { m_teardowns.push_back(std::move(teardown)); }
    void tearDown() {
        for (auto it = m_teardowns.rbegin(); it != m_teardowns.rend(); ++it) {
            (*it)();
        }
        m_teardowns.clear();
    }
    double longestMs() const { return static_cast<double>(m_longestNs) / 1e6; }
    // The same in processor time of this thread: what the window itself spends, whatever else
    // the machine runs.
    double longestCpuMs() const { return static_cast<double>(m_longestCpuNs) / 1e6; }

    static qint64 threadCpuNs() {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return static_cast<qint64>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
    }

  private:
    std::vector<std::function<void()>> m_teardowns;
    int m_depth = 0;
    qint64 m_longestNs = 0;
    qint64 m_longestCpuNs = 0;
};
