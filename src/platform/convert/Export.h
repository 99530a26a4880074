#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

namespace output {
class RowWalk;
}

namespace convert {

struct ExportOptions {
    // The target as the user named it, for messages; the host path when empty.
    QString displayPath;
    // Rows written and rows in all (-1 when unknown), a few times a second and at the end.
    std::function<void(qint64 done, qint64 total)> progress;
    // Asked before every row; true ends the rows there, and the file is closed with the rows
    // written so far.
    std::function<bool()> stopRequested;
};

struct ExportResult {
    bool ok = true;
    // On failure: the step's text, the layer's message and the status in parentheses,
    // "OpenOutFile error. An Excel worksheet holds at most 256 columns; ... (-4)".
    QString failure;
    // After a success: what the format could not hold (cells cut, characters written as "?",
    // whole numbers rounded); empty when everything was kept.
    QString notice;
    qint64 rows = 0;
    // The rows ended at a stop.
    bool stopped = false;
};

// Writes the walk's rows to hostPath in the format with that code through the conversion
// layer's calls, in order: a dictionary of one variable per column (named as the column, of
// the kind its field holds, as wide as its size), the output file, one record per row with
// every value as text, then closing. No heading line or row of names is written. The first
// failing call ends the export; the target then keeps its old content. The rows go through
// the output pipeline (output::writeRows), on the walk's thread.
ExportResult exportRows(output::RowWalk& walk, const QString& hostPath, int formatCode,
                        const ExportOptions& options = {});

}  // namespace convert
