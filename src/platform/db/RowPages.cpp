/*
 * Serves a row set's cell values by row index through a cache of pages, each holding 64
 * consecutive rows; at most 64 pages are kept, with the most recently used first. A page is filled
 * by binding each row's key to the one row statement and converting every column to its field's
 * type. storedValue reads a single raw value and bypasses the cache.
 */
#include "platform/db/RowPages.h"

#include <QScopeGuard>
#include <utility>

#include "platform/db/FieldType.h"

namespace db::detail {

namespace {

constexpr qint64 PageRows = 64;
constexpr size_t PageCacheSize = 64;  // 4096 rows

}  // namespace

// The cached pages came from the previous statement, so they are dropped along with it.
void RowPages::setRowQuery(sqlite::Statement query) {
    m_pages.clear();
    m_rowQuery = std::move(query);
}

// The value is neither converted nor cached; a key with no row gives an invalid QVariant.
QVariant RowPages::storedValue(qint64 row, int column) {
    QVariant stored;
    m_rowQuery.bindInt64(1, m_keys[row]);
    if (m_rowQuery.step()) {
        stored = m_rowQuery.value(column);
    }
    m_rowQuery.reset();
    return stored;
}

const RowPages::Page& RowPages::page(qint64 index) {
    const qint64 first = index * PageRows;
    // The last page may be short: with 130 keys, page 2 starts at 128 and holds 2 rows.
    const qint64 rows = qMin(PageRows, m_keys.size() - first);
    for (auto it = m_pages.begin(); it != m_pages.end(); ++it) {
        // A cached page holding fewer rows than exist now (more keys arrived since) is read again;
        // a hit moves to the front.
        if (it->index == index && it->rows >= rows) {
            m_pages.splice(m_pages.begin(), m_pages, it);
            return m_pages.front();
        }
    }
    Page p{index, rows, {}};
    const size_t columns = m_fields.size();
    p.cells.resize(size_t(rows) * columns);
    // One read transaction per page, not one file lock per row (unless the caller holds one).
    sqlite3* const h = sqlite3_db_handle(m_rowQuery.get());
    // Autocommit being on means no transaction is open, so this page opens and commits its own.
    const bool ownTransaction = sqlite3_get_autocommit(h) != 0;
    if (ownTransaction) {
        sqlite::exec(h, QStringLiteral("BEGIN"));
    }
    // The guard commits even when a step throws partway through the page.
    const auto endTransaction = qScopeGuard([&] {
        if (ownTransaction) {
            sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        }
    });
    for (qint64 r = 0; r < rows; ++r) {
        m_rowQuery.bindInt64(1, m_keys[first + r]);
        // A key that no longer finds a row leaves that row's cells invalid.
        if (m_rowQuery.step()) {
            for (size_t c = 0; c < columns; ++c) {
                p.cells[size_t(r) * columns + c] =
                    valueOfType(m_fields[c].type.code, m_rowQuery.value(int(c)));
            }
        }
        m_rowQuery.reset();
    }
    m_pages.push_front(std::move(p));
    // The least recently used page is evicted.
    if (m_pages.size() > PageCacheSize) {
        m_pages.pop_back();
    }
    return m_pages.front();
}

QVariant RowPages::value(qint64 row, int column) {
    const Page& p = page(row / PageRows);
    // Row 130 lies in page 2 at offset 2, so its cells start at index 2 × fields.
    return p.cells[size_t(row % PageRows) * m_fields.size() + size_t(column)];
}

}  // namespace db::detail
