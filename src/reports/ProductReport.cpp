/*
 * Builds the product quick reports, always from the Sector00 file VL0200SL1. The manufacturing
 * layout is chosen by the report table name MANMINRPT, in any case. The query picks rows by
 * industry or product code at the chosen geography. Each row writes the area's third title, then
 * the chosen code and its title, with the value columns after them. A built report is titled with
 * the selected node's text.
 */
#include "reports/ProductReport.h"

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

QuickReportResult build(const QuickReportRequest& request, bool prodByInd) {
    QuickReportResult result;
    db::Connection& report = ReportDatabase();
    const QString name = QStringLiteral("VL0200SL1");
    db::Connection data;
    if (!OpenReportSource(QStringLiteral("Sector00\\"), name, data, request)) {
        result.outcome = QuickReportResult::NotOpened;
        return result;
    }
    // toUpper makes the match case-insensitive, e.g. "ManMinRpt" counts as manufacturing.
    const bool manufacturing = request.CRRptName.toUpper() == QLatin1String("MANMINRPT");
    const db::Query query = ProductReportQuery(data.checkedTable(name), manufacturing, prodByInd,
                                               request.tableIndex, request.nodeCode);
    db::Recordset source;
    source.openForwardOnly(query.sql, query.parameters, data);

    const LookupCaches& caches = lookups();
    TitleLookup naicsTitle(caches.gNaicsTitles);
    TitleLookup productTitle(caches.gProdTitles);
    AreaLookup area;
    ReportFill fill;
    fill.table = request.CRRptName;
    fill.columns = QStringList{"GEOGRAPHY", "code", "Desc"};
    // Three value pairs (company, quantity, value) for manufacturing, two (establishments,
    // receipts) otherwise, as ProductReportQuery selects them.
    fill.valueCount = manufacturing ? 3 : 2;
    fill.useClasses = true;
    fill.header = request.tableText;
    QByteArray buffer;
    fill.row = [&](const db::RowWalk& src, ReportRow& row) {
        row.text(area(CellText(src, 0, buffer)).title3);
        // The query starts GEO_ID, NAICS2002, PSCODE: by-industry reports show the product code
        // (2) with a product title, the others the industry code (1) with a NAICS title.
        const int code = prodByInd ? 2 : 1;
        row.cell(src, code);
        row.textOrNull(prodByInd ? productTitle(src, code) : naicsTitle(src, code));
    };
    const std::optional<qint64> rows = FillReportTable(report, source, fill, request.progress);
    SetFillOutcomeDisablingView(result, rows, QStringLiteral("This will be some useful message."));
    if (result.outcome == QuickReportResult::Built) {
        result.viewerTitle = request.nodeText;
    }
    return result;
}

}  // namespace

QuickReportResult BuildProductReport(const QuickReportRequest& request, bool prodByInd) {
    return RunBuild([&] { return build(request, prodByInd); });
}
