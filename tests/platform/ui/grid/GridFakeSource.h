/*
 * Serves a fixed number of generated rows to grid tests through ui::GridRowSource. While fetching,
 * rows become visible only as deliver() releases them. Positions map to ids through idOf, which
 * reverse() flips, so every position changes while ids, and so bookmarks, stay the same. Values
 * are built on demand by the generator, and valueReads counts every read, including reads outside
 * the range.
 */
#pragma once

#include <QStringList>
#include <algorithm>
#include <functional>
#include <vector>

#include "platform/ui/grid/GridRowSource.h"

// A row source for grid tests: rows made by a function of the row's id, arriving in batches
// the test delivers; optional reversed order as a stand-in for a sort. Counts value reads.
class GridFakeSource : public ui::GridRowSource {
  public:
    using Generator = std::function<QVariant(qint64 id, int field)>;

    // With fetching false every row has arrived at construction; with true none has until deliver
    // is called.
    GridFakeSource(QStringList fields, qint64 rows, Generator generate, bool fetching = false)
        : m_fields(std::move(fields)),
          m_total(rows),
          m_arrived(fetching ? 0 : rows),
          m_fetching(fetching),
          m_generate(std::move(generate)) {}

    int fieldCount() const override { return static_cast<int>(m_fields.size()); }
    QString fieldName(int field) const override { return m_fields.value(field); }
    qint64 rowCount() const override { return m_arrived; }
    bool isFetching() const override { return m_fetching; }
    void cancelFetch() override {
        m_cancelled = true;
        m_fetching = false;
        emit fetchComplete();
    }
    // Delivers a quarter of the total per step, at least one row, until the row arrives or the
    // fetch ends; with 1000 rows that is 250 per step. A row at or past the total gives false.
    bool waitForRow(qint64 row) override {
        while (m_fetching && row >= m_arrived) {
            deliver(qMax<qint64>(1, m_total / 4));
        }
        return row < m_arrived;
    }
    QVariant value(qint64 row, int field) override {
        ++valueReads;
        if (row < 0 || row >= m_arrived || field < 0 || field >= fieldCount()) {
            return {};
        }
        return m_generate(idOf(row), field);
    }
    // The bookmark is the id plus one, so id 0 gives bookmark 1.
    ui::Bookmark bookmark(qint64 row) const override {
        return row >= 0 && row < m_arrived ? idOf(row) + 1 : ui::NoBookmark;
    }
    qint64 rowOfBookmark(ui::Bookmark bookmark) const override {
        const qint64 id = bookmark - 1;
        if (id < 0 || id >= m_arrived) {
            return -1;
        }
        // Reversed, the position is total - 1 - id: with 100 rows, id 10 sits at row 89.
        return m_reversed ? m_total - 1 - id : id;
    }
    qint64 currentRow() const override { return m_current; }
    void setCurrentRow(qint64 row) override {
        m_current = row;
        emit currentRowChanged(row);
    }

    // Test controls.
    void deliver(qint64 rows) {
        // Does nothing once the fetch has ended or been cancelled, so rows delivered late change
        // nothing.
        if (!m_fetching) {
            return;
        }
        // Clamped at the total, so delivering more than remains just completes the fetch.
        m_arrived = std::min(m_total, m_arrived + rows);
        emit rowsArrived(m_arrived);
        if (m_arrived == m_total) {
            m_fetching = false;
            emit fetchComplete();
        }
    }
    void reverse() {
        m_reversed = !m_reversed;
        emit rowsReset();
    }
    bool wasCancelled() const { return m_cancelled; }
    qint64 valueReads = 0;

  private:
    qint64 idOf(qint64 row) const { return m_reversed ? m_total - 1 - row : row; }

    QStringList m_fields;
    qint64 m_total;
    qint64 m_arrived;
    bool m_fetching;
    bool m_cancelled = false;
    bool m_reversed = false;
    qint64 m_current = -1;
    Generator m_generate;
};
