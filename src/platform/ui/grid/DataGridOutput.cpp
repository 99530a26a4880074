// Output of the grid's rows: the walk for exports, printing and the HTML table.
#include "platform/ui/grid/DataGrid.h"

#include <QHeaderView>
#include <QPageSetupDialog>
#include <QPrinter>
#include <algorithm>
#include <limits>

#include "platform/output/HtmlTableWriter.h"
#include "platform/output/OutputPipeline.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/grid/GridPreview.h"
#include "platform/ui/grid/GridPrinter.h"
#include "platform/ui/grid/GridRowSource.h"
#include "platform/ui/grid/GridRowWalk.h"
#include "platform/ui/grid/GridView.h"

namespace ui {

// Gives logical column numbers in on-screen visual order. Header indexes outside the model's
// columns are left out, and so is any column the model marks not visible.
QList<int> DataGrid::visibleColumns() const {
    QList<int> columns;
    const QHeaderView* header = m_view->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical >= 0 && logical < columnCount() && m_model->gridColumn(logical).isVisible()) {
            columns.append(logical);
        }
    }
    return columns;
}

// Lists the columns of the panes that come before the main pane, in pane order and then visual
// order. The walk stops at the main pane, and a column shown in two frozen panes is listed only
// once.
QList<int> DataGrid::frozenColumns() const {
    QList<int> columns;
    for (const auto& split : m_splits) {
        if (split->m_main) {
            break;
        }
        const QHeaderView* header = split->view().horizontalHeader();
        for (int visual = 0; visual < header->count(); ++visual) {
            const int logical = header->logicalIndex(visual);
            if (logical >= 0 && logical < columnCount() && split->isColumnVisible(logical) &&
                !columns.contains(logical)) {
                columns.append(logical);
            }
        }
    }
    return columns;
}

// Calls visit on each row to output, after passing over skip rows. It returns false only when
// visit asks to stop, and true when there is no source or the rows run out. With intervals [2,4]
// and [10,20] and a skip of 4, the first interval's three rows are passed over, leaving a skip of
// 1, so the walk starts at row 11.
bool DataGrid::forEachRow(bool selectedOnly, const std::function<bool(qint64 row)>& visit,
                          qint64 skip) const {
    GridRowSource* source = m_model->source();
    if (!source) {
        return true;
    }
    if (selectedOnly) {
        // A copy: rows that arrive meanwhile, or fail to, may change the selection.
        const RowIntervals selected = selectedIntervals();
        for (const auto& [first, last] : selected) {
            if (skip > last - first) {
                skip -= last - first + 1;
                continue;
            }
            const qint64 from = first + skip;
            skip = 0;
            for (qint64 row = from; row <= last; ++row) {
                // A row selected while it was still to come is read once it is there.
                if (!source->waitForRow(row)) {
                    return true;
                }
                if (!visit(row)) {
                    return false;
                }
            }
        }
        return true;
    }
    // Walks every row from max(0, skip) onwards, for as long as the source can supply the next
    // one.
    for (qint64 row = std::max<qint64>(0, skip); source->waitForRow(row); ++row) {
        if (!visit(row)) {
            return false;
        }
    }
    return true;
}

qint64 DataGrid::outputRowCount(bool selectedOnly) const {
    GridRowSource* source = m_model->source();
    if (!source) {
        return 0;
    }
    if (!selectedOnly) {
        // Waiting on the largest possible row number means no real row limits the wait, so
        // rowCount is read only after that.
        source->waitForRow(std::numeric_limits<qint64>::max());
        return source->rowCount();
    }
    const RowIntervals selected = selectedIntervals();
    if (selected.empty()) {
        return 0;
    }
    // Waiting on the last selected row means rowCount covers the whole selection before counting
    // starts.
    source->waitForRow(selected.back().second);
    qint64 count = 0;  // of the rows that exist
    for (const auto& [first, last] : selected) {
        // Only rows below rowCount are counted: a selection of [5,9] with 8 rows gives
        // min(9,7)-5+1 = 3, and a selection lying wholly past the end adds nothing.
        count += qMax<qint64>(0, qMin(last, source->rowCount() - 1) - first + 1);
    }
    return count;
}

// The cell's text is read fresh for output, while displayTextOf formats a given value as the named
// column would show it.
QString DataGrid::displayText(qint64 row, int column) const {
    return m_model->freshCellText(row, column);
}

QString DataGrid::displayTextOf(int column, const QVariant& value, Bookmark bookmark) const {
    return m_model->textOfValue(column, value, bookmark);
}

bool DataGrid::pageSetup() {
    // The dialog edits the stored layout on a temporary printer. The new layout is kept only when
    // the dialog is accepted, and the return value says whether it was.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(m_print.pageLayout());
    QPageSetupDialog dialog(&printer, this);
    if (runModal(dialog) != QDialog::Accepted) {
        return false;
    }
    m_print.setPageLayout(printer.pageLayout());
    return true;
}

void DataGrid::printPreview(bool selectedOnly) {
    GridPreview preview(*this, selectedOnly && selectedRowCount() > 0, this);
    runModal(preview);
}

int DataGrid::print(QPrinter& printer, bool selectedOnly) {
    return GridPrinter(*this, selectedOnly && selectedRowCount() > 0).print(printer);
}

bool DataGrid::exportHtml(const QString& path, bool selectedOnly, QString* error) {
    // Asking for selected rows falls back to all rows when none are selected, just as in print and
    // printPreview.
    GridRowWalk walk(*this, selectedOnly && selectedRowCount() > 0);
    output::HtmlTableWriter writer;
    const output::OutputResult result = output::writeRows(path, walk, writer);
    // The error text is filled in only when the caller passes a string and the write reported an
    // error. The return value comes from result.written() alone.
    if (result.error && error) {
        *error = result.error->description();
    }
    return result.written();
}

}  // namespace ui
