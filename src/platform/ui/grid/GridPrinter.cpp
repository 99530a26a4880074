#include "platform/ui/grid/GridPrinter.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <vector>

#include "platform/ui/grid/CaptionBar.h"
#include "platform/ui/grid/DataGrid.h"
#include "platform/ui/grid/NumberFormat.h"
#include "platform/ui/grid/Twips.h"

namespace ui {

namespace {

struct PrintedColumn {
    int index;
    int width;  // device pixels
    Qt::Alignment alignment;
};

struct PrintedCell {
    QString text;
    CellStyle style;
};

QString footerText(QString footer, int page, int pages) {
    footer.replace(QStringLiteral("\\p"), QString::number(page), Qt::CaseSensitive);
    footer.replace(QStringLiteral("\\P"), QString::number(pages), Qt::CaseSensitive);
    return footer;
}

QFont captionFont(const QFont& base, const CaptionStyle& style) {
    QFont font = base;
    if (style.fontSize > 0) {
        font.setPointSize(style.fontSize);
    }
    font.setBold(style.bold);
    return font;
}

}  // namespace

int GridPrinter::print(QPagedPaintDevice& device, bool selectedOnly) {
    const GridPrintSettings& settings = m_grid.printSettings();
    device.setPageLayout(settings.pageLayout());

    QPainter painter;
    if (!painter.begin(&device)) {
        return 0;
    }
    const int dpi = device.logicalDpiX();
    const QRect page(0, 0, device.width(), device.height());
    const QFont cellFont = m_grid.gridFont();
    const QFont headingFont = m_grid.headingFont();
    QFont boldFont = cellFont;
    boldFont.setBold(true);
    const QFontMetrics cellMetrics(cellFont, &device);
    const QFontMetrics headingMetrics(headingFont, &device);
    const int pad = qMax(1, dpi / 48);
    const int rowHeight = cellMetrics.height() + 2 * pad;

    // Columns, and bands of columns that fit across one page.
    std::vector<PrintedColumn> columns;
    int headingLines = 1;
    for (int index : m_grid.visibleColumns()) {
        const GridColumn& column = m_grid.column(index);
        Qt::Alignment alignment = Qt::AlignLeft;
        if (column.alignment() == GridAlignment::Right) {
            alignment = Qt::AlignRight;
        } else if (column.alignment() == GridAlignment::Center) {
            alignment = Qt::AlignHCenter;
        }
        columns.push_back(
            {index, qMin(page.width(), qMax(1, twipsToPixels(column.width(), dpi))), alignment});
        headingLines = qMax(headingLines, static_cast<int>(column.caption().count(u'\n')) + 1);
    }
    std::vector<std::pair<size_t, size_t>> bands;  // [first, end)
    for (size_t first = 0; first < columns.size();) {
        size_t end = first;
        int used = 0;
        while (end < columns.size() &&
               (end == first || used + columns[end].width <= page.width())) {
            used += columns[end].width;
            ++end;
        }
        bands.emplace_back(first, end);
        first = end;
    }
    if (bands.empty()) {
        bands.emplace_back(0, 0);
    }

    const QFont gridCaptionFont = captionFont(cellFont, m_grid.captionStyle());
    const QFont splitCaptionFont = captionFont(cellFont, m_grid.splitCaptionStyle());
    const int gridCaptionHeight =
        m_grid.caption().isEmpty() ? 0 : QFontMetrics(gridCaptionFont, &device).height() * 3 / 2;
    const int splitCaptionHeight = m_grid.splitCaption().isEmpty()
                                       ? 0
                                       : QFontMetrics(splitCaptionFont, &device).height() * 3 / 2;
    const int headingHeight = headingMetrics.height() * headingLines + 2 * pad;
    const int footerHeight = cellMetrics.height() * 2;
    const QPixmap gridPicture(m_grid.captionStyle().picture);
    const QPixmap splitPicture(m_grid.splitCaptionStyle().picture);

    auto topHeight = [&](bool firstPage) {
        int height = 0;
        if (firstPage || settings.repeatGridHeader) {
            height += gridCaptionHeight;
        }
        if (firstPage || settings.repeatSplitHeaders) {
            height += splitCaptionHeight;
        }
        if (firstPage || settings.repeatColumnHeaders) {
            height += headingHeight;
        }
        return height;
    };
    auto capacity = [&](bool firstPage) {
        return qMax(1, (page.height() - footerHeight - topHeight(firstPage)) / rowHeight);
    };
    const qint64 rows = m_grid.outputRowCount(selectedOnly);
    const qint64 firstCapacity = capacity(true);
    const qint64 laterCapacity = capacity(false);
    const qint64 rowPages =
        rows <= firstCapacity ? 1 : 1 + (rows - firstCapacity + laterCapacity - 1) / laterCapacity;
    const int pages = static_cast<int>(rowPages * static_cast<qint64>(bands.size()));

    int pageNumber = 0;
    const bool lines = m_grid.gridLines();
    const QPen linePen(Qt::gray, 0);

    auto printPages = [&](const std::vector<std::vector<PrintedCell>>& block, bool firstBlock) {
        for (const auto& [first, end] : bands) {
            if (pageNumber > 0) {
                device.newPage();
            }
            ++pageNumber;
            int y = 0;
            int bandWidth = 0;
            for (size_t c = first; c < end; ++c) {
                bandWidth += columns[c].width;
            }
            if ((firstBlock || settings.repeatGridHeader) && gridCaptionHeight > 0) {
                CaptionBar::paintCaption(painter, QRect(0, y, bandWidth, gridCaptionHeight),
                                         m_grid.caption(), gridCaptionFont,
                                         m_grid.captionStyle().foreground, gridPicture);
                y += gridCaptionHeight;
            }
            if ((firstBlock || settings.repeatSplitHeaders) && splitCaptionHeight > 0) {
                CaptionBar::paintCaption(painter, QRect(0, y, bandWidth, splitCaptionHeight),
                                         m_grid.splitCaption(), splitCaptionFont,
                                         m_grid.splitCaptionStyle().foreground, splitPicture);
                y += splitCaptionHeight;
            }
            if (firstBlock || settings.repeatColumnHeaders) {
                painter.setFont(headingFont);
                int x = 0;
                for (size_t c = first; c < end; ++c) {
                    const QRect cell(x, y, columns[c].width, headingHeight);
                    painter.fillRect(cell, QColor(0xe8, 0xe8, 0xe8));
                    painter.setPen(linePen);
                    painter.drawRect(cell);
                    painter.setPen(Qt::black);
                    QString caption = m_grid.column(columns[c].index).caption();
                    caption.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
                    painter.drawText(cell.adjusted(pad, pad, -pad, -pad), Qt::AlignCenter, caption);
                    x += columns[c].width;
                }
                y += headingHeight;
            }
            for (size_t r = 0; r < block.size(); ++r) {
                int x = 0;
                for (size_t c = first; c < end; ++c) {
                    const QRect cell(x, y, columns[c].width, rowHeight);
                    const PrintedCell& printed = block[r][c];
                    // A merged run shows its text once per page, as on screen.
                    const bool merged = r > 0 && m_grid.column(columns[c].index).merge() &&
                                        block[r - 1][c].text == printed.text;
                    // Font and pen change only where a cell's style differs: thousands of
                    // pages otherwise spend their time switching state.
                    const QFont& font = printed.style.bold ? boldFont : cellFont;
                    if (painter.font() != font) {
                        painter.setFont(font);
                    }
                    const QColor colour = printed.style.foreground.isValid()
                                              ? printed.style.foreground
                                              : QColor(Qt::black);
                    if (painter.pen().color() != colour || painter.pen().widthF() != 0) {
                        painter.setPen(QPen(colour, 0));
                    }
                    Qt::Alignment alignment = columns[c].alignment;
                    if (m_grid.column(columns[c].index).alignment() == GridAlignment::General) {
                        alignment = readNumber(printed.text) ? Qt::AlignRight : Qt::AlignLeft;
                    }
                    if (!merged) {
                        painter.drawText(cell.adjusted(pad, 0, -pad, 0),
                                         alignment | Qt::AlignVCenter, printed.text);
                    }
                    x += columns[c].width;
                }
                y += rowHeight;
            }
            if (lines && !block.empty()) {
                painter.setPen(linePen);
                const int top = y - rowHeight * static_cast<int>(block.size());
                for (int line = top; line <= y; line += rowHeight) {
                    painter.drawLine(0, line, bandWidth, line);
                }
                int x = 0;
                for (size_t c = first; c <= end && c <= columns.size(); ++c) {
                    painter.drawLine(x, top, x, y);
                    if (c < end) {
                        x += columns[c].width;
                    }
                }
            }
            painter.setFont(cellFont);
            painter.setPen(Qt::black);
            painter.drawText(QRect(0, page.height() - footerHeight, page.width(), footerHeight),
                             Qt::AlignHCenter | Qt::AlignBottom,
                             footerText(settings.pageFooter, pageNumber, pages));
        }
    };

    // One page of rows at a time: read, print across the bands, forget.
    std::vector<std::vector<PrintedCell>> block;
    bool firstBlock = true;
    const GridModel& model = m_grid.model();
    m_grid.forEachRow(selectedOnly, [&](qint64 row) {
        std::vector<PrintedCell> cells;
        cells.reserve(columns.size());
        for (const PrintedColumn& column : columns) {
            cells.push_back(
                {m_grid.displayText(row, column.index), model.cellStyle(row, column.index)});
        }
        block.push_back(std::move(cells));
        if (static_cast<qint64>(block.size()) == (firstBlock ? firstCapacity : laterCapacity)) {
            printPages(block, firstBlock);
            block.clear();
            firstBlock = false;
        }
        return true;
    });
    if (!block.empty() || pageNumber == 0) {
        printPages(block, firstBlock);
    }
    painter.end();
    return pageNumber;
}

}  // namespace ui
