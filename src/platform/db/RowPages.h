#pragma once

#include <QVariant>
#include <list>
#include <vector>

#include "platform/db/KeyChunks.h"
#include "platform/db/QueryShape.h"
#include "platform/db/Sqlite.h"

namespace db::detail {

// The cell values of a row set's rows, read by key a page of rows at a time into a small cache
// of the pages used last: painting a screenful reads a page or two, not a row at a time.
class RowPages {
  public:
    // The row set's keys in their current order and its fields.
    RowPages(const KeyChunks& keys, const std::vector<FieldInfo>& fields)
        : m_keys(keys), m_fields(fields) {}

    // The statement giving a row's fields for its key (?1); an empty one closes the last.
    void setRowQuery(sqlite::Statement query);
    // The value of a fetched row's field, converted to the field's type.
    QVariant value(qint64 row, int column);
    // The value as stored, read past the cache.
    QVariant storedValue(qint64 row, int column);
    // Forgets every page: after the keys' order or the fields' types changed.
    void clear() { m_pages.clear(); }

  private:
    struct Page {
        qint64 index;
        qint64 rows;
        std::vector<QVariant> cells;
    };

    const Page& page(qint64 index);

    const KeyChunks& m_keys;
    const std::vector<FieldInfo>& m_fields;
    sqlite::Statement m_rowQuery;
    std::list<Page> m_pages;  // most recently used first
};

}  // namespace db::detail
