/*
 * Exports the rows of a RowWalk in one call and reports failures the way the call-by-call
 * conversion does. The dictionary comes from the walk's columns, and the format's column and row
 * limits are checked before a file exists. The format's writer, wrapped in Calls, is then handed
 * to output::writeRows. Calls records, stage by stage, which conversion call is running and which
 * status a failure there gets, so a failure reads like "WriteRecord error. <message> (-5)". The
 * writer's loss counts become the result's notice.
 */
#include "platform/convert/Export.h"

#include <QLocale>

#include "platform/base/AppError.h"
#include "platform/convert/ConvertWriter.h"
#include "platform/convert/Formats.h"
#include "platform/output/OutputPipeline.h"
#include "platform/output/RowWalk.h"
#include "platform/output/TextLoss.h"

namespace convert {

namespace {

QString count(qint64 n) {
    return QLocale(QLocale::English).toString(n);
}

// A format's writer as the conversion's calls see it: the format's row limit for rows whose number
// was not known at the start, and the call and status a failure belongs to.
class Calls : public output::RowWriter {
  public:
    Calls(ConvertWriter& writer, int maxRows) : m_writer(writer), m_maxRows(maxRows) {}

    // The call that failed, with its status.
    const char* step = "OpenOutFile error. ";
    // Both are public because exportRows reads them after a failure. The stage methods set them
    // before calling the writer, so they name the stage that was running.
    int status = status::WriteFailed;

    output::TextOf textOfValues() const override { return m_writer.textOfValues(); }
    bool measuresRows() const override { return m_writer.measuresRows(); }
    void measure(output::TextRow cells) override {
        at("WriteRecord error. ");
        m_writer.measure(cells);
    }
    void measured() override {
        // A failure of measured is a format limit, so it is reported as TooLarge under
        // OpenOutFile.
        at("OpenOutFile error. ", status::TooLarge);
        m_writer.measured();
    }
    void begin(QIODevice& out, const output::OutputTable& table) override {
        at("OpenOutFile error. ");
        m_writer.begin(out, table);
        // Once begin has succeeded, later failures are put on WriteRecord; row and textRow leave
        // the stage as it is.
        at("WriteRecord error. ");
    }
    void row(QIODevice& out, const output::OutputRow& cells) override {
        // The limit is checked before the writer sees the row.
        counted();
        m_writer.row(out, cells);
    }
    void textRow(QIODevice& out, output::TextRow cells) override {
        counted();
        m_writer.textRow(out, cells);
    }
    void end(QIODevice& out) override {
        at("CloseFiles error. ");
        m_writer.end(out);
    }

  private:
    void at(const char* call, int failure = status::WriteFailed) {
        step = call;
        status = failure;
    }
    void counted() {
        // For example, with maxRows 100, rows 1 to 100 pass and the 101st throws before it is
        // written; a negative maxRows means no limit.
        if (m_maxRows >= 0 && m_rows >= m_maxRows) {
            status = status::TooLarge;
            throw AppError(
                err::InvalidArgument,
                QStringLiteral("The format holds at most %1 rows.").arg(count(m_maxRows)));
        }
        ++m_rows;
    }

    ConvertWriter& m_writer;
    int m_maxRows;
    qint64 m_rows = 0;
};

}  // namespace

ExportResult exportRows(output::RowWalk& walk, const QString& hostPath, int formatCode,
                        const ExportOptions& options) {
    ExportResult result;
    // For example, the step "OpenOutFile error. ", the message "There is no format with the code
    // 9." and the status -3 give "OpenOutFile error. There is no format with the code 9. (-3)".
    const auto failed = [&](const char* step, const QString& message, int status) {
        result.ok = false;
        result.failure = QLatin1String(step) + message + QStringLiteral(" (") +
                         QString::number(status) + QLatin1Char(')');
        return result;
    };
    // The dictionary: one variable per column, then the format's limits, before a file exists.
    const output::OutputTable table = walk.table();
    std::vector<Variable> variables;
    for (const output::OutputColumn& column : table.columns) {
        variables.push_back(variableOf(column));
    }
    const Format* format = formatOf(formatCode);
    if (!format) {
        return failed("OpenOutFile error. ",
                      QStringLiteral("There is no format with the code %1.").arg(formatCode),
                      status::BadFormat);
    }
    const QString title = QLatin1String(format->title);
    if (format->columns >= 0 && qint64(variables.size()) > format->columns) {
        return failed("OpenOutFile error. ",
                      QStringLiteral("%1 holds at most %2 columns; this table has %3.")
                          .arg(title, count(format->columns), count(qint64(variables.size()))),
                      status::TooLarge);
    }
    // A negative count never exceeds the limit, so in that case the rows are still checked one by
    // one in Calls.
    const qint64 expectedRows = walk.rowCount();
    if (format->rows >= 0 && expectedRows > format->rows) {
        return failed("OpenOutFile error. ",
                      QStringLiteral("%1 holds at most %2 rows; this table has %3.")
                          .arg(title, count(format->rows), count(expectedRows)),
                      status::TooLarge);
    }
    const std::unique_ptr<ConvertWriter> writer = format->writer(std::move(variables));
    // Calls gets the same row limit, so a walk that yields more rows than it counted still stops
    // at the limit.
    Calls calls(*writer, format->rows);
    output::OutputOptions pipeline;
    pipeline.displayPath = options.displayPath;
    pipeline.progress = options.progress;
    pipeline.stopRequested = options.stopRequested;
    pipeline.onStop = output::OnStop::KeepRows;
    // Any error, from opening the file to ending it, comes back in written.error, and the stage
    // Calls was in at that moment gives its prefix and status.
    const output::OutputResult written = output::writeRows(hostPath, walk, calls, pipeline);
    if (written.error) {
        return failed(calls.step, written.error->description(), calls.status);
    }
    result.rows = written.rows;
    // A stopped walk does not fail here: the rows written so far are reported, and stopped is set.
    result.stopped = written.outcome == output::OutputResult::Outcome::Stopped;
    // The writer's counts of cut cells, replaced characters and rounded numbers become one notice,
    // with "?" named as the replacement.
    result.notice = output::lossNotice(writer->cutCells(), writer->replacedChars(),
                                       QStringLiteral("?"), writer->roundedNumbers());
    return result;
}

}  // namespace convert
