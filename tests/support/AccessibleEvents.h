#pragma once

#include <QAccessible>
#include <QGuiApplication>
#include <QString>
#include <QTest>
#include <vector>

// Accessibility switched on for the test's span with a recorder of what a reader is told: each
// event as it arrives, with the table cell it names (row, column, text; -1 when it names none).
// Qt sends events only where a platform bridge can be switched on: not on the offscreen
// platform, so tests of events skip unless live() (tests/browser/run-on-a11y-bus runs them).
class AccessibleEvents {
  public:
    struct Event {
        QAccessible::Event type = QAccessible::InvalidEvent;
        int row = -1;
        int column = -1;
        QString text;
    };

    AccessibleEvents() {
        recorded().clear();
        m_previous = QAccessible::installUpdateHandler(&record);
        m_wasActive = QAccessible::isActive();
        QAccessible::setActive(true);
    }
    ~AccessibleEvents() {
        QAccessible::setActive(m_wasActive);
        QAccessible::installUpdateHandler(m_previous);
        recorded().clear();
    }
    AccessibleEvents(const AccessibleEvents&) = delete;
    AccessibleEvents& operator=(const AccessibleEvents&) = delete;

    // Whether events flow; a bridge to the bus switches on once it has reached the bus.
    bool live() const {
        if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
            return QAccessible::isActive();
        }
        return QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000);
    }
    const std::vector<Event>& events() const { return recorded(); }
    void clear() { recorded().clear(); }
    std::vector<Event> ofType(QAccessible::Event type) const {
        std::vector<Event> found;
        for (const Event& event : recorded()) {
            if (event.type == type) {
                found.push_back(event);
            }
        }
        return found;
    }

  private:
    static std::vector<Event>& recorded() {
        static std::vector<Event> events;
        return events;
    }
    static void record(QAccessibleEvent* event) {
        Event seen;
        seen.type = event->type();
        if (QAccessibleInterface* target = event->accessibleInterface()) {
            if (QAccessibleTableCellInterface* cell = target->tableCellInterface()) {
                seen.row = cell->rowIndex();
                seen.column = cell->columnIndex();
                seen.text = target->text(QAccessible::Name);
            }
        }
        recorded().push_back(seen);
    }

    QAccessible::UpdateHandler m_previous = nullptr;
    bool m_wasActive = false;
};
