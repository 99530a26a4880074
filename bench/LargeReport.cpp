#include "LargeReport.h"

#include <QDir>
#include <QFile>

#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/JetSql.h"

qint64 reportRows() {
    // qEnvironmentVariableIntValue gives 0 when the variable is unset or not a number, so 0 and
    // negative values both fall back to 1,600,000.
    const qint64 rows = qEnvironmentVariableIntValue("TARVO02_BENCH_REPORT_ROWS");
    return rows > 0 ? rows : 1600000;
}

namespace {

QString reportFile() {
    const QString path =
        QDir::temp().filePath(QStringLiteral("tarvo-report-view-bench-%1.db").arg(reportRows()));
    // The file is built only when missing; its name carries the row count.
    if (!QFile::exists(path)) {
        db::createDatabase(path);
        db::Connection cn;
        cn.open(QStringLiteral("Data Source=") + db::quoteConnectionValue(path));
        cn.execute(QStringLiteral(
            "CREATE TABLE R (GEOGRAPHY TEXT, code TEXT, Desc TEXT, fldData1 TEXT, fldData2 TEXT)"));
        cn.execute(QStringLiteral(
                       "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < "
                       "%1) INSERT INTO R SELECT 'County number ' || (i / 400), 'C' || (311000 + "
                       "i % 400), 'Product line ' || (i % 400) || ' of manufactured goods and "
                       "their parts', printf('%,d', i % 9000), printf('%,d', i * 7 % 900000) "
                       "FROM n")
                       .arg(reportRows() - 1));
    }
    return path;
}

}  // namespace

report::ReportDesign LargeReportDesign() {
    using report::Align;
    report::ReportDesign d;
    d.key = QStringLiteral("BENCH");
    d.title = QStringLiteral("Products by area");
    // Calling reportFile() here builds the table the first time a design is made.
    d.tables = {{QStringLiteral("R"), reportFile()}};
    d.detailTable = QStringLiteral("R");
    d.groupField = QStringLiteral("GEOGRAPHY");
    d.groupLine = QStringLiteral("{GEOGRAPHY}");
    // Widths are 64, 250, 64 and 84; only the description carries the extra true, and the two
    // figures align right.
    d.columns = {{QStringLiteral("code"), QStringLiteral("Product line code"), 64, Align::Left},
                 {QStringLiteral("Desc"), QStringLiteral("Product line"), 250, Align::Left, true},
                 {QStringLiteral("fldData1"), QStringLiteral("Establishments"), 64, Align::Right},
                 {QStringLiteral("fldData2"), QStringLiteral("Sales ($1,000)"), 84, Align::Right}};
    return d;
}
