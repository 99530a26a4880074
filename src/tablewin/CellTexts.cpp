#include "tablewin/CellTexts.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/SymbolArrays.h"
#include "platform/base/AppError.h"
#include "platform/db/FieldType.h"
#include "platform/ui/grid/NumberFormat.h"

namespace {

// The most digits a number's value cell writes out in full.
constexpr int MaxFullDigits = 30;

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
    if (FlagShowsValue(f)) {
        return ui::formatNumber(value, QString(ValueWithFlagFormat)) + f;
    }
    if ((f >= QLatin1String("a") && f <= QLatin1String("c")) ||
        (f >= QLatin1String("e") && f <= QLatin1String("m"))) {
        return ConvertFlag(f);
    }
    return f;
}

bool FlagShowsValue(QStringView flag) {
    return flag == u"p" || flag == u"q" || flag == u"r" || flag == u"s";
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

double SingleValue(double stored) {
    const float single = float(stored);
    char digits[64];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, single);
    double value = stored;
    if (error == std::errc() && std::isfinite(single)) {
        std::from_chars(digits, end, value);
    }
    return value;
}

QString FieldValueText(const QVariant& value, int fieldType) {
    if (value.isNull()) {
        return {};
    }
    if ((fieldType != db::type::Single && fieldType != db::type::Double) ||
        value.typeId() != QMetaType::Double || !std::isfinite(value.toDouble())) {
        return value.toString();
    }
    const double number =
        fieldType == db::type::Single ? SingleValue(value.toDouble()) : value.toDouble();
    char digits[400];  // the longest double written out in full has 309 digits before the point
    const auto [end, error] =
        std::to_chars(digits, digits + sizeof digits, number, std::chars_format::fixed);
    if (error != std::errc()) {
        return value.toString();
    }
    // Written out in full, 1E-300 takes 301 digits: a number whose full text would take more
    // than a grid column ever shows is written as the general number form writes one too large
    // or small for it, with its exponent (and all its significant digits).
    if (std::count_if(digits, end, [](char c) { return c >= '0' && c <= '9'; }) > MaxFullDigits) {
        const auto [shortEnd, shortError] =
            std::to_chars(digits, digits + sizeof digits, number, std::chars_format::scientific);
        if (shortError == std::errc()) {
            return QString::fromLatin1(digits, shortEnd - digits);
        }
    }
    const QString plain = QString::fromLatin1(digits, end - digits);
    const qsizetype sign = plain.startsWith(QLatin1Char('-')) ? 1 : 0;
    qsizetype point = plain.indexOf(QLatin1Char('.'));
    if (point < 0) {
        point = plain.size();
    }
    QString text = plain.left(sign);
    for (qsizetype i = sign; i < point; ++i) {
        if (i > sign && (point - i) % 3 == 0) {
            text += QLatin1Char(',');
        }
        text += plain.at(i);
    }
    return text + plain.mid(point);
}
