#pragma once

#include <QElapsedTimer>
#include <QFont>
#include <QPageLayout>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

#include "platform/ui/grid/GridTypes.h"

class QPagedPaintDevice;
class QPainter;

namespace ui {

class DataGrid;

// Prints a grid's visible columns, all rows or the selected ones, with the grid's print
// settings: caption bars and column headings (on every page or the first only, by the repeat
// options), columns too wide for one page continued on further pages with the locked columns
// first on each, and the page footer.
// Pages are laid out at one fixed resolution, so a preview and a print count the same pages;
// rows are read one page at a time, so a long table prints in constant memory and a preview
// paints any page without reading the pages before it.
// A long print hands out the window's events: `keepGoing` is called every few milliseconds
// while rows are read (for the widths and the pages), and its false stops the print.
class GridPrinter {
  public:
    // How the figure columns are widened to their widest text over every row printed.
    enum class Widths {
        AtOnce,   // before the constructor returns
        InSteps,  // the constructor measures for a moment (the first pages' rows at least);
                  // measureMore() goes on, and the layout changes when the last row is in
    };
    GridPrinter(const DataGrid& grid, bool selectedOnly, std::function<bool()> keepGoing = {},
                Widths widths = Widths::AtOnce);

    // Measures the rows for about `ms` more; true once every row is measured (the pages' layout
    // is then final).
    bool measureMore(int ms);
    bool isMeasured() const { return m_measured < 0; }
    // Rows measured so far, and of how many.
    qint64 rowsMeasured() const { return isMeasured() ? m_rows : m_measured; }
    qint64 rowCount() const { return m_rows; }

    // Sets the device's page layout from the grid's settings and prints every page, or those
    // up to a stop; returns the pages printed.
    int print(QPagedPaintDevice& device);
    bool stopped() const { return m_stopped; }

    int pageCount() const { return m_pages; }
    QPageLayout pageLayout() const { return m_pageLayout; }
    // Paints one page (from 0) onto a painter whose device has the resolution dpi, its origin
    // at the page's printable area (the margins left out).
    void paintPage(QPainter& painter, int dpi, int page);

  private:
    struct Column {
        int index;
        int width;  // layout dots
        Qt::Alignment alignment;
        bool general;
        bool merge;
    };
    struct Cell {
        QString text;
        CellStyle style;
    };
    using Block = std::vector<std::vector<Cell>>;

    bool firstBlockOf(int page) const { return page < static_cast<int>(m_bands.size()); }
    qint64 capacity(bool firstBlock) const;
    int topHeight(bool firstBlock) const;
    std::vector<Cell> readRow(qint64 row) const;
    // Calls keepGoing when its time has come; false once the print is stopped.
    bool goOn();
    // Widens the figure columns over the rows from m_measured on, until `more` says stop.
    void fitFigures(const std::function<bool()>& more);
    // Heading height, bands and page count from the columns' widths.
    void layOut();
    // Positions in m_columns a band's pages print: the locked columns, then the band's own.
    std::vector<size_t> bandColumns(size_t band) const;
    void paintCaption(QPainter& painter, int y, int bandWidth, int height, const QString& text,
                      const QFont& font, const QColor& foreground, const QPixmap& picture) const;
    void paintBand(QPainter& painter, const Block& block, bool firstBlock, size_t band,
                   int pageNumber);

    const DataGrid& m_grid;
    bool m_selectedOnly;
    QPageLayout m_pageLayout;
    QSize m_area;  // printable area, layout dots
    QFont m_cellFont, m_boldFont, m_headingFont, m_gridCaptionFont, m_splitCaptionFont;
    QPixmap m_gridPicture, m_splitPicture;
    int m_pad = 1;
    int m_rowHeight = 1;
    int m_headingHeight = 0;
    int m_gridCaptionHeight = 0;
    int m_splitCaptionHeight = 0;
    int m_footerHeight = 0;
    std::vector<Column> m_columns;                   // the locked ones first
    size_t m_frozen = 0;                             // locked columns at the start of m_columns
    std::vector<std::pair<size_t, size_t>> m_bands;  // [first, end) of m_columns
    qint64 m_rows = 0;
    std::vector<size_t> m_figures;  // positions in m_columns of the columns of figures
    qint64 m_measured = 0;          // rows measured for the figures' widths; -1: all
    int m_pages = 1;
    std::function<bool()> m_keepGoing;
    QElapsedTimer m_sinceEvents;
    bool m_stopped = false;
};

}  // namespace ui
