#pragma once

#include <QLocale>
#include <QString>
#include <QVariant>
#include <optional>

namespace ui {

// Number formats as the tables and the dictionary write them: digit placeholders "0" (always
// a digit) and "#" (a digit when significant), "," (group by thousands), "." (decimals), "%"
// (times 100), other characters verbatim; up to three sections separated by ";" (positive,
// negative, zero). Named formats: "General Number", "Standard", "Percent", "Fixed".
// Rounding takes halves away from zero on the decimal digits of the value, so 2.675 with two
// decimals gives 2.68 although the binary double lies just below it.
//
// A value that does not read as a number (or an empty/Null one) passes through as its text.
// Separators come from the locale given; the default is "," and ".".
QString formatNumber(const QVariant& value, const QString& format,
                     const QLocale& locale = QLocale::c());

// The number a text or variant reads as: surrounding blanks, a sign, group separators and an
// exponent allowed; empty text, "inf" and "nan" are no numbers.
std::optional<double> readNumber(const QVariant& value);

}  // namespace ui
