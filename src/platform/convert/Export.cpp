#include "platform/convert/Export.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QLocale>
#include <cmath>
#include <limits>

#include "platform/convert/Environment.h"
#include "platform/output/RowWalk.h"
#include "platform/output/TextLoss.h"

namespace convert {

namespace {

constexpr qint64 ProgressCheckRows = 256;
constexpr qint64 ProgressIntervalMs = 25;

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
    // One pass over the rows: each row's values set, then `record` (measure or write), at
    // most `limit` rows. The rows done, or -1 once `record` failed (status says why).
    const auto pass = [&](int (Environment::*record)(), qint64 limit) {
        qint64 done = 0;
        const auto recorded = [&] {
            status = (env.*record)();
            if (status < 0) {
                return false;
            }
            ++done;
            if (options.progress && done % ProgressCheckRows == 0 &&
                clock.elapsed() >= ProgressIntervalMs) {
                options.progress(done, total);
                clock.restart();
            }
            return done < limit;
        };
        walk.walkAsText(textOf, [&](output::TextRow row) {
            for (int j = 0; j < count; ++j) {
                env.setVarFromUtf8(j, size_t(j) < row.size() ? row[size_t(j)] : QByteArrayView());
            }
            return recorded();
        });
        return status < 0 ? qint64(-1) : done;
    };
    qint64 limit = std::numeric_limits<qint64>::max();
    if (env.measuresRecords()) {
        limit = pass(&Environment::measureRecord, limit);
        if (limit < 0) {
            return failed("WriteRecord error. ", status);
        }
        status = env.endMeasure();
        if (status < 0) {
            return failed("OpenOutFile error. ", status);
        }
    }
    if (limit > 0) {
        result.rows = pass(&Environment::writeRecord, limit);
    }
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
