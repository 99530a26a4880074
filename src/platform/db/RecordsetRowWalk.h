#pragma once

#include "platform/output/RowWalk.h"

namespace db {

class Recordset;

// The raw rows of a static recordset for the output pipeline, in its current sort and
// filter: every field with its name, type code and defined size, and each row's values as
// the field's type reads them, through one statement stepped over the rows (RowWalk). Waits
// for the whole fetch; the current row does not move. On the recordset's thread.
class RecordsetRowWalk : public output::RowWalk {
  public:
    explicit RecordsetRowWalk(Recordset& recordset) : m_recordset(recordset) {}

    output::OutputTable table() const override;
    qint64 rowCount() const override;
    bool walk(const Visitor& visit) override;
    bool walkAsText(const TextOf& textOf, const TextVisitor& visit) override;

  private:
    Recordset& m_recordset;
};

}  // namespace db
