/*
 * Builds a grid's print preview by handing PrintPreview callbacks that count, size and paint pages
 * through a GridPrinter created in step-measuring mode. Turning the page or a changed page setup
 * rebuilds that printer, which starts its measuring again. A zero-interval timer runs measureStep
 * between events until every row is measured, showing the percentage done meanwhile.
 */
#include "platform/ui/grid/GridPreview.h"

#include <QPainter>
#include <QTimer>

#include "platform/ui/grid/DataGrid.h"

namespace ui {

namespace {
// How long each step of measuring the rows holds the dialog.
constexpr int MeasureStepMs = 20;
}  // namespace

GridPreview::GridPreview(DataGrid& grid, bool selectedOnly, GridPreviewCommands commands,
                         QWidget* parent)
    : PrintPreview(parent),
      m_grid(grid),
      m_selectedOnly(selectedOnly),
      m_measure(new QTimer(this)) {
    connect(m_measure, &QTimer::timeout, this, &GridPreview::measureStep);
    // The printer exists before any page callback below can read it.
    startPrinter();
    PreviewPages pages;
    pages.count = [this] { return m_printer->pageCount(); };
    pages.sheet = [this] { return m_printer->pageLayout().fullRect(QPageLayout::Point).size(); };
    pages.paint = [this](QPainter& painter, int dpi, int page) {
        // paintPage draws relative to the printable area, so the painter first shifts by the
        // margins at this dpi.
        painter.translate(m_printer->pageLayout().paintRectPixels(dpi).topLeft());
        m_printer->paintPage(painter, dpi, page);
    };
    if (commands.turn) {
        pages.turn = [this, turn = commands.turn](bool landscape) {
            turn(landscape);
            startPrinter();
        };
    }
    if (commands.pageSetup) {
        pages.pageSetup = [this, setUp = commands.pageSetup](QWidget&) {
            if (!setUp()) {
                return false;
            }
            startPrinter();
            return true;
        };
    }
    if (commands.print) {
        // Only records the choice and reports success; printing happens after the preview closes.
        pages.print = [this](QWidget&) { return m_printChosen = true; };
    }
    setPages(std::move(pages));
}

void GridPreview::startPrinter() {
    m_printer.emplace(m_grid, m_selectedOnly, std::function<bool()>{},
                      GridPrinter::Widths::InSteps);
    // A printer whose constructor already measured every row needs no timer; otherwise one step
    // runs at once and the timer repeats steps.
    if (!m_printer->isMeasured()) {
        measureStep();
        m_measure->start(0);
    }
}

void GridPreview::measureStep() {
    if (m_printer->measureMore(MeasureStepMs)) {
        m_measure->stop();
        setNote(QString());
        // Repaints at the final widths, since the page count may have changed.
        pagesChanged();  // at the final widths; the page count may have changed
        return;
    }
    // The floor of 1 avoids dividing by zero with no rows; for example, 2500 of 10000 rows
    // measured shows 25%.
    const qint64 rows = qMax<qint64>(1, m_printer->rowCount());
    setNote(tr("(measuring the rows: %1%)").arg(m_printer->rowsMeasured() * 100 / rows));
}

QString GridPreview::pageText() const {
    return tr("Page %1 of %2").arg(currentPage() + 1).arg(pageCount());
}

}  // namespace ui
