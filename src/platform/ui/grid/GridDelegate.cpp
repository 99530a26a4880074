/*
 * Adjusts each cell's style option after the base delegate fills it from the model. The column's
 * wrap setting switches word wrap per cell, and a merged column blanks a cell whose text equals
 * the one above it.
 */
#include "platform/ui/grid/GridDelegate.h"

#include "platform/ui/grid/GridModel.h"

namespace ui {

GridDelegate::GridDelegate(const GridModel& model, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model) {}

void GridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    const GridColumn& column = m_model.gridColumn(index.column());
    if (column.wrapText()) {
        option->features |= QStyleOptionViewItem::WrapText;
    } else {
        option->features &= ~QStyleOptionViewItem::WrapText;
    }
    // Row m_topRow is never blanked, so a run scrolled partly out of view still shows its text at
    // the top.
    if (column.merge() && index.row() > m_topRow &&
        m_model.cellText(index.row() - 1, index.column()) ==
            m_model.cellText(index.row(), index.column())) {
        option->text.clear();
    }
}

}  // namespace ui
