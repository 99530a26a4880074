/*
 * Builds the geography quick report. A request without a selected area is refused. Otherwise the
 * topic's national data file is opened and the chosen area's industries are read forward-only at
 * the chosen table's detail. Each row is written into the topic's report table, starting with the
 * area's name and population. Then come the industry code and title, the owners' group title for
 * Kestrum, and the type. After these come valueCount value columns: five for Kestrum, four
 * otherwise.
 */
#include "reports/GeoReport.h"

#include "core/LookupCaches.h"
#include "core/Tarvo2002.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/RowWalk.h"
#include "reports/QuickReportSql.h"
#include "reports/ReportLookups.h"
#include "reports/ReportRow.h"
#include "reports/ReportTable.h"

namespace {

QuickReportResult build(const QuickReportRequest& request) {
    QuickReportResult result;
    if (RefusedWithoutSelection(result, request, QStringLiteral("You must select a Geography!"))) {
        return result;
    }
    db::Connection& report = ReportDatabase();
    const bool kestrum = IsKestrumTopic(request.DirName);
    const QString name = NationalFileName(request.DirName);
    db::Connection data;
    if (!OpenReportSource(request.DirName, name, data, request)) {
        result.outcome = QuickReportResult::NotOpened;
        return result;
    }
    const db::Query query =
        GeoReportQuery(data.checkedTable(name), kestrum, request.tableIndex, request.nodeCode);
    db::Recordset source;
    source.openForwardOnly(query.sql, query.parameters, data);

    AreaLookup area;
    // The area's name and population are the same for the whole report, so they are looked up once
    // and reused in every row.
    const QByteArray geography = request.nodeText.toUtf8();
    const QByteArray population = area(request.nodeCode.toUtf8()).population;
    const LookupCaches& caches = lookups();
    TitleLookup naicsTitle(caches.gNaicsTitles);
    TitleLookup groupTitle(caches.gRaceGroupTitles);
    ReportFill fill;
    fill.table = request.CRRptName;
    fill.columns = QStringList{"GEOGRAPHY", "POPULATION", "NAICS2002", "NAICSDesc"};
    if (kestrum) {
        fill.columns << QStringLiteral("RACE_GROUP");
    }
    fill.columns << QStringLiteral("TYPE");
    fill.valueCount = kestrum ? 5 : 4;
    fill.useClasses = true;
    fill.header = request.tableText;
    QByteArray buffer;
    // Cells go in column order: query column 0 (NAICS2002) fills NAICS2002 and NAICSDesc, column 2
    // (RACE_GROUP, Kestrum only) fills RACE_GROUP, and column 1 (OPTAX) fills TYPE; buffer is
    // reused across rows.
    fill.row = [&](const db::RowWalk& src, ReportRow& row) {
        row.text(geography);
        row.text(population);
        row.cell(src, 0);
        row.textOrNull(naicsTitle(src, 0));
        if (kestrum) {
            row.textOrNull(groupTitle(src, 2));
        }
        row.text(CellText(src, 1, buffer));  // empty text for none
    };
    const std::optional<qint64> rows = FillReportTable(report, source, fill, request.progress);
    SetFillOutcomeDisablingView(result, rows, QStringLiteral("Some other useful message"));
    return result;
}

}  // namespace

QuickReportResult BuildGeoReport(const QuickReportRequest& request) {
    return RunBuild([&] { return build(request); });
}
