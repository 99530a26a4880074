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
    using TextVisitor = std::function<bool(TextRow row)>;

    virtual ~RowWalk() = default;

    virtual OutputTable table() const = 0;
    // The rows the walk will visit when known without waiting, else -1 (for progress only).
    virtual qint64 rowCount() const = 0;
    // True when the walk, made on the window's thread, may be read on another (table, rowCount
    // and the walks) while the window's thread runs its events: an output then runs there.
    virtual bool runsOffThread() const { return false; }
    // Visits the rows in order until the visitor returns false; false when stopped that way.
    virtual bool walk(const Visitor& visit) = 0;

    // True for a walk of texts only, which also gives its rows as UTF-8 through walkTexts:
    // outputs take that road, the faster one.
    virtual bool hasTextRows() const { return false; }
    virtual bool walkTexts(const TextVisitor& visit);

    // The rows with every value as text, for outputs that write each value as text: a Null
    // cell is a null view, any other through textOf, except what a walk can read as text
    // directly (a stored text, a whole number's digits), which gives the same.
    using TextOf = output::TextOf;
    virtual bool walkAsText(const TextOf& textOf, const TextVisitor& visit);
};

}  // namespace output
