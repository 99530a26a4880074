#include "platform/output/OutputPipeline.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <optional>

#include "platform/base/AppError.h"
#include "platform/base/OffThread.h"
#include "platform/output/OutputFile.h"
#include "platform/output/RowSpool.h"
#include "platform/output/RowWalk.h"
#include "platform/output/RowWriter.h"

namespace output {

namespace {

// The clock is read once per this many rows (a progress bar repainted per row would cost
// more than the rows).
constexpr qint64 ProgressCheckRows = 64;

// Stop, progress and the device's health between rows, for one pass over the rows.
class Pace {
  public:
    Pace(const OutputOptions& options, OutputFile& file, qint64 total)
        : m_options(options), m_file(file), m_total(total) {
        m_clock.start();
    }

    // Before a row: false when the output must stop here.
    bool mayGoOn() const {
        return !m_stoppable || !(m_options.stopRequested && m_options.stopRequested());
    }
    // The rest of an output that stopped already is written whatever Stop says.
    void ignoreStop() { m_stoppable = false; }
    // After a row: false when the device failed.
    bool done() {
        ++m_rows;
        if (m_rows % ProgressCheckRows != 0) {
            return true;
        }
        // A full disk shows here, not only at the end of a long output.
        if (m_file.failed()) {
            m_failed = true;
            return false;
        }
        if (m_options.progress && m_clock.elapsed() >= ProgressIntervalMs) {
            m_options.progress(m_rows, m_total);
            m_clock.restart();
        }
        return true;
    }
    qint64 rows() const { return m_rows; }
    bool failed() const { return m_failed; }

  private:
    const OutputOptions& m_options;
    OutputFile& m_file;
    qint64 m_total;
    qint64 m_rows = 0;
    bool m_stoppable = true;
    bool m_failed = false;
    QElapsedTimer m_clock;
};

// Walks the rows as texts, the writer's rule making the values' texts when it has one.
bool walkTexts(RowWalk& walk, const RowWriter& writer, const RowWalk::TextVisitor& texts) {
    const TextOf textOf = writer.textOfValues();
    return textOf ? walk.walkAsText(textOf, texts) : walk.walkTexts(texts);
}

// Walks the rows in the form the writer takes: texts for a writer of texts or from a walk of
// texts, values otherwise. False when a visitor ended the walk.
bool walkFor(RowWalk& walk, const RowWriter& writer, const RowWalk::TextVisitor& texts,
             const RowWalk::Visitor& values) {
    if (writer.textOfValues() || walk.hasTextRows()) {
        return walkTexts(walk, writer, texts);
    }
    return walk.walk(values);
}

// A large file's wait for the disk can outlast a click's: progress goes on meanwhile.
void commit(OutputFile& file, const OutputOptions& options, qint64 done, qint64 total) {
    if (!options.progress) {
        file.commit();
        return;
    }
    // Also before the wait: the last rows' progress may be most of an interval ago.
    options.progress(done, total);
    file.commit([&] { options.progress(done, total); }, ProgressIntervalMs);
}

// The engine, filling a file by name, says a full disk itself: told here as every write the
// file system refuses, naming the file.
AppError failureOf(const AppError& error, const QString& hostPath, const OutputOptions& options) {
    if (error.number() != err::DiskFull) {
        return error;
    }
    return writeError(err::PathFileAccess,
                      options.displayPath.isEmpty() ? hostPath : options.displayPath,
                      error.description());
}

}  // namespace

namespace {

OutputResult writeRowsHere(const QString& hostPath, RowWalk& walk, RowWriter& writer,
                           const OutputOptions& options) {
    OutputResult result;
    try {
        OutputFile file(hostPath, options.displayPath);
        QIODevice& out = file.device();
        const qint64 total = walk.rowCount();
        const OutputTable table = walk.table();
        std::optional<RowSpool> spool;
        bool finished = true;
        if (writer.measuresRows()) {
            // The first pass measures and keeps the rows; the second writes them from there.
            spool.emplace(QFileInfo(hostPath).absolutePath(),
                          options.displayPath.isEmpty() ? hostPath : options.displayPath);
            Pace pace(options, file, total);
            finished = walkTexts(walk, writer, [&](TextRow row) {
                if (!pace.mayGoOn()) {
                    return false;
                }
                writer.measure(row);
                spool->append(row);
                return pace.done();
            });
            if (!finished && options.onStop == OnStop::Discard) {
                result.outcome = OutputResult::Outcome::Stopped;
                return result;  // the file discards itself
            }
            writer.measured();
            // The window's events run between the passes too: the second pass's first
            // progress comes a whole interval after its start.
            if (options.progress) {
                options.progress(pace.rows(), total);
            }
        }
        if (writer.writesByName()) {
            writer.beginAt(file.temporaryPath(), table);
        } else {
            writer.begin(out, table);
        }
        Pace pace(options, file, total);
        const auto text = [&](TextRow row) {
            if (!pace.mayGoOn()) {
                return false;
            }
            writer.textRow(out, row);
            return pace.done();
        };
        const auto value = [&](const OutputRow& row) {
            if (!pace.mayGoOn()) {
                return false;
            }
            writer.row(out, row);
            return pace.done();
        };
        if (spool) {
            // The rows measured before a stop are written whole; a stop now ends them here.
            if (!finished) {
                pace.ignoreStop();
            }
            finished = spool->replay(text) && finished;
        } else {
            finished = walkFor(walk, writer, text, value);
        }
        result.rows = pace.rows();
        if (pace.failed()) {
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
        commit(file, options, result.rows, finished ? result.rows : total);
        if (options.progress) {
            options.progress(result.rows, finished ? result.rows : total);
        }
    } catch (const AppError& error) {
        result.outcome = OutputResult::Outcome::Failed;
        result.error = failureOf(error, hostPath, options);
    }
    return result;
}

}  // namespace

OutputResult writeRows(const QString& hostPath, RowWalk& walk, RowWriter& writer,
                       const OutputOptions& options) {
    OutputResult result;
    runPaced(walk.runsOffThread(), ProgressIntervalMs, options.progress, options.stopRequested,
             [&](const PaceProgress& progress, const PaceStop& stop) {
                 OutputOptions paced = options;
                 paced.progress = progress;
                 paced.stopRequested = stop;
                 result = writeRowsHere(hostPath, walk, writer, paced);
             });
    return result;
}

OutputResult writeFile(const QString& hostPath, const FileFill& fill,
                       const OutputOptions& options) {
    OutputResult result;
    runPaced(true, ProgressIntervalMs, options.progress, options.stopRequested,
             [&](const PaceProgress& progress, const PaceStop& stop) {
                 OutputOptions paced = options;
                 paced.progress = progress;
                 paced.stopRequested = stop;
                 try {
                     OutputFile file(hostPath, paced.displayPath);
                     const std::optional<qint64> rows = fill(file.temporaryPath(), paced);
                     if (!rows) {
                         result.outcome = OutputResult::Outcome::Stopped;
                         return;  // the file discards itself
                     }
                     result.rows = *rows;
                     commit(file, paced, result.rows, result.rows);
                 } catch (const AppError& error) {
                     result.outcome = OutputResult::Outcome::Failed;
                     result.error = failureOf(error, hostPath, paced);
                 }
             });
    return result;
}

}  // namespace output
