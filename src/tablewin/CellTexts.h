#pragma once

#include <QString>
#include <QVariant>

// How a value cell reads: a value and the code of its flag field, data symbols and their
// meanings, and the arithmetic of computed columns. Shared by both grid windows.

// The cell text of a value with its flag: the value unchanged without a flag; "1,234q" for the
// range flags p, q, r and s; the symbol's meaning for a, b, c and e to m; any other flag in
// place of the value.
QString OverlayFlag(const QString& value, const QString& flag);

// The number format of a value with a range flag.
inline constexpr QLatin1String ValueWithFlagFormat{"#,##0"};

// Whether a flag (trimmed) is shown after the value, a range flag p, q, r or s; every other
// flag stands in place of the value.
bool FlagShowsValue(QStringView flag);

// The meaning of a data symbol (gSymbols, letter case counting); empty when it is not there.
QString ConvertFlag(const QString& flag);

// A computed cell: left op right times the multiplier (rounded to a whole number, halves to
// even), in general number form; "N" for a division by zero, "0" for an unknown operator.
// The multiplier comes back rounded. AppError 5 when an operand or the multiplier is not a
// number.
QString NewColumn(const QString& left, const QString& right, const QString& op,
                  QString& multiplier);

// A Single field's value as the decimal it holds: the engine keeps it as a double, and 0.15
// stored at single precision reads 0.150000005960464; this gives the double of the shortest
// decimal that is the same single (0.15).
double SingleValue(double stored);

// A field's value as its value cell reads before any number format: a Single or Double with
// the decimals it has, its whole part grouped ("1,234.5", "0.15"), or with its exponent when
// that would take more than 30 digits ("1e-300"); anything else as its text.
QString FieldValueText(const QVariant& value, int fieldType);
