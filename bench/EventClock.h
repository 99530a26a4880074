#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>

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
        ++m_depth;
        const bool handled = QApplication::notify(receiver, event);
        --m_depth;
        m_longestNs = std::max(m_longestNs, timer.nsecsElapsed());
        return handled;
    }

    void reset() { m_longestNs = 0; }
    double longestMs() const { return static_cast<double>(m_longestNs) / 1e6; }

  private:
    int m_depth = 0;
    qint64 m_longestNs = 0;
};
