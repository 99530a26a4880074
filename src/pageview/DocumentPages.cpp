#include "pageview/DocumentPages.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QScreen>
#include <QTextDocument>
#include <QTextFrame>
#include <cmath>

#include "platform/ui/Dialogs.h"

namespace {

constexpr double kCentimetresPerInch = 2.54;
constexpr double kPointsPerInch = 72.0;

// The resolution the document's lengths are given in: the screen's.
double sourceDpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchX() : 96.0;
}

}  // namespace

DocumentPages::DocumentPages(const QTextDocument& document) : m_source(document) {
    layOut();
}

DocumentPages::~DocumentPages() = default;

void DocumentPages::layOut() {
    // As the document's own print lays out a document without pages of its own: on the
    // printer's text area, two centimetres inside it, and a paper without margins gets two
    // millimetres.
    const QMarginsF margins = m_printer.pageLayout().margins(QPageLayout::Millimeter);
    if (margins.isNull()) {
        m_printer.setPageMargins(QMarginsF(2, 2, 2, 2), QPageLayout::Millimeter);
    }
    // A child of the document, it loads the page's pictures as the document does.
    m_laidOut.reset(m_source.clone(const_cast<QTextDocument*>(&m_source)));
    m_laidOut->documentLayout()->setPaintDevice(&m_printer);
    const double dpi = sourceDpi();
    const int across = static_cast<int>(2 / kCentimetresPerInch * dpi);
    const int down = across;
    QTextFrameFormat frame = m_laidOut->rootFrame()->frameFormat();
    frame.setLeftMargin(across);
    frame.setRightMargin(across);
    frame.setTopMargin(down);
    frame.setBottomMargin(down);
    m_laidOut->rootFrame()->setFrameFormat(frame);

    m_body = QRectF(0, 0, m_printer.width(), m_printer.height());
    const double scale = m_printer.logicalDpiX() / dpi;
    m_pageNumber = QPointF(m_body.width() - across * scale,
                           m_body.height() - down * scale +
                               QFontMetrics(m_laidOut->defaultFont(), &m_printer).ascent() +
                               5 * m_printer.logicalDpiY() / kPointsPerInch);
    m_laidOut->setPageSize(m_body.size());
}

ui::PreviewPages DocumentPages::pages() {
    ui::PreviewPages pages;
    pages.count = [this] { return m_laidOut->pageCount(); };
    pages.sheet = [this] { return m_printer.pageLayout().fullRect(QPageLayout::Point).size(); };
    pages.paint = [this](QPainter& painter, int dpi, int page) { paint(painter, dpi, page); };
    pages.turn = [this](bool landscape) {
        m_printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        layOut();
    };
    pages.pageSetup = [this](QWidget& preview) {
        QPageSetupDialog dialog(&m_printer, &preview);
        if (ui::runModal(dialog) != QDialog::Accepted) {
            return false;
        }
        layOut();
        return true;
    };
    pages.print = [this](QWidget& preview) {
        QPrintDialog dialog(&m_printer, &preview);
        if (ui::runModal(dialog) != QDialog::Accepted) {
            return false;
        }
        m_source.print(&m_printer);
        return true;
    };
    return pages;
}

void DocumentPages::paint(QPainter& painter, int dpi, int page) const {
    // In printer dots, from the corner of its text area, as the print paints it.
    const double scale = double(dpi) / m_printer.resolution();
    painter.scale(scale, scale);
    painter.translate(m_printer.pageRect(QPrinter::DevicePixel).topLeft());
    const QRectF view(0, page * m_body.height(), m_body.width(), m_body.height());
    painter.translate(m_body.left(), m_body.top() - view.top());
    painter.setClipRect(view);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = view;
    context.palette.setColor(QPalette::Text, Qt::black);
    m_laidOut->documentLayout()->draw(&painter, context);

    // The page number, in a font sized in the printer's dots, as the painter's device differs.
    painter.setClipping(false);
    QFont font = m_laidOut->defaultFont();
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : 12;
    font.setPixelSize(std::max(1, qRound(points * m_printer.logicalDpiY() / kPointsPerInch)));
    painter.setFont(font);
    const QString number = QString::number(page + 1);
    painter.drawText(QPointF(m_pageNumber.x() - QFontMetricsF(font).horizontalAdvance(number),
                             m_pageNumber.y() + view.top()),
                     number);
}
