#include "tablewin/CellTexts.h"

#include <cmath>

#include "core/SymbolArrays.h"
#include "platform/base/AppError.h"
#include "platform/ui/grid/NumberFormat.h"

namespace {

double numberOf(const QString& text) {
    const std::optional<double> n = ui::readNumber(text);
    if (!n) {
        throw AppError(err::InvalidArgument);
    }
    return *n;
}

}  // namespace

QString OverlayFlag(const QString& value, const QString& flag) {
    const QString f = flag.trimmed();
    if (f.isEmpty()) {
        return value;
    }
    if (f == QLatin1String("p") || f == QLatin1String("q") || f == QLatin1String("r") ||
        f == QLatin1String("s")) {
        return ui::formatNumber(value, QStringLiteral("#,##0")) + f;
    }
    if ((f >= QLatin1String("a") && f <= QLatin1String("c")) ||
        (f >= QLatin1String("e") && f <= QLatin1String("m"))) {
        return ConvertFlag(f);
    }
    return f;
}

QString ConvertFlag(const QString& flag) {
    for (int i = 0; i < kSymbolCount; ++i) {
        if (lookups().gSymbols[static_cast<size_t>(i)] == flag) {
            return lookups().gSymbolTexts[static_cast<size_t>(i)];
        }
    }
    return QString();
}

QString NewColumn(const QString& left, const QString& right, const QString& op,
                  QString& multiplier) {
    // Operands in double precision: single precision would lose digits of large totals.
    const double a = numberOf(left);
    const double b = numberOf(right);
    const double m = std::nearbyint(numberOf(multiplier));  // halves to even
    multiplier = QString::number(m, 'f', 0);
    double result = 0;
    if (op == QLatin1String("+")) {
        result = a + b;
    } else if (op == QLatin1String("-")) {
        result = a - b;
    } else if (op == QLatin1String("*")) {
        result = a * b;
    } else if (op == QLatin1String("/")) {
        if (b == 0) {
            return QStringLiteral("N");
        }
        result = a / b;
    } else {
        return QStringLiteral("0");
    }
    return QString::number(result * m, 'g', 15);
}
