#pragma once

#include <QString>
#include <vector>

#include "platform/db/QueryShape.h"
#include "platform/db/Sqlite.h"

namespace db::detail {

// The private file a row set copies its query's rows into when they are not one table's own:
// a table "data" with a column per field (c0, c1, ...), each with the affinity the field would
// have in a table, so that comparisons in Find and Filter convert alike. The file, with its
// journal, goes with the object.
class ScratchRows {
  public:
    // Creates the file; each field's expression becomes its column.
    explicit ScratchRows(std::vector<FieldInfo>& fields);
    ~ScratchRows();
    ScratchRows(const ScratchRows&) = delete;
    ScratchRows& operator=(const ScratchRows&) = delete;

    const QString& path() const { return m_path; }
    sqlite3* handle() const { return m_handle.get(); }
    // The columns as a select list, in the fields' order.
    const QString& columns() const { return m_columns; }

  private:
    QString m_path;
    sqlite::Handle m_handle;
    QString m_columns;
};

}  // namespace db::detail
