#include "platform/ui/grid/GridSplit.h"

#include <QHeaderView>
#include <utility>

#include "platform/ui/Twips.h"
#include "platform/ui/grid/GridHeader.h"
#include "platform/ui/grid/GridModel.h"
#include "platform/ui/grid/GridPanes.h"
#include "platform/ui/grid/GridView.h"

namespace ui {

void GridSplit::setSize(int size) {
    m_size = size;
    m_panes.layOut();
}

void GridSplit::setSizeMode(SplitSizeMode mode) {
    m_sizeMode = mode;
    m_panes.layOut();
}

void GridSplit::setRecordSelectors(bool on) {
    m_recordSelectors = on;
    m_panes.layOut();
}

bool GridSplit::isColumnVisible(int column) const {
    const GridColumn& col = m_panes.m_model.gridColumn(column);
    return m_main ? col.isVisible() : m_shown.contains(&col);
}

void GridSplit::setColumnVisible(int column, bool visible) {
    choose(m_shown, column, visible, &GridColumn::setVisible);
    m_panes.layOut();
}

bool GridSplit::columnAllowSizing(int column) const {
    const GridColumn& col = m_panes.m_model.gridColumn(column);
    return m_main ? col.allowSizing() : m_sizable.contains(&col);
}

void GridSplit::setColumnAllowSizing(int column, bool allow) {
    choose(m_sizable, column, allow, &GridColumn::setAllowSizing);
}

// The grid's own pane sets the column itself; another keeps the choice in its own set.
void GridSplit::choose(QSet<const GridColumn*>& chosen, int column, bool on,
                       void (GridColumn::*own)(bool)) {
    GridColumn& col = m_panes.m_model.gridColumn(column);
    if (m_main) {
        (col.*own)(on);
        return;
    }
    if (on) {
        chosen.insert(&col);
    } else {
        chosen.remove(&col);
    }
    applyColumn(column);
}

void GridSplit::applyColumn(int column) const {
    const GridColumn& col = m_panes.m_model.gridColumn(column);
    const bool visible = m_main ? col.isVisible() : m_shown.contains(&col);
    const bool sizable = m_main ? col.allowSizing() : m_sizable.contains(&col);
    // Showing a column gives back its old section size: the pane's doing, not a drag by the
    // user, so the twips stay and the column still fits its figures.
    const bool applying = std::exchange(m_panes.m_applyingLayout, true);
    m_view->setColumnHidden(column, !visible);
    if (visible) {
        // The width set, or the heading's widest word when that is wider.
        const auto* header = static_cast<const GridHeader*>(m_view->horizontalHeader());
        m_view->setColumnWidth(
            column, qMax(twipsToPixels(col.width(), m_panes.dpi()), header->captionWidth(column)));
    }
    m_panes.m_applyingLayout = applying;
    m_view->horizontalHeader()->setSectionResizeMode(
        column, sizable ? QHeaderView::Interactive : QHeaderView::Fixed);
}

void GridSplit::forget(const GridColumn* column) {
    m_shown.remove(column);
    m_sizable.remove(column);
}

}  // namespace ui
