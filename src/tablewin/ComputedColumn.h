#pragma once

#include <QString>
#include <optional>

namespace ui {
class GridColumn;
}

// The formula of a computed column: left field, operator ("+", "-", "*", "/"), right field and
// a whole-number multiplier. It is kept in the column's tag as a list of these four texts, so a
// column is computed by what our code stored there and never by its caption.
struct ComputedFormula {
    QString left;
    QString op;
    QString right;
    QString multiplier;

    // The four parts joined by "," (as the tag reads in saved layouts).
    QString text() const;
};

void setComputedFormula(ui::GridColumn& column, const ComputedFormula& formula);
// The column's formula; none for any column that is not computed.
std::optional<ComputedFormula> computedFormula(const ui::GridColumn& column);
