/*
 * Refills report tables from source queries and turns each build into a QuickReportResult.
 * FillReportTable prepares one insert over the builder's own columns followed by the ValueCells
 * columns, then for each source row lets fill.row bind its columns, appends the value cells and
 * writes the row, all in one transaction. The remaining helpers reach the report database, open a
 * data file, wrap a build so anything it throws becomes Failed, and sort a fill's row count into
 * Cancelled, NoData or Built.
 */
#include "reports/ReportTable.h"

#include "core/DDConnections.h"
#include "core/OpenDataFile.h"
#include "core/Tarvo2002.h"
#include "platform/base/CurrentError.h"
#include "platform/db/Connection.h"
#include "platform/db/JetSql.h"
#include "platform/db/Recordset.h"
#include "platform/db/RowWalk.h"
#include "reports/ReportCells.h"
#include "reports/ReportRow.h"

namespace {

constexpr qint64 kProgressEvery = 500;

// Each column name goes through db::quoteIdentifier and gets one "?" placeholder, so two columns
// give "VALUES (?, ?)".
QString insertStatement(const QString& table, const QStringList& columns) {
    QStringList names;
    QStringList marks;
    for (const QString& c : columns) {
        names << db::quoteIdentifier(c);
        marks << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

}  // namespace

std::optional<qint64> FillReportTable(db::Connection& report, db::Recordset& source,
                                      const ReportFill& fill,
                                      const std::function<bool(qint64)>& progress) {
    // The table check and ValueCells' column lookup run before the transaction begins, so a
    // missing table or column throws with nothing started.
    const QString table = report.checkedTable(fill.table);
    ValueCells cells(source, fill.valueCount, fill.useClasses);
    report.beginTrans();
    try {
        // Deleted inside the transaction, so a rollback brings the previous rows back.
        report.execute(QStringLiteral("DELETE FROM ") + table);
        if (fill.header) {
            const QString header = report.checkedTable(QStringLiteral("Struct"));
            // Struct is emptied first, so after the insert it holds exactly one row with this
            // header.
            report.execute(QStringLiteral("DELETE FROM ") + header);
            report.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)")
                               .arg(header, db::quoteIdentifier(QStringLiteral("TABLE"))),
                           {*fill.header});
        }
        // Placeholder order must match binding order: fill.row binds fill.columns first, then
        // cells.append binds the value cells; a mismatch would shift every later value into the
        // wrong column.
        db::Command insert = report.prepare(insertStatement(table, fill.columns + cells.columns()));
        ReportRow row(insert);
        db::RowWalk walk(source);
        qint64 rows = 0;
        while (walk.next()) {
            fill.row(walk, row);
            cells.append(walk, row);
            row.write();
            ++rows;
            // Asked at rows 500, 1000 and so on, so a source of 499 rows never calls it; returning
            // false rolls back and yields nullopt.
            if (progress && rows % kProgressEvery == 0 && !progress(rows)) {
                report.rollbackTrans();
                return std::nullopt;
            }
        }
        // A source with no rows still commits, leaving the table empty and returning 0.
        report.commitTrans();
        return rows;
    } catch (const AppError& e) {
        report.rollbackTrans();
        if (!db::isLockedByOthers(e)) {
            // Any other AppError is rethrown unchanged, after the rollback.
            throw;
        }
        // The engine's "database is locked" after its wait: mostly a reader in the middle of
        // the rows when the build commits.
        throw AppError(e.number(), QStringLiteral("Another program is reading the report "
                                                  "database %1 (or writing it), so the report "
                                                  "could not be built; the one built before "
                                                  "it is kept. Try again when that program is "
                                                  "done with it.")
                                       .arg(report.dataSource()));
    } catch (...) {
        report.rollbackTrans();
        throw;
    }
}

db::Connection& ReportDatabase() {
    const DDConnection& conn = ddConnections().gConnQuickRpt;
    // A closed connection raises ObjectClosed instead of handing out an unusable connection.
    if (!IsOpen(conn)) {
        throw AppError(err::ObjectClosed);
    }
    return *conn;
}

bool OpenReportSource(const QString& dirName, const QString& name, db::Connection& data,
                      const QuickReportRequest& request) {
    const QString path = folders().gDataDir + dirName + name + QStringLiteral(".mdb");
    // The drive-changing overload is used only when request.changeDrive is set.
    return (request.changeDrive ? OpenDataFile(path, data, request.changeDrive)
                                : OpenDataFile(path, data))
        .has_value();
}

QuickReportResult RunBuild(const std::function<QuickReportResult()>& build) {
    QuickReportResult result;
    try {
        // On success the build's own result is returned unchanged.
        return build();
    } catch (...) {
        result.error = currentError();
    }
    // Only after a throw: the result keeps its defaults plus the captured error.
    result.outcome = QuickReportResult::Failed;
    return result;
}

void SetFillOutcome(QuickReportResult& result, const std::optional<qint64>& rows,
                    const NoDataPrompt& noData) {
    if (!rows) {
        result.outcome = QuickReportResult::Cancelled;
        return;
    }
    result.rows = *rows;
    // Zero rows is NoData, not Built, and carries the caller's prompt.
    if (*rows == 0) {
        result.outcome = QuickReportResult::NoData;
        result.prompt = noData;
        return;
    }
    result.outcome = QuickReportResult::Built;
}

void SetFillOutcomeDisablingView(QuickReportResult& result, const std::optional<qint64>& rows,
                                 const QString& msgText) {
    SetFillOutcome(result, rows, {msgText, QString(), false});
    if (result.outcome == QuickReportResult::NoData) {
        // Only a fill with no rows changes gAvailCode; Cancelled and Built leave it alone.
        folders().gAvailCode = QStringLiteral("Q");
    }
}

bool IsKestrumTopic(const QString& dirName) {
    // The first two characters, compared after upper-casing: "ks01" is a Kestrum topic, and a name
    // shorter than two characters never is.
    return dirName.left(2).toUpper() == QLatin1String("KS");
}

QString NationalFileName(const QString& dirName) {
    return (IsKestrumTopic(dirName) ? QStringLiteral("KS") : QStringLiteral("VL")) +
           QStringLiteral("0200A1");
}

bool RefusedWithoutSelection(QuickReportResult& result, const QuickReportRequest& request,
                             const QString& message) {
    // Passes only when a node is selected and that node is not the root.
    if (request.nodeSelected && !request.nodeIsRoot) {
        return false;
    }
    result.outcome = QuickReportResult::NoSelection;
    result.message = message;
    return true;
}
