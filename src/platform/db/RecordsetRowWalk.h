#pragma once

#include <memory>

#include "platform/output/RowWalk.h"

namespace db {

class Recordset;
class RowWalk;

// The raw rows of a static recordset for the output pipeline, in its current sort and
// filter: every field with its name, type code and defined size, and each row's values as
// the field's type reads them, through one statement stepped over the rows (RowWalk) on a
// read-only connection of its own. Made on the recordset's thread, it waits for the whole
// fetch and takes the fields and the rows as they are then; the walks may then run on another
// thread (runsOffThread). The current row does not move.
class RecordsetRowWalk : public output::RowWalk {
  public:
    explicit RecordsetRowWalk(Recordset& recordset);
    ~RecordsetRowWalk() override;

    output::OutputTable table() const override { return m_table; }
    qint64 rowCount() const override { return m_rowCount; }
    bool runsOffThread() const override { return m_offThread; }
    bool walk(const Visitor& visit) override;
    bool walkAsText(const TextOf& textOf, const TextVisitor& visit) override;

  private:
    // The rows' walk taken for the next walk, or a new one made on the recordset's thread.
    std::unique_ptr<db::RowWalk> takeRows();

    Recordset& m_recordset;
    output::OutputTable m_table;
    qint64 m_rowCount = 0;
    std::unique_ptr<db::RowWalk> m_rows;
    bool m_offThread = false;
};

}  // namespace db
