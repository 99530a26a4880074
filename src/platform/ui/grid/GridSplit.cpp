#include "platform/ui/grid/GridSplit.h"

#include <QHeaderView>
#include <QTableView>

#include "platform/ui/grid/DataGrid.h"
#include "platform/ui/grid/Twips.h"

namespace ui {

void GridSplit::setSize(int size) {
    m_size = size;
    m_grid.layoutSplits();
}

void GridSplit::setSizeMode(SplitSizeMode mode) {
    m_sizeMode = mode;
    m_grid.layoutSplits();
}

void GridSplit::setRecordSelectors(bool on) {
    m_recordSelectors = on;
    m_grid.layoutSplits();
}

bool GridSplit::isColumnVisible(int column) const {
    const GridColumn& col = m_grid.column(column);
    return m_main ? col.isVisible() : m_shown.contains(&col);
}

void GridSplit::setColumnVisible(int column, bool visible) {
    GridColumn& col = m_grid.column(column);
    if (m_main) {
        col.setVisible(visible);
        return;
    }
    if (visible) {
        m_shown.insert(&col);
    } else {
        m_shown.remove(&col);
    }
    applyColumn(column);
    m_grid.layoutSplits();
}

bool GridSplit::columnAllowSizing(int column) const {
    const GridColumn& col = m_grid.column(column);
    return m_main ? col.allowSizing() : m_sizable.contains(&col);
}

void GridSplit::setColumnAllowSizing(int column, bool allow) {
    GridColumn& col = m_grid.column(column);
    if (m_main) {
        col.setAllowSizing(allow);
        return;
    }
    if (allow) {
        m_sizable.insert(&col);
    } else {
        m_sizable.remove(&col);
    }
    applyColumn(column);
}

void GridSplit::applyColumn(int column) const {
    const GridColumn& col = m_grid.column(column);
    const bool visible = m_main ? col.isVisible() : m_shown.contains(&col);
    const bool sizable = m_main ? col.allowSizing() : m_sizable.contains(&col);
    m_view->setColumnHidden(column, !visible);
    if (visible) {
        m_view->setColumnWidth(column, twipsToPixels(col.width(), m_grid.dpi()));
    }
    m_view->horizontalHeader()->setSectionResizeMode(
        column, sizable ? QHeaderView::Interactive : QHeaderView::Fixed);
}

void GridSplit::forget(const GridColumn* column) {
    m_shown.remove(column);
    m_sizable.remove(column);
}

}  // namespace ui
