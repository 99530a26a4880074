#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

#include "platform/ui/grid/GridPrintSettings.h"
#include "platform/ui/grid/GridTypes.h"

class QPrinter;

namespace ui {

class DataGrid;
struct GridPreviewCommands;

// A grid's rows as printing and the exports read them, and the grid's printing and HTML
// export. The reading side gives the visible columns in display order and a walk over the
// rows (all, waiting for rows still arriving, or the selected ones) with each row's texts read
// fresh, so nothing but the visited row is held.
class GridOutput {
  public:
    explicit GridOutput(DataGrid& grid) : m_grid(grid) {}

    // Visible columns of the grid's own pane in display order.
    QList<int> visibleColumns() const;
    // Columns of the panes left of the grid's own (locked columns), in their panes' order:
    // printing puts them first on every page.
    QList<int> frozenColumns() const;
    // The visitor returns false to stop; the walk returns false when stopped. `skip` rows are
    // passed over unread: a page or a step of a long pass starts there.
    bool forEachRow(bool selectedOnly, const std::function<bool(qint64 row)>& visit,
                    qint64 skip = 0) const;
    // Rows that forEachRow visits: the selected rows (waiting for those still to come), or all
    // rows once the fetch has ended.
    qint64 rowCount(bool selectedOnly) const;
    QString displayText(qint64 row, int column) const;  // not remembered
    // The text a cell of the column shows for a value (the cell's value or unbound event's).
    QString displayTextOf(int column, const QVariant& value, Bookmark bookmark) const;

    // Printing of all rows, or of the selected ones when selectedOnly and rows are selected.
    GridPrintSettings& printSettings() { return m_print; }
    const GridPrintSettings& printSettings() const { return m_print; }
    bool pageSetup();  // modal; false when cancelled
    void printPreview(bool selectedOnly);
    // The same with the commands the grid's window offers from the preview.
    void printPreview(bool selectedOnly, const GridPreviewCommands& commands);
    int print(QPrinter& printer, bool selectedOnly);  // pages printed
    // HTML table of the visible columns for all rows or the selected ones, at a host path,
    // through the output pipeline; false on failure, with the pipeline's message in error.
    bool exportHtml(const QString& path, bool selectedOnly, QString* error = nullptr);

  private:
    // Whether an output asked for the selected rows gets them: none selected means all.
    bool selectedRowsOnly(bool selectedOnly) const;

    DataGrid& m_grid;
    GridPrintSettings m_print;
};

}  // namespace ui
