#include "platform/ui/grid/GridTips.h"

#include <QCursor>
#include <QHeaderView>
#include <QHelpEvent>
#include <QScrollBar>
#include <QToolTip>
#include <exception>

#include "platform/ui/Twips.h"
#include "platform/ui/grid/GridModel.h"
#include "platform/ui/grid/GridView.h"

namespace ui {

namespace {

// `oneLine`: a rich-text tip is otherwise word-wrapped at a width of the tip label's choosing.
QString colouredTip(const QString& tip, const QColor& colour, int widthPixels,
                    bool oneLine = false) {
    QString html = tip.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    if (colour.isValid()) {
        html = QStringLiteral("<span style=\"color:%1\">%2</span>").arg(colour.name(), html);
    }
    if (oneLine) {
        html = QStringLiteral("<p style=\"white-space:pre\">%1</p>").arg(html);
    }
    if (widthPixels > 0) {
        html = QStringLiteral("<table width=\"%1\"><tr><td>%2</td></tr></table>")
                   .arg(widthPixels)
                   .arg(html);
    }
    return html;
}

}  // namespace

QString GridTips::cellTip(int column, qint64 row) const {
    if (column < 0 || column >= m_model.gridColumnCount()) {
        return {};
    }
    QString tip = row < 0 ? m_model.gridColumn(column).caption() : m_model.cellText(row, column);
    if (const auto& handler = m_model.events().fetchCellTips) {
        try {
            handler(column, row, tip);
        } catch (const std::exception&) {
            // The handler reports what it must; the tip stays as it stood.
        }
    }
    return tip;
}

QString GridTips::scrollTip(ScrollTipBar bar, qint64 position, CellStyle* style) const {
    CellStyle local;
    CellStyle& tipStyle = style ? *style : local;
    const QModelIndex current = m_ownPane.currentIndex();
    int column = qMax(0, current.isValid() ? current.column() : -1);
    Bookmark mark = NoBookmark;
    if (bar == ScrollTipBar::Horizontal) {
        column = static_cast<int>(position);
        mark = m_model.bookmark(current.isValid() ? current.row() : 0);
    } else {
        mark = m_model.bookmark(position);
    }
    QString tip;
    if (const auto& handler = m_model.events().fetchScrollTips) {
        try {
            handler(column, mark, bar, tip, tipStyle);
        } catch (const std::exception&) {
            tip.clear();
        }
    }
    return tip;
}

void GridTips::showCellTip(const GridView& pane, bool onCells, const QHelpEvent& help,
                           QWidget* over) const {
    if (m_cellTips == CellTipMode::None) {
        return;
    }
    const int column = onCells ? pane.columnAt(help.pos().x())
                               : pane.horizontalHeader()->logicalIndexAt(help.pos());
    const qint64 row = onCells ? pane.rowAt(help.pos().y()) : -1;
    const QString tip = column < 0 || (onCells && row < 0) ? QString() : cellTip(column, row);
    if (tip.isEmpty()) {
        QToolTip::hideText();
        return;
    }
    QToolTip::showText(
        help.globalPos(),
        colouredTip(tip, QColor(), twipsToPixels(m_cellTipsWidth, pane.logicalDpiX())), over);
}

void GridTips::showScrollTip(const GridView& pane, ScrollTipBar bar, int value) const {
    if (!m_scrollTips) {
        return;
    }
    qint64 position = value;
    if (bar == ScrollTipBar::Vertical) {
        // The value is the top row, which never gets past the last screenful: the box's place
        // along the bar names the row, from the first row at the top to the last at the bottom.
        const int maximum = pane.verticalScrollBar()->maximum();
        const qint64 rows = m_model.rowCount();
        if (maximum > 0 && rows > 0) {
            position = (static_cast<qint64>(value) * (rows - 1) + maximum / 2) / maximum;
        }
    } else {
        // The slider reports where it goes before the view follows: the leftmost column is
        // the one at the new offset, not the one shown now.
        const QHeaderView* header = pane.horizontalHeader();
        const int visual = header->visualIndexAt(value - header->offset());
        position = visual >= 0 ? header->logicalIndex(visual) : pane.columnAt(0);
    }
    CellStyle style;
    const QString tip = scrollTip(bar, position, &style);
    QWidget* slider = bar == ScrollTipBar::Vertical
                          ? static_cast<QWidget*>(pane.verticalScrollBar())
                          : static_cast<QWidget*>(pane.horizontalScrollBar());
    if (tip.isEmpty()) {
        QToolTip::hideText();
    } else {
        QToolTip::showText(QCursor::pos(), colouredTip(tip, style.foreground, 0, true), slider);
    }
}

}  // namespace ui
