#pragma once

#include <QDialog>
#include <QImage>

#include "platform/ui/grid/GridPrinter.h"

class QLabel;
class QTimer;
class QScrollArea;

namespace ui {

class DataGrid;

// Print preview of a grid: one page at a time, painted when it is shown, so a table of any
// length previews at once and in little memory. Pages are those the grid prints: the rows that
// widen the figure columns are measured a step at a time while the dialog answers, and the page
// shown is painted again at the final widths.
class GridPreview : public QDialog {
    Q_OBJECT
  public:
    GridPreview(const DataGrid& grid, bool selectedOnly, QWidget* parent = nullptr);

    int pageCount() const { return m_printer.pageCount(); }
    int currentPage() const { return m_page; }  // from 0
    void showPage(int page);
    void setZoom(double zoom);  // 1.0: the page at its size on the screen
    QString pageText() const;   // "Page n of N", as the dialog shows it
    bool isMeasured() const { return m_printer.isMeasured(); }

    // The whole sheet of a page at a resolution, margins included.
    QImage renderPage(int page, int dpi);

  private:
    void refresh();
    void measureStep();

    GridPrinter m_printer;
    int m_page = 0;
    double m_zoom = 1.0;
    QLabel* m_sheet;
    QLabel* m_position;
    QLabel* m_measuring;
    QScrollArea* m_scroll;
    QTimer* m_measure;
};

}  // namespace ui
