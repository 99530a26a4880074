/*
 * Reads a grid's rows and columns for printing and the HTML export, and runs page setup, preview,
 * printing and export over them. Column lists follow the horizontal headers' display order,
 * keeping only shown columns. Row walks ask the source to wait for each row, so rows still being
 * fetched are read as they arrive. Cell texts come from the model's freshCellText, which leaves
 * its cache of recent rows alone. Printing and export first decide whether the selection applies:
 * with nothing selected, every row is output.
 */
#include "platform/ui/grid/GridOutput.h"

#include <QHeaderView>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QRadioButton>
#include <algorithm>
#include <limits>

#include "platform/output/HtmlTableWriter.h"
#include "platform/output/OutputPipeline.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/grid/DataGrid.h"
#include "platform/ui/grid/GridPreview.h"
#include "platform/ui/grid/GridPrinter.h"
#include "platform/ui/grid/GridRowSelection.h"
#include "platform/ui/grid/GridRowSource.h"
#include "platform/ui/grid/GridRowWalk.h"
#include "platform/ui/grid/GridView.h"

namespace ui {

QList<int> GridOutput::visibleColumns() const {
    QList<int> columns;
    const QHeaderView* header = m_grid.view().horizontalHeader();
    // Walks display positions and maps each to its logical column, so output keeps the order the
    // user dragged columns into.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical >= 0 && logical < m_grid.columnCount() && m_grid.column(logical).isVisible()) {
            columns.append(logical);
        }
    }
    return columns;
}

QList<int> GridOutput::frozenColumns() const {
    QList<int> columns;
    for (int s = 0; s < m_grid.splitCount(); ++s) {
        const GridSplit& split = m_grid.split(s);
        // Only panes left of the grid's own count: the walk stops at it, so panes to its right add
        // nothing.
        if (&split.view() == &m_grid.view()) {
            break;
        }
        const QHeaderView* header = split.view().horizontalHeader();
        for (int visual = 0; visual < header->count(); ++visual) {
            const int logical = header->logicalIndex(visual);
            if (logical >= 0 && logical < m_grid.columnCount() && split.isColumnVisible(logical) &&
                !columns.contains(logical)) {
                columns.append(logical);
            }
        }
    }
    return columns;
}

bool GridOutput::forEachRow(bool selectedOnly, const std::function<bool(qint64 row)>& visit,
                            qint64 skip) const {
    GridRowSource* source = m_grid.dataSource();
    if (!source) {
        return true;
    }
    if (selectedOnly) {
        // A copy: rows that arrive meanwhile, or fail to, may change the selection.
        const GridRowSelection::Intervals selected = m_grid.selectedRows().intervals();
        for (const auto& [first, last] : selected) {
            // Whole intervals are passed over while skip covers them: with interval [10,14] (5
            // rows), skip 5 leaves 0 and moves on, while skip 3 starts at row 13.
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
    // A negative skip counts as 0; the walk ends at the first row the source reports it will never
    // have.
    for (qint64 row = std::max<qint64>(0, skip); source->waitForRow(row); ++row) {
        if (!visit(row)) {
            return false;
        }
    }
    return true;
}

qint64 GridOutput::rowCount(bool selectedOnly) const {
    GridRowSource* source = m_grid.dataSource();
    if (!source) {
        return 0;
    }
    if (!selectedOnly) {
        // Waiting for the largest possible row waits for the whole fetch, so the count is final.
        source->waitForRow(std::numeric_limits<qint64>::max());
        return source->rowCount();
    }
    const GridRowSelection::Intervals selected = m_grid.selectedRows().intervals();
    if (selected.empty()) {
        return 0;
    }
    // Waits only up to the end of the last interval, not for the whole fetch.
    source->waitForRow(selected.back().second);
    qint64 count = 0;  // of the rows that exist
    for (const auto& [first, last] : selected) {
        // Clips each interval at the source's last row: with 12 rows, [10,14] counts
        // min(14,11)-10+1 = 2, and [15,20] gives -3, counted as 0.
        count += qMax<qint64>(0, qMin(last, source->rowCount() - 1) - first + 1);
    }
    return count;
}

QString GridOutput::displayText(qint64 row, int column) const {
    return m_grid.model().freshCellText(row, column);
}

QString GridOutput::displayTextOf(int column, const QVariant& value, Bookmark bookmark) const {
    return m_grid.model().textOfValue(column, value, bookmark);
}

bool GridOutput::selectedRowsOnly(bool selectedOnly) const {
    return selectedOnly && m_grid.selectedRows().count() > 0;
}

bool GridOutput::pageSetup() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(m_print.pageLayout());
    QPageSetupDialog dialog(&printer, &m_grid);
    if (runModal(dialog) != QDialog::Accepted) {
        return false;
    }
    // The dialog follows its orientation buttons' clicks only; one chosen through the
    // accessibility bus is toggled without a click: the buttons say what was chosen.
    const auto* landscape = dialog.findChild<QRadioButton*>(QStringLiteral("landscape"));
    const auto* reverse = dialog.findChild<QRadioButton*>(QStringLiteral("reverseLandscape"));
    if (landscape && reverse) {
        // Either landscape button means landscape, anything else portrait; if either button is not
        // found, the orientation stays as the dialog set it.
        printer.setPageOrientation(landscape->isChecked() || reverse->isChecked()
                                       ? QPageLayout::Landscape
                                       : QPageLayout::Portrait);
    }
    m_print.setPageLayout(printer.pageLayout());
    return true;
}

void GridOutput::printPreview(bool selectedOnly) {
    printPreview(selectedOnly, {});
}

void GridOutput::printPreview(bool selectedOnly, const GridPreviewCommands& commands) {
    GridPreview preview(m_grid, selectedRowsOnly(selectedOnly), commands, &m_grid);
    runModal(preview);
    // The print command runs only after the preview has closed, and only when one was supplied.
    if (preview.printChosen() && commands.print) {
        commands.print();
    }
}

int GridOutput::print(QPrinter& printer, bool selectedOnly) {
    return GridPrinter(m_grid, selectedRowsOnly(selectedOnly)).print(printer);
}

bool GridOutput::exportHtml(const QString& path, bool selectedOnly, QString* error) {
    GridRowWalk walk(m_grid, selectedRowsOnly(selectedOnly));
    output::HtmlTableWriter writer;
    const output::OutputResult result = output::writeRows(path, walk, writer);
    // The message is filled only when the caller passed somewhere to put it; the result still
    // comes from written().
    if (result.error && error) {
        *error = result.error->description();
    }
    return result.written();
}

}  // namespace ui
