#pragma once

#include "platform/output/OutputTable.h"

class QIODevice;

namespace output {

// One output format. The pipeline calls begin once, row for every row walked and end once,
// all on the same device (a temporary file that replaces the target only after end). A
// writer throws AppError for what its format cannot hold; device write failures are caught
// by the pipeline, so a writer need not check every write.
class RowWriter {
  public:
    virtual ~RowWriter() = default;

    virtual void begin(QIODevice& out, const OutputTable& table) = 0;
    virtual void row(QIODevice& out, const OutputRow& cells) = 0;
    // A row of a text walk; by default as values through row(). Writers that turn texts into
    // bytes take them as they are.
    virtual void textRow(QIODevice& out, TextRow cells) { row(out, valuesOf(cells)); }
    virtual void end(QIODevice& out) = 0;

    // A writer that writes every value as text gives its rule here: the pipeline then hands it
    // every row through textRow, the values the walk cannot give as text made by this rule.
    virtual TextOf textOfValues() const { return {}; }

    // A format whose header needs what every row holds (dBase widths) is shown each row once
    // through measure, as text, before begin; measured() then throws AppError when the rows
    // need more than the format holds, before anything is written. The pipeline keeps the rows
    // of that first pass (packed, in memory up to a bound and in a temporary file past it) and
    // writes them from there, so the source is read once.
    virtual bool measuresRows() const { return false; }
    virtual void measure(TextRow) {}
    virtual void measured() {}

    // A format written by name (a database the engine fills): the pipeline calls beginAt with
    // its temporary file instead of begin; row, textRow and end get a closed device.
    virtual bool writesByName() const { return false; }
    virtual void beginAt(const QString&, const OutputTable&) {}
};

}  // namespace output
