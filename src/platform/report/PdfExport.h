#pragma once

#include <QString>

#include "platform/output/OutputPipeline.h"
#include "platform/report/PageModel.h"

namespace report {

// Writes `count` pages of `size` points to a PDF file through the output pipeline: one page
// made, painted and dropped per row walked, a temporary file renamed over the target at the
// end, the pipeline's stop, progress and error message.
output::OutputResult WritePdf(int count, QSizeF size, const PageSource& pages, const QString& title,
                              const QString& hostPath, const output::OutputOptions& options = {});

}  // namespace report
