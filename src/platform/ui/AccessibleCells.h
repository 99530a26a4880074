#pragma once

#include <QAccessible>
#include <QHash>
#include <utility>

namespace ui {

// The cells a table's accessible interface has handed out, by row (-1 for a heading) and column.
// Each is registered with the bus once and kept until the rows move under it; the table drops
// them then and when it goes.
class AccessibleCells {
  public:
    AccessibleCells() = default;
    AccessibleCells(const AccessibleCells&) = delete;
    AccessibleCells& operator=(const AccessibleCells&) = delete;
    ~AccessibleCells() { drop(); }

    // The cell kept for row and column, or the one `make()` returns, kept from now on.
    template <class Make>
    QAccessibleInterface* at(int row, int column, Make make) {
        const quint64 key = (quint64(quint32(row + 1)) << 32) | quint32(column);
        const auto it = m_ids.constFind(key);
        if (it != m_ids.cend()) {
            if (QAccessibleInterface* known = QAccessible::accessibleInterface(*it)) {
                return known;
            }
        }
        QAccessibleInterface* cell = make();
        m_ids.insert(key, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }

    // Whether a cell is kept for a row at or below `row`.
    bool holdsRowFrom(int row) const {
        for (auto it = m_ids.cbegin(); it != m_ids.cend(); ++it) {
            if (qint64(it.key() >> 32) - 1 >= row) {
                return true;
            }
        }
        return false;
    }

    void drop() {
        const QHash<quint64, QAccessible::Id> ids = std::exchange(m_ids, {});
        for (const QAccessible::Id id : ids) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }

  private:
    QHash<quint64, QAccessible::Id> m_ids;
};

}  // namespace ui
