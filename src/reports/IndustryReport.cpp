/*
 * Builds the industry quick report. The industry code is cut from the selected node's text. The
 * topic's national file is then read for that code across the nation and the states. Each row is
 * given the area's title and population from its GEO_ID, plus the owners' group title for Kestrum.
 * After a successful fill the viewer title becomes the code and its NAICS title, when the title
 * cache has the code.
 */
#include "reports/IndustryReport.h"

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

// The node text up to its first blank: the industry trees write the code, a blank and the
// title. A text without a blank gives no code.
QString industryCode(const QString& nodeText) {
    const qsizetype blank = nodeText.indexOf(QLatin1Char(' '));
    // E.g. "3111 Animal food" gives "3111", while "3111" alone gives an empty code.
    return blank < 0 ? QString() : nodeText.left(blank).trimmed();
}

QuickReportResult build(const QuickReportRequest& request) {
    QuickReportResult result;
    if (RefusedWithoutSelection(result, request, QStringLiteral("You must select an Industry!"))) {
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
    // The code goes to the query as a bound value and is reused for the viewer title.
    const QString code = industryCode(request.nodeText);
    const db::Query query = IndustryReportQuery(data.checkedTable(name), kestrum, code);
    db::Recordset source;
    source.openForwardOnly(query.sql, query.parameters, data);

    const LookupCaches& caches = lookups();
    TitleLookup groupTitle(caches.gRaceGroupTitles);
    AreaLookup area;
    ReportFill fill;
    fill.table = request.CRRptName;
    fill.columns = QStringList{"GEOGRAPHY", "POPULATION"};
    if (kestrum) {
        fill.columns << QStringLiteral("RACE_GROUP");
    }
    // Matches the fldData columns of IndustryReportQuery. With useClasses false, a replacing flag
    // is written as the flag itself rather than as an employment-size class.
    fill.valueCount = kestrum ? 5 : 4;
    fill.useClasses = false;
    QByteArray buffer;
    // Column 0 is GEO_ID, turned into the area's texts; column 1 is RACE_GROUP in the Kestrum
    // query only.
    fill.row = [&](const db::RowWalk& src, ReportRow& row) {
        const AreaTexts& texts = area(CellText(src, 0, buffer));
        row.text(texts.title1);
        row.text(texts.population);
        if (kestrum) {
            row.textOrNull(groupTitle(src, 1));
        }
    };
    const std::optional<qint64> rows = FillReportTable(report, source, fill, request.progress);
    // Unlike the other builders the no-data prompt keeps gAvailCode and its buttons as they are.
    SetFillOutcome(result, rows,
                   {QStringLiteral("No industry currently available"), QStringLiteral("Q"), true});
    // Only a built report gets a title; with no cached title for the code the viewer title stays
    // empty.
    if (result.outcome == QuickReportResult::Built && caches.gNaicsTitles.contains(code)) {
        result.viewerTitle = code + QStringLiteral(", ") + caches.gNaicsTitles.item(code);
    }
    return result;
}

}  // namespace

QuickReportResult BuildIndustryReport(const QuickReportRequest& request) {
    return RunBuild([&] { return build(request); });
}
