#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "reports/QuickReport.h"

namespace db {
class Connection;
class Recordset;
class RowWalk;
}  // namespace db
class ReportRow;

// How one report table is refilled from an open source query.
struct ReportFill {
    QString table;                  // the report table (checked against the report database)
    QStringList columns;            // the builder's own columns, in the order `row` appends them
    int valueCount = 0;             // value cells fldData1 ... after them
    bool useClasses = false;        // flags that replace a value show as size classes
    std::optional<QString> header;  // the Struct row's TABLE, for the reports that write it
    // Writes the builder's own columns of the source's current row (Null for none).
    std::function<void(const db::RowWalk& source, ReportRow& row)> row;
};

// Empties the report table and refills it from every row of `source`, writing the Struct
// header first, all in one transaction on `report`: a failure or a stop leaves the previous
// report as it was. Returns the rows written, or nothing when `progress` asked to stop. Errors
// are thrown after the rollback.
std::optional<qint64> FillReportTable(db::Connection& report, db::Recordset& source,
                                      const ReportFill& fill,
                                      const std::function<bool(qint64)>& progress);

// The outcome of a fill: Cancelled when it was stopped, NoData with `noData` when it wrote no
// row, Built otherwise; the rows written are kept in `result`.
void SetFillOutcome(QuickReportResult& result, const std::optional<qint64>& rows,
                    const NoDataPrompt& noData);
// SetFillOutcome as the geography and product reports want it: no data turns View Data off
// and sets gAvailCode to "Q".
void SetFillOutcomeDisablingView(QuickReportResult& result, const std::optional<qint64>& rows,
                                 const QString& msgText);

// The Kestrum survey's topics (data folder "KS...") carry the owners' group.
bool IsKestrumTopic(const QString& dirName);
// The national file the geography and industry reports read: KS0200A1 for a Kestrum topic,
// VL0200A1 otherwise.
QString NationalFileName(const QString& dirName);

// A build asked without an item, or on the tree's root, is refused with `message` (true then).
bool RefusedWithoutSelection(QuickReportResult& result, const QuickReportRequest& request,
                             const QString& message);

// The report database: the context's connection; 3704 when it is not open.
db::Connection& ReportDatabase();

// Opens the data file `name` of the data sub-folder `dirName` on `data` through OpenDataFile.
bool OpenReportSource(const QString& dirName, const QString& name, db::Connection& data,
                      const QuickReportRequest& request);

// Runs a build, turning what it throws into a Failed result.
QuickReportResult RunBuild(const std::function<QuickReportResult()>& build);
