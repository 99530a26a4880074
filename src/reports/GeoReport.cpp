#include "reports/GeoReport.h"

#include "core/LookupCaches.h"
#include "core/Tarvo2002.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/RowWalk.h"
#include "reports/ReportLookups.h"
#include "reports/ReportRow.h"
#include "reports/ReportTable.h"

namespace {

// The industry detail of a table: codes up to `length` characters, and the hyphenated sector
// ranges (31-33) at every level.
QString levelCondition() {
    return QStringLiteral("(length(\"NAICS2002\") <= ? OR substr(\"NAICS2002\", 3, 1) = '-')");
}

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
    const QString table = data.checkedTable(name);
    QString sql;
    QVariantList parameters{request.nodeCode};
    if (kestrum) {
        sql = QStringLiteral(
                  "SELECT \"NAICS2002\", \"OPTAX\", \"RACE_GROUP\", \"FIRMS\" AS fldData1, "
                  "\"RCPTOT\" AS fldData2, \"FIRMSE\" AS fldData3, \"RCPTOTE\" AS fldData4, "
                  "\"EMP\" AS fldData5, \"FIRMS_F\" AS flgData1, \"RCPTOT_F\" AS flgData2, "
                  "\"FIRMSE_F\" AS flgData3, \"RCPTOTE_F\" AS flgData4, \"EMP_F\" AS flgData5 "
                  "FROM %1 WHERE \"GEO_ID\" = ? AND ")
                  .arg(table);
        if (request.tableIndex <= 0) {
            sql += QStringLiteral("\"NAICS2002\" = '00'");
        } else {
            sql += levelCondition();
            parameters << request.tableIndex + 1;
        }
        sql += QStringLiteral(" ORDER BY \"NAICS2002\", \"RACE_GROUP\"");
    } else {
        sql = QStringLiteral(
                  "SELECT \"NAICS2002\", \"OPTAX\", \"ESTAB\" AS fldData1, \"EMP\" AS fldData2, "
                  "\"PAYANT\" AS fldData3, \"RCPTOT\" AS fldData4, \"ESTAB_F\" AS flgData1, "
                  "\"EMP_F\" AS flgData2, \"PAYANT_F\" AS flgData3, \"RCPTOT_F\" AS flgData4 "
                  "FROM %1 WHERE \"GEO_ID\" = ? AND \"OPTAX\" IN ('00', 'A') AND ")
                  .arg(table) +
              levelCondition() + QStringLiteral(" ORDER BY \"NAICS2002\"");
        // The fourth table goes from four-digit groups straight to six-digit industries.
        parameters << (request.tableIndex >= 3 ? 6 : std::max(request.tableIndex, 0) + 2);
    }
    db::Recordset source;
    source.openForwardOnly(sql, parameters, data);

    AreaLookup area;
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
