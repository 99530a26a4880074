#pragma once

#include <QString>
#include <vector>

#include "platform/output/OutputTable.h"

namespace convert {

// The formats the conversion layer writes, by the codes its callers pass.
namespace format {
constexpr int Lotus = 0;     // Lotus 1-2-3 release 2 worksheet (.wk1)
constexpr int DBase = 6;     // dBase III table (.dbf)
constexpr int Excel = 7;     // Excel 97 workbook, BIFF8 in a compound file (.xls)
constexpr int Quattro = 11;  // Quattro Pro for Windows notebook (.wb1)
constexpr int Text = 18;     // comma-separated text
}  // namespace format

// The kinds of value a variable holds.
namespace vartype {
constexpr int Number = 1;
constexpr int Text = 2;
constexpr int Date = 4;
}  // namespace vartype

// One variable of the user dictionary: a column of the output with the kind of its values,
// its width in characters and its decimals.
struct Variable {
    QString name;
    int type = vartype::Text;
    int width = 0;
    int decimals = 0;
};

// The variable for a source field: the kind follows the field's data (whole and fractional
// numbers, currency with two decimals, yes/no as the number it stores, dates; everything else
// is text), the width is the field's defined size.
Variable variableOf(const output::OutputColumn& column);

}  // namespace convert
