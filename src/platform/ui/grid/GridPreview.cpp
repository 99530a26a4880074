#include "platform/ui/grid/GridPreview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/ui/ScreenFit.h"
#include "platform/ui/grid/DataGrid.h"

namespace ui {

namespace {
// How long each step of measuring the rows holds the dialog.
constexpr int MeasureStepMs = 20;
}  // namespace

GridPreview::GridPreview(const DataGrid& grid, bool selectedOnly, QWidget* parent)
    : QDialog(parent),
      m_printer(grid, selectedOnly, {}, GridPrinter::Widths::InSteps),
      m_sheet(new QLabel),
      m_position(new QLabel),
      m_measuring(new QLabel),
      m_scroll(new QScrollArea),
      m_measure(new QTimer(this)) {
    setWindowTitle(tr("Print Preview"));
    auto* bar = new QHBoxLayout;
    const auto button = [this, bar](const QString& text, auto action) {
        auto* b = new QPushButton(text, this);
        connect(b, &QPushButton::clicked, this, action);
        bar->addWidget(b);
    };
    button(tr("&First"), [this] { showPage(0); });
    button(tr("&Previous"), [this] { showPage(m_page - 1); });
    button(tr("&Next"), [this] { showPage(m_page + 1); });
    button(tr("&Last"), [this] { showPage(pageCount() - 1); });
    bar->addWidget(m_position);
    bar->addWidget(m_measuring);
    bar->addStretch();
    button(tr("Zoom &In"), [this] { setZoom(m_zoom * 1.25); });
    button(tr("Zoom &Out"), [this] { setZoom(m_zoom / 1.25); });
    button(tr("&Close"), [this] { accept(); });

    m_sheet->setAlignment(Qt::AlignCenter);
    m_scroll->setWidget(m_sheet);
    m_scroll->setWidgetResizable(true);
    m_scroll->setBackgroundRole(QPalette::Dark);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);
    sizeAsPrintPreview(*this);
    refresh();
    connect(m_measure, &QTimer::timeout, this, &GridPreview::measureStep);
    if (!m_printer.isMeasured()) {
        measureStep();
        m_measure->start(0);
    }
}

void GridPreview::measureStep() {
    if (m_printer.measureMore(MeasureStepMs)) {
        m_measure->stop();
        m_measuring->clear();
        showPage(m_page);  // at the final widths; the page count may have changed
        return;
    }
    const qint64 rows = qMax<qint64>(1, m_printer.rowCount());
    m_measuring->setText(
        tr("(measuring the rows: %1%)").arg(m_printer.rowsMeasured() * 100 / rows));
}

QString GridPreview::pageText() const {
    return tr("Page %1 of %2").arg(m_page + 1).arg(pageCount());
}

void GridPreview::showPage(int page) {
    m_page = qBound(0, page, pageCount() - 1);
    refresh();
}

void GridPreview::setZoom(double zoom) {
    m_zoom = qBound(0.25, zoom, 4.0);
    refresh();
}

QImage GridPreview::renderPage(int page, int dpi) {
    const QPageLayout layout = m_printer.pageLayout();
    const QRect sheet = layout.fullRectPixels(dpi);
    const QRect area = layout.paintRectPixels(dpi);
    QImage image(sheet.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    const int dotsPerMeter = static_cast<int>(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(area.topLeft());
    m_printer.paintPage(painter, dpi, page);
    return image;
}

void GridPreview::refresh() {
    const int dpi = qMax(24, static_cast<int>(logicalDpiX() * m_zoom));
    m_sheet->setPixmap(QPixmap::fromImage(renderPage(m_page, dpi)));
    m_position->setText(pageText());
}

}  // namespace ui
