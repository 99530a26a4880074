#pragma once

#include <QtGlobal>
#include <functional>

#include "platform/output/OutputTable.h"

namespace output {

// A streaming walk over the rows of a source: each row is read when it is visited and
// forgotten after, so an output of any length holds one row. Implementations adapt a grid
// (its displayed texts) or a recordset (its raw values).
class RowWalk {
  public:
    using Visitor = std::function<bool(const OutputRow& row)>;

    virtual ~RowWalk() = default;

    virtual OutputTable table() const = 0;
    // The rows the walk will visit when known without waiting, else -1 (for progress only).
    virtual qint64 rowCount() const = 0;
    // Visits the rows in order until the visitor returns false; false when stopped that way.
    virtual bool walk(const Visitor& visit) = 0;
};

}  // namespace output
