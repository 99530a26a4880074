#include "platform/ui/grid/GridRowWalk.h"

#include "platform/ui/grid/DataGrid.h"
#include "platform/ui/grid/GridRowSource.h"

namespace ui {

output::OutputTable GridRowWalk::table() const {
    output::OutputTable table{m_grid.caption(), {}};
    for (int index : m_grid.output().visibleColumns()) {
        const GridColumn& column = m_grid.column(index);
        output::OutputColumn out;
        out.name = column.caption();
        if (column.alignment() == GridAlignment::Right) {
            out.alignment = Qt::AlignRight;
        } else if (column.alignment() == GridAlignment::Center) {
            out.alignment = Qt::AlignHCenter;
        }
        table.columns.push_back(out);
    }
    return table;
}

qint64 GridRowWalk::rowCount() const {
    if (m_selectedOnly) {
        return m_grid.selectedRows().count();
    }
    const GridRowSource* source = m_grid.dataSource();
    if (!source) {
        return 0;
    }
    return source->isFetching() ? -1 : source->rowCount();
}

bool GridRowWalk::walk(const Visitor& visit) {
    const QList<int> columns = m_grid.output().visibleColumns();
    output::OutputRow row(static_cast<size_t>(columns.size()));
    return m_grid.output().forEachRow(m_selectedOnly, [&](qint64 position) {
        for (qsizetype c = 0; c < columns.size(); ++c) {
            row[static_cast<size_t>(c)] = m_grid.output().displayText(position, columns[c]);
        }
        return visit(row);
    });
}

bool GridRowWalk::walkTexts(const TextVisitor& visit) {
    const GridEvents& events = m_grid.model().events();
    if (!m_selectedOnly && events.walkTexts) {
        if (const std::optional<bool> walked =
                events.walkTexts(m_grid.output().visibleColumns(), visit)) {
            return *walked;
        }
    }
    return output::RowWalk::walkTexts(visit);
}

}  // namespace ui
