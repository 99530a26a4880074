/*
 * Builds the SQL text and bound values for the three quick reports. The table name is spliced in
 * with arg, while area ids, codes and level lengths go in as ? parameters, in the order their
 * placeholders appear. Value columns are aliased fldData1..N and their flags flgData1..N, the
 * names ValueCells looks up. So each select list decides how many value cells its report has.
 */
#include "reports/QuickReportSql.h"

#include <algorithm>

namespace {

// The industry detail of a table: codes up to `length` characters, and the hyphenated sector
// ranges (31-33) at every level.
QString levelCondition() {
    // E.g. with ? bound to 4, "31", "311" and "3111" pass, "31111" does not, and "31-33" passes
    // through its '-' third character.
    return QStringLiteral("(length(\"NAICS2002\") <= ? OR substr(\"NAICS2002\", 3, 1) = '-')");
}

}  // namespace

db::Query GeoReportQuery(const QString& table, bool kestrum, int tableIndex, const QString& geoId) {
    QString sql;
    // geoId is the first parameter, matching the GEO_ID placeholder that comes before any level
    // placeholder.
    QVariantList parameters{geoId};
    if (kestrum) {
        sql = QStringLiteral(
                  "SELECT \"NAICS2002\", \"OPTAX\", \"RACE_GROUP\", \"FIRMS\" AS fldData1, "
                  "\"RCPTOT\" AS fldData2, \"FIRMSE\" AS fldData3, \"RCPTOTE\" AS fldData4, "
                  "\"EMP\" AS fldData5, \"FIRMS_F\" AS flgData1, \"RCPTOT_F\" AS flgData2, "
                  "\"FIRMSE_F\" AS flgData3, \"RCPTOTE_F\" AS flgData4, \"EMP_F\" AS flgData5 "
                  "FROM %1 WHERE \"GEO_ID\" = ? AND ")
                  .arg(table);
        // Table 0, and any negative index, reads only the all-industries total '00'; table n
        // otherwise allows codes up to n+1 characters, e.g. table 3 allows 4.
        if (tableIndex <= 0) {
            sql += QStringLiteral("\"NAICS2002\" = '00'");
        } else {
            sql += levelCondition();
            parameters << tableIndex + 1;
        }
        sql += QStringLiteral(" ORDER BY \"NAICS2002\", \"RACE_GROUP\"");
    } else {
        // Only OPTAX '00' and 'A' rows are read; the length bound is 2, 3 and 4 for tables 0 to 2
        // (a negative index counts as 0) and 6 for table 3 and above.
        sql = QStringLiteral(
                  "SELECT \"NAICS2002\", \"OPTAX\", \"ESTAB\" AS fldData1, \"EMP\" AS fldData2, "
                  "\"PAYANT\" AS fldData3, \"RCPTOT\" AS fldData4, \"ESTAB_F\" AS flgData1, "
                  "\"EMP_F\" AS flgData2, \"PAYANT_F\" AS flgData3, \"RCPTOT_F\" AS flgData4 "
                  "FROM %1 WHERE \"GEO_ID\" = ? AND \"OPTAX\" IN ('00', 'A') AND ")
                  .arg(table) +
              levelCondition() + QStringLiteral(" ORDER BY \"NAICS2002\"");
        // The fourth table goes from four-digit groups straight to six-digit industries.
        parameters << (tableIndex >= 3 ? 6 : std::max(tableIndex, 0) + 2);
    }
    return {sql, parameters};
}

db::Query IndustryReportQuery(const QString& table, bool kestrum, const QString& code) {
    // Both take the nation and state rows (GEOTYPE '01' and '02') for the one code; the Kestrum
    // one also drops state codes 60 and up and orders by group within each area.
    const QString sql =
        kestrum ? QStringLiteral(
                      "SELECT \"GEO_ID\", \"RACE_GROUP\", \"FIRMS\" AS fldData1, "
                      "\"RCPTOT\" AS fldData2, \"FIRMSE\" AS fldData3, \"RCPTOTE\" AS fldData4, "
                      "\"EMP\" AS fldData5, \"FIRMS_F\" AS flgData1, \"RCPTOT_F\" AS flgData2, "
                      "\"FIRMSE_F\" AS flgData3, \"RCPTOTE_F\" AS flgData4, \"EMP_F\" AS flgData5 "
                      "FROM %1 WHERE \"GEOTYPE\" IN ('01', '02') AND \"NAICS2002\" = ? "
                      "AND \"ST\" < '60' ORDER BY \"GEO_ID\", \"RACE_GROUP\"")
                      .arg(table)
                : QStringLiteral(
                      "SELECT \"GEO_ID\", \"ESTAB\" AS fldData1, \"EMP\" AS fldData2, "
                      "\"PAYANT\" AS fldData3, \"RCPTOT\" AS fldData4, \"ESTAB_F\" AS flgData1, "
                      "\"EMP_F\" AS flgData2, \"PAYANT_F\" AS flgData3, \"RCPTOT_F\" AS flgData4 "
                      "FROM %1 WHERE \"GEOTYPE\" IN ('01', '02') AND \"NAICS2002\" = ? "
                      "ORDER BY \"GEO_ID\"")
                      .arg(table);
    return {sql, {code}};
}

db::Query ProductReportQuery(const QString& table, bool manufacturing, bool prodByInd,
                             int tableIndex, const QString& code) {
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
    // The table goes in before the code condition is appended, so arg sees only the one %1.
    sql = sql.arg(table);
    sql += prodByInd ? QStringLiteral("\"NAICS2002\" = ?") : QStringLiteral("\"PSCODE\" = ?");
    // Any index other than 0 and 1 adds no geography condition.
    if (tableIndex == 0) {
        sql += QStringLiteral(" AND \"GEOTYPE\" = '01'");
    } else if (tableIndex == 1) {
        // The nation and the states, without the island areas (state codes 60 and above).
        sql += QStringLiteral(" AND \"GEOTYPE\" IN ('01', '02') AND \"ST\" < '60'");
    }
    return {sql, {code}};
}
