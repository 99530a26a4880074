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
};

}  // namespace output
