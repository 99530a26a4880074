#include "platform/convert/Export.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QLocale>
#include <cmath>

#include "platform/convert/Environment.h"
#include "platform/output/RowWalk.h"
#include "platform/output/TextLoss.h"

namespace convert {

namespace {

constexpr qint64 ProgressCheckRows = 256;
constexpr qint64 ProgressIntervalMs = 100;

// A value as text the way the platform converts it; Null gives a null text.
QString textOf(const QVariant& value) {
    if (!value.isValid() || value.isNull()) {
        return {};
    }
    if (value.typeId() == QMetaType::QDateTime) {
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    if (value.typeId() == QMetaType::Double) {
        // Plain digits as a person writes them ("2500000000", "0.1"); an exponent only for
        // the very large and very small, as the usual conversion to text does.
        const double number = value.toDouble();
        const double size = std::fabs(number);
        if (number == 0 || (size >= 1e-5 && size < 1e15)) {
            return QString::number(number, 'f', QLocale::FloatingPointShortest);
        }
    }
    return value.toString();
}

}  // namespace

ExportResult exportRows(output::RowWalk& walk, const QString& hostPath, int formatCode,
                        const ExportOptions& options) {
    ExportResult result;
    Environment env;
    const auto failed = [&](const char* step, int status) {
        result.ok = false;
        result.failure = QLatin1String(step) + env.copyErrorMsg() + QStringLiteral(" (") +
                         QString::number(status) + QLatin1Char(')');
        return result;
    };

    const output::OutputTable table = walk.table();
    const int count = int(table.columns.size());
    int status = env.initUserDict(count);
    if (status < 0) {
        return failed("InitUserDict error. ", status);
    }
    for (int i = 0; i < count; ++i) {
        const Variable var = variableOf(table.columns[size_t(i)]);
        status = env.addUserVar(i, var.name, var.type, var.width, var.decimals);
        if (status < 0) {
            return failed("AddUserVar error. ", status);
        }
    }
    const qint64 total = walk.rowCount();
    status = env.openOutFile(formatCode, hostPath, options.displayPath, total);
    if (status < 0) {
        return failed("OpenOutFile error. ", status);
    }
    QElapsedTimer clock;
    clock.start();
    walk.walk([&](const output::OutputRow& row) {
        for (int j = 0; j < count; ++j) {
            env.setVarAnyFromStr(j, size_t(j) < row.size() ? textOf(row[size_t(j)]) : QString());
        }
        status = env.writeRecord();
        if (status < 0) {
            return false;
        }
        ++result.rows;
        if (options.progress && result.rows % ProgressCheckRows == 0 &&
            clock.elapsed() >= ProgressIntervalMs) {
            options.progress(result.rows, total);
            clock.restart();
        }
        return true;
    });
    if (status < 0) {
        return failed("WriteRecord error. ", status);
    }
    status = env.closeFiles();
    if (status < 0) {
        return failed("CloseFiles error. ", status);
    }
    status = env.closeEnvironment();
    if (status < 0) {
        return failed("CloseEnvironment error. ", status);
    }
    if (options.progress) {
        options.progress(result.rows, result.rows);
    }
    result.notice = output::lossNotice(env.cutCells(), env.replacedChars(), QStringLiteral("?"));
    return result;
}

}  // namespace convert
