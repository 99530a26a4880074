// Cell and scroll tips, and the mouse and paint events of the panes.
#include "platform/ui/grid/DataGrid.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolTip>
#include <exception>

#include "platform/ui/Twips.h"
#include "platform/ui/grid/GridDelegate.h"
#include "platform/ui/grid/GridView.h"

namespace ui {

namespace {

// `oneLine`: a rich-text tip is otherwise word-wrapped at a width of the tip label's choosing.
QString colouredTip(const QString& tip, const QColor& colour, int widthPixels,
                    bool oneLine = false) {
    // Escaping comes first so the text shows literally: "a<b\nc" becomes "a&lt;b<br>c". The markup
    // is then built from the inside out: colour span, then the one-line paragraph, then the
    // fixed-width table. A width of zero or less adds no table.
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

// ---- tips and mouse

QString DataGrid::cellTip(int column, qint64 row) {
    // A negative row asks for a heading's tip, which starts from the column caption; a cell's tip
    // starts from its text.
    if (column < 0 || column >= columnCount()) {
        return {};
    }
    QString tip = row < 0 ? m_model->gridColumn(column).caption() : m_model->cellText(row, column);
    if (const auto& handler = events().fetchCellTips) {
        try {
            // The handler is given the column, the row and the tip text; a heading's tip arrives
            // with row -1.
            handler(column, row, tip);
        } catch (const std::exception&) {
            // The handler reports what it must; the tip stays as it stood.
        }
    }
    return tip;
}

QString DataGrid::scrollTip(ScrollTipBar bar, qint64 position, CellStyle* style) {
    // A caller that passes no style gets a local one, so the handler always has a style to fill.
    CellStyle local;
    CellStyle& tipStyle = style ? *style : local;
    int column = qMax(0, currentColumn());
    Bookmark mark = NoBookmark;
    // On the horizontal bar the position is a column and the row is the current one, or row 0 if
    // there is none. On the vertical bar the position is a row and the column is the current one,
    // or column 0.
    if (bar == ScrollTipBar::Horizontal) {
        column = static_cast<int>(position);
        mark = bookmark(qMax<qint64>(0, currentRow()));
    } else {
        mark = bookmark(position);
    }
    QString tip;
    if (const auto& handler = events().fetchScrollTips) {
        try {
            handler(column, mark, bar, tip, tipStyle);
        } catch (const std::exception&) {
            // A handler that throws leaves no tip, so nothing is shown.
            tip.clear();
        }
    }
    return tip;
}

void DataGrid::onSliderMoved(GridView& view, ScrollTipBar bar, int value) {
    // Nothing happens unless scroll tips are turned on.
    if (!m_scrollTips) {
        return;
    }
    qint64 position = value;
    if (bar == ScrollTipBar::Vertical) {
        // The value is the top row, which never gets past the last screenful: the box's place
        // along the bar names the row, from the first row at the top to the last at the bottom.
        const int maximum = view.verticalScrollBar()->maximum();
        const qint64 rows = rowCount();
        if (maximum > 0 && rows > 0) {
            // The top row is spread over every row with rounding: a value of 50 with a maximum of
            // 100 over 1001 rows gives (50·1000 + 50) / 100 = 500.
            position = (static_cast<qint64>(value) * (rows - 1) + maximum / 2) / maximum;
        }
    } else {
        // The slider reports where it goes before the view follows: the leftmost column is
        // the one at the new offset, not the one shown now.
        const QHeaderView* header = view.horizontalHeader();
        // Subtracting the header's current offset from the new value gives where the new left edge
        // falls in today's viewport. If no section lies there, the column at the view's left edge
        // is used instead.
        const int visual = header->visualIndexAt(value - header->offset());
        position = visual >= 0 ? header->logicalIndex(visual) : view.columnAt(0);
    }
    CellStyle style;
    const QString tip = scrollTip(bar, position, &style);
    QWidget* slider = bar == ScrollTipBar::Vertical
                          ? static_cast<QWidget*>(view.verticalScrollBar())
                          : static_cast<QWidget*>(view.horizontalScrollBar());
    // An empty tip hides any tip already shown. Otherwise the tip appears at the cursor, on one
    // line, in the foreground colour the handler chose.
    if (tip.isEmpty()) {
        QToolTip::hideText();
    } else {
        QToolTip::showText(QCursor::pos(), colouredTip(tip, style.foreground, 0, true), slider);
    }
}

bool DataGrid::eventFilter(QObject* watched, QEvent* event) {
    // Objects that belong to no pane go straight to the base filter.
    GridSplit* split = splitOf(watched);
    if (!split) {
        return QWidget::eventFilter(watched, event);
    }
    GridView& view = split->view();
    const bool onCells = watched == view.viewport();
    switch (event->type()) {
        case QEvent::Paint:
            if (onCells) {
                // Records the topmost row shown, or 0 when none is, for the delegate, and queues a
                // single column fit to run after painting. While m_fitQueued stays set, later
                // paints queue no further fit.
                m_delegate->setTopRow(qMax(0, view.rowAt(0)));
                if (!m_fitQueued) {
                    m_fitQueued = true;
                    QMetaObject::invokeMethod(this, &DataGrid::fitColumnsToRowsShown,
                                              Qt::QueuedConnection);
                }
            }
            break;
        case QEvent::ToolTip: {
            const auto* help = static_cast<QHelpEvent*>(event);
            // Every tip event on a pane is consumed here, so Qt never shows a tip of its own; with
            // tips turned off, nothing shows at all.
            if (m_cellTips == CellTipMode::None) {
                return true;
            }
            const int column = onCells ? view.columnAt(help->pos().x())
                                       : view.horizontalHeader()->logicalIndexAt(help->pos());
            const qint64 row = onCells ? view.rowAt(help->pos().y()) : -1;
            if (column < 0 || (onCells && row < 0)) {
                QToolTip::hideText();
                return true;
            }
            const QString tip = cellTip(column, row);
            if (tip.isEmpty()) {
                QToolTip::hideText();
            } else {
                QToolTip::showText(
                    help->globalPos(),
                    colouredTip(tip, QColor(), twipsToPixels(m_cellTipsWidth, dpi())),
                    static_cast<QWidget*>(watched));
            }
            return true;
        }
        case QEvent::MouseMove:
            if (onCells) {
                const auto* mouse = static_cast<QMouseEvent*>(event);
                // Mouse positions are reported in the grid's own coordinates rather than the
                // viewport's, and only for the cells area, not the header.
                emit mouseMoved(mouse->buttons(), mouse->modifiers(),
                                view.viewport()->mapTo(this, mouse->position().toPoint()));
            }
            break;
        case QEvent::MouseButtonPress:
            if (onCells) {
                const auto* mouse = static_cast<QMouseEvent*>(event);
                emit mouseButtonPressed(mouse->button(), mouse->modifiers(),
                                        view.viewport()->mapTo(this, mouse->position().toPoint()));
            }
            break;
        default:
            break;
    }
    // Every event except tips, including paint and mouse events, carries on to the base filter, so
    // the panes still handle them.
    return QWidget::eventFilter(watched, event);
}

}  // namespace ui
