#include "platform/output/OutputPipeline.h"

#include <QElapsedTimer>

#include "platform/output/OutputFile.h"
#include "platform/output/RowWalk.h"
#include "platform/output/RowWriter.h"

namespace output {

namespace {

// The clock is read once per this many rows, and progress shown at most this often: a
// progress bar repainted per row would cost more than the rows, and a save on the window's
// thread answers a click within this time.
constexpr qint64 ProgressCheckRows = 256;
constexpr qint64 ProgressIntervalMs = 25;

}  // namespace

OutputResult writeRows(const QString& hostPath, RowWalk& walk, RowWriter& writer,
                       const OutputOptions& options) {
    OutputResult result;
    try {
        OutputFile file(hostPath, options.displayPath);
        QIODevice& out = file.device();
        const qint64 total = walk.rowCount();
        writer.begin(out, walk.table());
        QElapsedTimer clock;
        clock.start();
        bool failed = false;
        // After each row: false when the output must end here.
        const auto written = [&] {
            ++result.rows;
            if (result.rows % ProgressCheckRows == 0) {
                // A full disk shows here, not only at the end of a long output.
                if (file.failed()) {
                    failed = true;
                    return false;
                }
                if (options.progress && clock.elapsed() >= ProgressIntervalMs) {
                    options.progress(result.rows, total);
                    clock.restart();
                }
            }
            return true;
        };
        const auto stopped = [&] { return options.stopRequested && options.stopRequested(); };
        const bool finished = walk.hasTextRows() ? walk.walkTexts([&](TextRow row) {
            if (stopped()) {
                return false;
            }
            writer.textRow(out, row);
            return written();
        })
                                                 : walk.walk([&](const OutputRow& row) {
                                                       if (stopped()) {
                                                           return false;
                                                       }
                                                       writer.row(out, row);
                                                       return written();
                                                   });
        if (failed) {
            throw file.deviceError();
        }
        if (!finished) {
            result.outcome = OutputResult::Outcome::Stopped;
            if (options.onStop == OnStop::Discard) {
                return result;  // the file discards itself
            }
        }
        writer.end(out);
        if (file.failed()) {
            throw file.deviceError();
        }
        file.commit();
        if (options.progress) {
            options.progress(result.rows, finished ? result.rows : total);
        }
    } catch (const AppError& error) {
        result.outcome = OutputResult::Outcome::Failed;
        result.error = error;
    }
    return result;
}

OutputResult writeFile(const QString& hostPath,
                       const std::function<std::optional<qint64>(const QString& path)>& fill,
                       const OutputOptions& options) {
    OutputResult result;
    try {
        OutputFile file(hostPath, options.displayPath);
        const std::optional<qint64> rows = fill(file.temporaryPath());
        if (!rows) {
            result.outcome = OutputResult::Outcome::Stopped;
            return result;  // the file discards itself
        }
        result.rows = *rows;
        file.commit();
    } catch (const AppError& error) {
        result.outcome = OutputResult::Outcome::Failed;
        result.error = error;
    }
    return result;
}

}  // namespace output
