#include "platform/ui/grid/GridPrinter.h"

#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/ui/Twips.h"
#include "platform/ui/grid/CaptionBar.h"
#include "platform/ui/grid/DataGrid.h"
#include "platform/ui/grid/GridHeader.h"
#include "platform/ui/grid/GridView.h"
#include "platform/ui/grid/NumberFormat.h"

namespace ui {

namespace {

// Dots per inch of the page layout; painting scales it to the device.
constexpr int LayoutDpi = 1200;

// How long a print works between two turns of the window's events.
constexpr int EventsEveryMs = 25;

// How long a preview's printer measures rows before its first page shows.
constexpr int FirstMeasureMs = 150;

// Fonts in layout dots: their metrics are then the same whatever device paints them.
QFont layoutFont(QFont font, const CaptionStyle* style = nullptr) {
    double points = font.pointSizeF();
    if (points <= 0) {
        points = font.pixelSize() * 72.0 / 96.0;
    }
    if (style && style->fontSize > 0) {
        points = style->fontSize;
    }
    if (style) {
        font.setBold(style->bold);
    }
    font.setPixelSize(qMax(1, static_cast<int>(std::lround(points * LayoutDpi / 72.0))));
    return font;
}

QString footerText(QString footer, int page, int pages) {
    footer.replace(QStringLiteral("\\p"), QString::number(page), Qt::CaseSensitive);
    footer.replace(QStringLiteral("\\P"), QString::number(pages), Qt::CaseSensitive);
    return footer;
}

}  // namespace

GridPrinter::GridPrinter(const DataGrid& grid, bool selectedOnly, std::function<bool()> keepGoing,
                         Widths widths)
    : m_grid(grid), m_selectedOnly(selectedOnly), m_keepGoing(std::move(keepGoing)) {
    m_sinceEvents.start();
    const GridPrintSettings& settings = grid.output().printSettings();
    m_pageLayout = settings.pageLayout();
    const QRectF area = m_pageLayout.paintRect(QPageLayout::Inch);
    m_area = QSize(static_cast<int>(area.width() * LayoutDpi),
                   static_cast<int>(area.height() * LayoutDpi));

    m_cellFont = layoutFont(grid.gridFont());
    m_boldFont = m_cellFont;
    m_boldFont.setBold(true);
    m_headingFont = layoutFont(grid.headingFont());
    m_gridCaptionFont = layoutFont(grid.gridFont(), &grid.captionStyle());
    m_splitCaptionFont = layoutFont(grid.gridFont(), &grid.splitCaptionStyle());
    m_gridPicture = QPixmap(grid.captionStyle().picture);
    m_splitPicture = QPixmap(grid.splitCaptionStyle().picture);

    const QFontMetrics cellMetrics(m_cellFont);
    m_pad = LayoutDpi / 48;
    m_rowHeight = cellMetrics.height() + 2 * m_pad;
    m_footerHeight = cellMetrics.height() * 2;
    m_gridCaptionHeight =
        grid.caption().isEmpty() ? 0 : QFontMetrics(m_gridCaptionFont).height() * 3 / 2;
    m_splitCaptionHeight =
        grid.splitCaption().isEmpty() ? 0 : QFontMetrics(m_splitCaptionFont).height() * 3 / 2;

    // Locked columns first, then the grid's own; a column shown in both prints once.
    QList<int> shown = grid.output().frozenColumns();
    m_frozen = static_cast<size_t>(shown.size());
    for (int index : grid.output().visibleColumns()) {
        if (!shown.contains(index)) {
            shown.append(index);
        }
    }
    const QFontMetrics headingMetrics(m_headingFont);
    for (int index : shown) {
        const GridColumn& column = grid.column(index);
        Qt::Alignment alignment = Qt::AlignLeft;
        if (column.alignment() == GridAlignment::Right) {
            alignment = Qt::AlignRight;
        } else if (column.alignment() == GridAlignment::Center) {
            alignment = Qt::AlignHCenter;
        }
        // As wide as set, or as shown when the screen widened it, and never narrower than its
        // heading's widest word.
        const int shownWidth =
            grid.view().isColumnHidden(index)
                ? 0
                : grid.view().columnWidth(index) * LayoutDpi / grid.logicalDpiX();
        const int width =
            std::max({1, twipsToPixels(column.width(), LayoutDpi), shownWidth,
                      GridHeader::widestWord(headingMetrics, column.caption()) + 2 * m_pad + 1});
        m_columns.push_back({index, width, alignment, column.alignment() == GridAlignment::General,
                             column.merge()});
    }
    for (size_t c = 0; c < m_columns.size(); ++c) {
        if (grid.column(m_columns[c].index).showsFigures()) {
            m_figures.push_back(c);
        }
    }
    m_rows = grid.output().rowCount(selectedOnly);
    if (widths == Widths::AtOnce) {
        fitFigures([this] { return goOn(); });
        layOut();
    } else {
        measureMore(FirstMeasureMs);
    }
}

bool GridPrinter::measureMore(int ms) {
    if (isMeasured()) {
        return true;
    }
    // The first pages' rows are measured whatever the time, so they show at their widths.
    const qint64 firstRows = capacity(true) + capacity(false);
    QElapsedTimer clock;
    clock.start();
    qint64 checked = 0;
    fitFigures(
        [&] { return m_measured < firstRows || (++checked % 64 != 0 || clock.elapsed() < ms); });
    layOut();
    return isMeasured();
}

void GridPrinter::layOut() {
    const QFontMetrics headingMetrics(m_headingFont);
    int headingHeight = headingMetrics.height();
    for (Column& column : m_columns) {
        column.width = qMin(column.width, m_area.width());
        QString caption = m_grid.column(column.index).caption();
        caption.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        const int room = column.width - 2 * m_pad;
        headingHeight =
            qMax(headingHeight,
                 headingMetrics
                     .boundingRect(QRect(0, 0, qMax(1, room), 1 << 20),
                                   GridHeader::captionFlags(headingMetrics, caption, room), caption)
                     .height());
    }
    m_headingHeight = headingHeight + 2 * m_pad;

    // Bands: the locked columns, then as many others as fit across the rest of the page; a
    // column wider than the page is cut.
    int frozenWidth = 0;
    for (size_t c = 0; c < m_frozen; ++c) {
        frozenWidth += m_columns[c].width;
    }
    const int room = m_area.width() - frozenWidth;
    m_bands.clear();
    for (size_t first = m_frozen; first < m_columns.size();) {
        size_t end = first;
        int used = 0;
        while (end < m_columns.size() && (end == first || used + m_columns[end].width <= room)) {
            used += m_columns[end].width;
            ++end;
        }
        m_bands.emplace_back(first, end);
        first = end;
    }
    if (m_columns.empty()) {
        m_pages = 0;  // no column shown: no page to print
        return;
    }
    if (m_bands.empty()) {
        m_bands.emplace_back(m_frozen, m_frozen);
    }

    const qint64 first = capacity(true);
    const qint64 later = capacity(false);
    const qint64 rowPages = m_rows <= first ? 1 : 1 + (m_rows - first + later - 1) / later;
    m_pages = static_cast<int>(rowPages * static_cast<qint64>(m_bands.size()));
}

// Columns of figures widen to their widest text among the rows printed, in the print font: the
// screen fits them to the rows it shows, and a printed figure too must keep all its digits.
void GridPrinter::fitFigures(const std::function<bool()>& more) {
    if (m_figures.empty() || isMeasured()) {
        m_measured = -1;
        return;
    }
    const QFontMetrics plain(m_cellFont);
    const QFontMetrics bold(m_boldFont);
    const int widest = std::max(plain.maxWidth(), bold.maxWidth());
    const bool all = m_grid.output().forEachRow(
        m_selectedOnly,
        [&](qint64 row) {
            for (size_t c : m_figures) {
                const int index = m_columns[c].index;
                const QString text = m_grid.output().displayText(row, index);
                // A text that fits even at the widest character's advance is not measured.
                if (static_cast<int>(text.size()) * widest + 2 * m_pad + 1 <= m_columns[c].width) {
                    continue;
                }
                const QFontMetrics& metrics =
                    m_grid.model().cellStyle(row, index).bold ? bold : plain;
                const int needed = metrics.horizontalAdvance(text) + 2 * m_pad + 1;
                m_columns[c].width = qMax(m_columns[c].width, needed);
            }
            ++m_measured;
            return more();
        },
        m_measured);
    if (all || m_measured >= m_rows) {
        m_measured = -1;
    }
}

std::vector<size_t> GridPrinter::bandColumns(size_t band) const {
    std::vector<size_t> columns;
    for (size_t c = 0; c < m_frozen; ++c) {
        columns.push_back(c);
    }
    for (size_t c = m_bands[band].first; c < m_bands[band].second; ++c) {
        columns.push_back(c);
    }
    return columns;
}

int GridPrinter::topHeight(bool firstBlock) const {
    const GridPrintSettings& settings = m_grid.output().printSettings();
    int height = 0;
    if (firstBlock || settings.repeatGridHeader) {
        height += m_gridCaptionHeight;
    }
    if (firstBlock || settings.repeatSplitHeaders) {
        height += m_splitCaptionHeight;
    }
    if (firstBlock || settings.repeatColumnHeaders) {
        height += m_headingHeight;
    }
    return height;
}

qint64 GridPrinter::capacity(bool firstBlock) const {
    return qMax(1, (m_area.height() - m_footerHeight - topHeight(firstBlock)) / m_rowHeight);
}

std::vector<GridPrinter::Cell> GridPrinter::readRow(qint64 row) const {
    std::vector<Cell> cells;
    cells.reserve(m_columns.size());
    for (const Column& column : m_columns) {
        cells.push_back({m_grid.output().displayText(row, column.index),
                         m_grid.model().cellStyle(row, column.index)});
    }
    return cells;
}

bool GridPrinter::goOn() {
    if (m_stopped) {
        return false;
    }
    if (m_keepGoing && m_sinceEvents.elapsed() >= EventsEveryMs) {
        m_stopped = !m_keepGoing();
        m_sinceEvents.restart();
    }
    return !m_stopped;
}

int GridPrinter::print(QPagedPaintDevice& device) {
    if (m_stopped || m_pages == 0) {
        return 0;  // stopped while the widths were measured, or no column: nothing printed
    }
    device.setPageLayout(m_pageLayout);
    QPainter painter;
    if (!painter.begin(&device)) {
        return 0;
    }
    const double scale = static_cast<double>(device.logicalDpiX()) / LayoutDpi;
    painter.scale(scale, scale);

    // One page of rows at a time: read, print across the bands, forget.
    int pageNumber = 0;
    Block block;
    bool firstBlock = true;
    const auto flush = [&] {
        for (size_t band = 0; band < m_bands.size(); ++band) {
            if (pageNumber > 0) {
                device.newPage();
            }
            paintBand(painter, block, firstBlock, band, ++pageNumber);
        }
        block.clear();
        firstBlock = false;
    };
    m_grid.output().forEachRow(m_selectedOnly, [&](qint64 row) {
        block.push_back(readRow(row));
        if (static_cast<qint64>(block.size()) == capacity(firstBlock)) {
            flush();
        }
        return goOn();
    });
    // A stop ends the print after the last whole page.
    if (!m_stopped && (!block.empty() || pageNumber == 0)) {
        flush();
    }
    painter.end();
    return pageNumber;
}

void GridPrinter::paintPage(QPainter& painter, int dpi, int page) {
    if (page < 0 || page >= m_pages) {
        return;
    }
    const qint64 rowBlock = page / static_cast<int>(m_bands.size());
    const size_t band = static_cast<size_t>(page) % m_bands.size();
    const bool firstBlock = rowBlock == 0;
    const qint64 start = firstBlock ? 0 : capacity(true) + (rowBlock - 1) * capacity(false);
    const qint64 count = capacity(firstBlock);
    Block block;
    m_grid.output().forEachRow(
        m_selectedOnly,
        [&](qint64 row) {
            block.push_back(readRow(row));
            return static_cast<qint64>(block.size()) < count;
        },
        start);
    painter.save();
    const double scale = static_cast<double>(dpi) / LayoutDpi;
    painter.scale(scale, scale);
    paintBand(painter, block, firstBlock, band, page + 1);
    painter.restore();
}

// A caption bar across the band, widened to its text where the band is narrower (a later page
// may hold a single column); a text wider than the page ends in a visible "…".
void GridPrinter::paintCaption(QPainter& painter, int y, int bandWidth, int height,
                               const QString& text, const QFont& font, const QColor& foreground,
                               const QPixmap& picture) const {
    const QFontMetrics metrics(font);
    const int pad = 4 * m_pad;
    const int width = qMin(m_area.width(), qMax(bandWidth, metrics.horizontalAdvance(text) + pad));
    CaptionBar::paintCaption(painter, QRect(0, y, width, height),
                             metrics.elidedText(text, Qt::ElideRight, width - pad), font,
                             foreground, picture);
}

void GridPrinter::paintBand(QPainter& painter, const Block& block, bool firstBlock, size_t band,
                            int pageNumber) {
    const GridPrintSettings& settings = m_grid.output().printSettings();
    const std::vector<size_t> columns = bandColumns(band);
    int bandWidth = 0;
    for (size_t c : columns) {
        bandWidth += m_columns[c].width;
    }
    const QPen linePen(Qt::gray, 0);
    int y = 0;
    if ((firstBlock || settings.repeatGridHeader) && m_gridCaptionHeight > 0) {
        paintCaption(painter, y, bandWidth, m_gridCaptionHeight, m_grid.caption(),
                     m_gridCaptionFont, m_grid.captionStyle().foreground, m_gridPicture);
        y += m_gridCaptionHeight;
    }
    if ((firstBlock || settings.repeatSplitHeaders) && m_splitCaptionHeight > 0) {
        paintCaption(painter, y, bandWidth, m_splitCaptionHeight, m_grid.splitCaption(),
                     m_splitCaptionFont, m_grid.splitCaptionStyle().foreground, m_splitPicture);
        y += m_splitCaptionHeight;
    }
    if (firstBlock || settings.repeatColumnHeaders) {
        painter.setFont(m_headingFont);
        int x = 0;
        for (size_t c : columns) {
            const QRect cell(x, y, m_columns[c].width, m_headingHeight);
            painter.fillRect(cell, QColor(0xe8, 0xe8, 0xe8));
            painter.setPen(linePen);
            painter.drawRect(cell);
            painter.setPen(Qt::black);
            QString caption = m_grid.column(m_columns[c].index).caption();
            caption.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            const QRect inner = cell.adjusted(m_pad, m_pad, -m_pad, -m_pad);
            painter.drawText(
                inner, GridHeader::captionFlags(painter.fontMetrics(), caption, inner.width()),
                caption);
            x += m_columns[c].width;
        }
        y += m_headingHeight;
    }
    const int top = y;
    const int widest =
        std::max(QFontMetrics(m_cellFont).maxWidth(), QFontMetrics(m_boldFont).maxWidth());
    painter.setFont(m_cellFont);
    painter.setPen(QPen(Qt::black, 0));
    for (size_t r = 0; r < block.size(); ++r) {
        int x = 0;
        for (size_t c : columns) {
            const Column& column = m_columns[c];
            const Cell& cell = block[r][c];
            // A merged run shows its text once per page, as on screen.
            const bool merged = column.merge && r > 0 && block[r - 1][c].text == cell.text;
            if (!merged && !cell.text.isEmpty()) {
                // Font and pen change only where a cell's style differs: thousands of pages
                // otherwise spend their time switching state.
                const QFont& font = cell.style.bold ? m_boldFont : m_cellFont;
                if (painter.font() != font) {
                    painter.setFont(font);
                }
                const QColor colour =
                    cell.style.foreground.isValid() ? cell.style.foreground : QColor(Qt::black);
                if (painter.pen().color() != colour) {
                    painter.setPen(QPen(colour, 0));
                }
                Qt::Alignment alignment = column.alignment;
                if (column.general) {
                    alignment = readNumber(cell.text) ? Qt::AlignRight : Qt::AlignLeft;
                }
                // A text wider than its cell is cut at its end with a visible "…": cut at its
                // aligned side, a right-aligned number would silently lose its first digits.
                const int room = column.width - 2 * m_pad;
                // Measured only when it may not fit at the widest character's advance.
                const bool fits = static_cast<int>(cell.text.size()) * widest <= room;
                const QFontMetrics metrics = painter.fontMetrics();
                const QString text = !fits && metrics.horizontalAdvance(cell.text) > room
                                         ? metrics.elidedText(cell.text, Qt::ElideRight, room)
                                         : cell.text;
                painter.drawText(QRect(x + m_pad, y, room, m_rowHeight),
                                 alignment | Qt::AlignVCenter, text);
            }
            x += column.width;
        }
        y += m_rowHeight;
    }
    if (m_grid.gridLines() && !block.empty()) {
        painter.setPen(linePen);
        for (int line = top; line <= y; line += m_rowHeight) {
            painter.drawLine(0, line, bandWidth, line);
        }
        int x = 0;
        painter.drawLine(x, top, x, y);
        for (size_t c : columns) {
            x += m_columns[c].width;
            painter.drawLine(x, top, x, y);
        }
    }
    painter.setFont(m_cellFont);
    painter.setPen(QPen(Qt::black, 0));
    painter.drawText(QRect(0, m_area.height() - m_footerHeight, m_area.width(), m_footerHeight),
                     Qt::AlignHCenter | Qt::AlignBottom,
                     footerText(settings.pageFooter, pageNumber, m_pages));
}

}  // namespace ui
