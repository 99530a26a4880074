#include "reports/ProductReport.h"

#include "core/LookupCaches.h"
#include "core/Tarvo2002.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/RowWalk.h"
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
    const QString table = data.checkedTable(name);
    const bool manufacturing = request.CRRptName.toUpper() == QLatin1String("MANMINRPT");
    QString sql =
        manufacturing
            ? QStringLiteral(
                  "SELECT \"GEO_ID\", \"NAICS2002\", \"PSCODE\", \"COMPANY\" AS fldData1, "
                  "\"COMPANY_F\" AS flgData1, \"PRODQSHP\" AS fldData2, \"PRODQSHP_F\" AS "
                  "flgData2, \"PRODVAL\" AS fldData3, \"PRODVAL_F\" AS flgData3 FROM %1 WHERE ")
            : QStringLiteral(
                  "SELECT \"GEO_ID\", \"NAICS2002\", \"PSCODE\", \"ESTAB\" AS fldData1, "
                  "\"ESTAB_F\" AS flgData1, \"RCPTOT\" AS fldData2, \"RCPTOT_F\" AS flgData2 "
                  "FROM %1 WHERE ");
    sql = sql.arg(table);
    sql += prodByInd ? QStringLiteral("\"NAICS2002\" = ?") : QStringLiteral("\"PSCODE\" = ?");
    if (request.tableIndex == 0) {
        sql += QStringLiteral(" AND \"GEOTYPE\" = '01'");
    } else if (request.tableIndex == 1) {
        // The nation and the states, without the island areas (state codes 60 and above).
        sql += QStringLiteral(" AND \"GEOTYPE\" IN ('01', '02') AND \"ST\" < '60'");
    }
    db::Recordset source;
    source.openForwardOnly(sql, {request.nodeCode}, data);

    const LookupCaches& caches = lookups();
    TitleLookup naicsTitle(caches.gNaicsTitles);
    TitleLookup productTitle(caches.gProdTitles);
    AreaLookup area;
    ReportFill fill;
    fill.table = request.CRRptName;
    fill.columns = QStringList{"GEOGRAPHY", "code", "Desc"};
    fill.valueCount = manufacturing ? 3 : 2;
    fill.useClasses = true;
    fill.header = request.tableText;
    QByteArray buffer;
    fill.row = [&](const db::RowWalk& src, ReportRow& row) {
        row.text(area(CellText(src, 0, buffer)).title3);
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
