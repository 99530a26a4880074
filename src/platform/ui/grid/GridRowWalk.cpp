/*
 * Describes a grid as an output table and feeds each row's displayed texts to a visitor. On the
 * window thread walk reads texts directly; off it, it fetches them through onWindowThread in
 * batches of BatchRows rows. walkTexts runs the grid's own text walk when the textWalk event
 * supplies one (never for selected rows only), else the base class's walk. Each text walk serves
 * one walk only, and the constructor takes the first one before counting rows.
 */
#include "platform/ui/grid/GridRowWalk.h"

#include <vector>

#include "platform/base/OffThread.h"
#include "platform/ui/grid/DataGrid.h"
#include "platform/ui/grid/GridRowSource.h"

namespace ui {

namespace {

// Rows whose texts a walk off the grid's thread asks for at once: one hand-off per batch.
constexpr qint64 BatchRows = 256;

}  // namespace

GridRowWalk::GridRowWalk(const DataGrid& grid, bool selectedOnly)
    : m_grid(grid), m_selectedOnly(selectedOnly), m_columns(grid.output().visibleColumns()) {
    m_table.title = grid.caption();
    for (int index : m_columns) {
        const GridColumn& column = grid.column(index);
        output::OutputColumn out;
        out.name = column.caption();
        // Any other alignment keeps OutputColumn's default.
        if (column.alignment() == GridAlignment::Right) {
            out.alignment = Qt::AlignRight;
        } else if (column.alignment() == GridAlignment::Center) {
            out.alignment = Qt::AlignHCenter;
        }
        m_table.columns.push_back(out);
    }
    // First: the text walk waits for the rows still to come, and then they are counted.
    takeTextWalk();
    // Selected rows are counted outright; all rows count -1 while the source is still fetching,
    // and 0 when the grid has no source.
    if (m_selectedOnly) {
        m_rowCount = grid.selectedRows().count();
    } else if (const GridRowSource* source = grid.dataSource()) {
        m_rowCount = source->isFetching() ? -1 : source->rowCount();
    }
}

GridRowWalk::~GridRowWalk() = default;

void GridRowWalk::takeTextWalk() {
    const GridEvents& events = m_grid.model().events();
    // Null for selected rows only or when the grid has no textWalk handler.
    m_texts = !m_selectedOnly && events.textWalk ? events.textWalk(m_columns) : nullptr;
    m_textsTaken = true;
}

bool GridRowWalk::runsOffThread() const {
    // Without a text walk the base walk runs off the thread; otherwise the text walk decides.
    return !m_texts || m_texts->runsOffThread();
}

bool GridRowWalk::walk(const Visitor& visit) {
    const size_t columns = size_t(m_columns.size());
    output::OutputRow row(columns);
    if (onWindowThreadNow()) {
        // The visitor's false stops forEachRow, and that result is returned.
        return m_grid.output().forEachRow(m_selectedOnly, [&](qint64 position) {
            for (size_t c = 0; c < columns; ++c) {
                row[c] = m_grid.output().displayText(position, m_columns[qsizetype(c)]);
            }
            return visit(row);
        });
    }
    // Off the grid's thread: the texts of a batch of rows at a time, read on the grid's.
    std::vector<QString> texts;
    // Each hand-off resumes forEachRow after the rows already read. Example: 600 rows of 3 columns
    // come in batches of 256, 256 and 88 rows; the last gives 264 texts, fewer than 768, so the
    // walk ends.
    for (qint64 skip = 0;; skip += BatchRows) {
        texts.clear();
        onWindowThread([&] {
            m_grid.output().forEachRow(
                m_selectedOnly,
                [&](qint64 position) {
                    for (size_t c = 0; c < columns; ++c) {
                        texts.push_back(
                            m_grid.output().displayText(position, m_columns[qsizetype(c)]));
                    }
                    // Stops the batch once it holds BatchRows rows of texts.
                    return texts.size() < size_t(BatchRows) * columns;
                },
                skip);
        });
        // The columns > 0 test keeps zero columns from looping without end; texts are moved into
        // the row.
        for (size_t at = 0; at + columns <= texts.size() && columns > 0; at += columns) {
            for (size_t c = 0; c < columns; ++c) {
                row[c] = std::move(texts[at + c]);
            }
            if (!visit(row)) {
                return false;
            }
        }
        // A short batch means the rows ran out; with zero columns the first batch ends the walk.
        if (texts.size() < size_t(BatchRows) * columns || columns == 0) {
            return true;
        }
    }
}

bool GridRowWalk::walkTexts(const TextVisitor& visit) {
    if (!m_textsTaken) {
        // A second walk takes a fresh text walk, on the grid's thread.
        onWindowThread([this] { takeTextWalk(); });
    }
    // Cleared so that the next walk takes its own text walk anew.
    m_textsTaken = false;
    if (m_texts) {
        // Moved out, so this text walk is destroyed when its run ends.
        const std::unique_ptr<GridTextWalk> texts = std::move(m_texts);
        return texts->run(visit);
    }
    return output::RowWalk::walkTexts(visit);
}

}  // namespace ui
