#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "platform/ui/PrintPreview.h"
#include "platform/ui/grid/GridPrinter.h"

class QTimer;

namespace ui {

class DataGrid;

// What a grid's window offers from the grid's print preview; a command left empty is shown
// disabled.
struct GridPreviewCommands {
    std::function<void(bool landscape)> turn;  // turns the grid's print settings
    std::function<bool()> pageSetup;           // true when the grid's print settings changed
    std::function<void()> print;               // runs once the preview has closed
};

// Print preview of a grid: the program's print preview over the pages the grid prints, each
// painted when it is shown, so a table of any length previews at once and in little memory.
// The rows that widen the figure columns are measured a step at a time while the dialog
// answers, and the pages are painted again at the final widths.
class GridPreview : public PrintPreview {
    Q_OBJECT
  public:
    GridPreview(DataGrid& grid, bool selectedOnly, GridPreviewCommands commands = {},
                QWidget* parent = nullptr);

    QString pageText() const;  // "Page n of N"
    bool isMeasured() const { return m_printer->isMeasured(); }
    // Whether the user chose Print: the window prints once the preview has closed.
    bool printChosen() const { return m_printChosen; }

  private:
    // A printer for the grid's print settings as they are now, measuring its rows anew.
    void startPrinter();
    void measureStep();

    DataGrid& m_grid;
    bool m_selectedOnly;
    std::optional<GridPrinter> m_printer;
    QTimer* m_measure;
    bool m_printChosen = false;
};

}  // namespace ui
