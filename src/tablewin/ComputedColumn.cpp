/*
 * Keeps a computed column's formula in its tag as the list left, op, right, multiplier, and reads
 * it back in that same order.
 */
#include "tablewin/ComputedColumn.h"

#include <QStringList>

#include "platform/ui/grid/GridColumn.h"

QString ComputedFormula::text() const {
    return QStringList{left, op, right, multiplier}.join(QLatin1Char(','));
}

void setComputedFormula(ui::GridColumn& column, const ComputedFormula& formula) {
    column.setTag(QStringList{formula.left, formula.op, formula.right, formula.multiplier});
}

std::optional<ComputedFormula> computedFormula(const ui::GridColumn& column) {
    // A tag of any other type, such as a plain field name, or a list not of four texts, means the
    // column is not computed.
    if (column.tag().typeId() != QMetaType::QStringList) {
        return std::nullopt;
    }
    const QStringList parts = column.tag().toStringList();
    if (parts.size() != 4) {
        return std::nullopt;
    }
    return ComputedFormula{parts[0], parts[1], parts[2], parts[3]};
}
