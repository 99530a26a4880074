/*
 * A scroll area that lays the sheets out in a grid of one, two, or about the square root of the
 * page count columns. The zoom is either set or fitted to the viewport, and the sheets are painted
 * from cached page pictures. Geometry follows from the sheet size in points, the logical DPI and
 * m_zoom, through sheetSize, contentSize, origin and pageRect. layOut recomputes the zoom and
 * scroll ranges, after which setCurrentPage scrolls to the current page. A scroll by the user
 * moves m_current through the vertical bar's signal, which m_scrolling mutes during programmatic
 * scrolls.
 */
#include "platform/ui/PreviewArea.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "platform/ui/PrintPreview.h"

namespace ui {

namespace {
// Between the sheets and around them, pixels.
constexpr int kGap = 10;
// A paint draws pages for this long; the pages left wait for the next paint.
constexpr qint64 kPaintBudgetMs = 40;
// Sheets lower than this show no content: nothing on them could be read.
constexpr int kLeastLegible = 16;
// The resolution a page is drawn at, at the least: small sheets are scaled down from it.
constexpr int kLeastDpi = 24;
constexpr double kPointsPerInch = 72.0;
}  // namespace

PreviewArea::PreviewArea(const PreviewPages& pages, QWidget* parent)
    : QAbstractScrollArea(parent), m_pages(pages) {
    setObjectName(QStringLiteral("previewArea"));
    setAccessibleName(tr("Pages"));
    setBackgroundRole(QPalette::Dark);
    viewport()->setBackgroundRole(QPalette::Dark);
    setFocusPolicy(Qt::StrongFocus);
    // m_scrolling is set while setCurrentPage moves the bars, so the page it chose is not replaced
    // by whichever page the view's middle lands on.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (m_scrolling || pageCount() == 0) {
            return;
        }
        // The page in the middle of the area, the first of its row; one of the row already
        // current stays so.
        const int pitch = sheetSize().height() + kGap;
        // This is the content-relative y of the viewport's middle. A 600 px viewport at origin y
        // -1000 gives 300 + 1000 - 5 = 1295, which is row 3 at a 410 px pitch.
        const int middle = viewport()->height() / 2 - origin().y() - kGap / 2;
        const int row = std::clamp(middle / std::max(1, pitch), 0, rows() - 1);
        // Only a change of row moves the current page, to the first page of that row. A page
        // chosen in the second column therefore survives scrolling within its row.
        if (m_current / columns() != row) {
            m_current = std::min(row * columns(), pageCount() - 1);
        }
        emit viewChanged();
    });
}

int PreviewArea::pageCount() const {
    return m_pages.count ? std::max(0, m_pages.count()) : 0;
}

int PreviewArea::columns() const {
    switch (m_layout) {
        case Layout::Single:
            return 1;
        case Layout::Facing:
            return 2;
        case Layout::All:
            break;
    }
    // For All, 10 pages give ceil(sqrt(10)) = 4 columns and, through rows(), 3 rows.
    return std::max(1, static_cast<int>(std::ceil(std::sqrt(double(pageCount())))));
}

int PreviewArea::rows() const {
    // At least one row, even with no pages, so rows() - 1 stays a valid clamp bound.
    const int count = std::max(1, pageCount());
    return (count + columns() - 1) / columns();
}

QSizeF PreviewArea::sheetAtFullSize() const {
    const QSizeF points = m_pages.sheet ? m_pages.sheet() : QSizeF();
    if (points.isEmpty()) {
        // A missing or empty sheet size becomes 1x1, so fittedZoom never divides by zero.
        return QSizeF(1, 1);
    }
    // Converts points to pixels: a 595 pt width at 96 dpi is about 793 px.
    return QSizeF(points.width() / kPointsPerInch * logicalDpiX(),
                  points.height() / kPointsPerInch * logicalDpiY());
}

QSize PreviewArea::sheetSize() const {
    const QSizeF full = sheetAtFullSize() * m_zoom;
    return QSize(std::max(1, qRound(full.width())), std::max(1, qRound(full.height())));
}

QSize PreviewArea::contentSize() const {
    const QSize sheet = sheetSize();
    return QSize(columns() * (sheet.width() + kGap) + kGap,
                 rows() * (sheet.height() + kGap) + kGap);
}

QPoint PreviewArea::origin() const {
    const QSize content = contentSize();
    const QSize room = viewport()->size();
    return QPoint(content.width() < room.width() ? (room.width() - content.width()) / 2
                                                 : -horizontalScrollBar()->value(),
                  content.height() < room.height() ? (room.height() - content.height()) / 2
                                                   : -verticalScrollBar()->value());
}

QRect PreviewArea::pageRect(int page) const {
    const QSize sheet = sheetSize();
    const int row = page / columns();
    const int column = page % columns();
    return QRect(origin() + QPoint(kGap + column * (sheet.width() + kGap),
                                   kGap + row * (sheet.height() + kGap)),
                 sheet);
}

double PreviewArea::fittedZoom(QSize room) const {
    const QSizeF full = sheetAtFullSize();
    const int across = columns();
    // The width left after columns + 1 gaps, divided by the sheets' total width. A 1000 px room
    // with two 793 px sheets gives (1000 - 30) / 1586, about 0.61.
    const double byWidth = (room.width() - (across + 1) * kGap) / (across * full.width());
    if (m_fit == Fit::Width) {
        return byWidth;
    }
    // A page whole: one row of them, or every row when all pages show.
    const int down = m_layout == Layout::All ? rows() : 1;
    const double byHeight = (room.height() - (down + 1) * kGap) / (down * full.height());
    return std::min(byWidth, byHeight);
}

void PreviewArea::layOut() {
    if (m_fit != Fit::None) {
        // Room without scroll bars; less the vertical bar's width when the fitted pages are
        // taller than the room (fitted, they are never wider).
        const QSize room = maximumViewportSize();
        double zoom = fittedZoom(room);
        const double height = rows() * (sheetAtFullSize().height() * zoom + kGap) + kGap;
        if (height > room.height()) {
            zoom = fittedZoom(room - QSize(verticalScrollBar()->sizeHint().width(), 0));
        }
        // Uses the same bounds as setZoom; a room narrower than its gaps gives a negative fit,
        // which this raises to 0.01.
        m_zoom = std::clamp(zoom, 0.01, 10.0);
    }
    updateScrollBars();
    viewport()->update();
}

void PreviewArea::updateScrollBars() {
    const QSize content = contentSize();
    const QSize room = viewport()->size();
    const QSize sheet = sheetSize();
    horizontalScrollBar()->setRange(0, std::max(0, content.width() - room.width()));
    horizontalScrollBar()->setPageStep(room.width());
    horizontalScrollBar()->setSingleStep(std::max(1, sheet.width() / 20));
    verticalScrollBar()->setRange(0, std::max(0, content.height() - room.height()));
    // A page key goes on by a page when a page fits.
    const int pitch = sheet.height() + kGap;
    // Otherwise a page key moves by the viewport's height, so no stretch of a tall page is
    // skipped.
    verticalScrollBar()->setPageStep(pitch <= room.height() ? pitch : room.height());
    verticalScrollBar()->setSingleStep(std::max(1, sheet.height() / 20));
}

void PreviewArea::pagesChanged() {
    // Cached pictures belong to the old pages, so all of them go.
    m_pictures.clear();
    m_current = std::clamp(m_current, 0, std::max(0, pageCount() - 1));
    layOut();
    setCurrentPage(m_current);
}

void PreviewArea::setFit(Fit fit) {
    m_fit = fit;
    // The page is read before layOut because new ranges can move the scroll bar and, through its
    // signal, m_current. Scrolling comes after layOut, since setValue clamps to the ranges layOut
    // sets.
    const int page = m_current;
    layOut();
    setCurrentPage(page);
}

void PreviewArea::setZoom(double zoom) {
    m_fit = Fit::None;
    m_zoom = std::clamp(zoom, 0.01, 10.0);
    const int page = m_current;
    layOut();
    setCurrentPage(page);
}

void PreviewArea::setLayout(Layout layout) {
    m_layout = layout;
    if (layout == Layout::All) {
        m_fit = Fit::Page;  // every page in sight
    }
    const int page = m_current;
    layOut();
    setCurrentPage(page);
}

int PreviewArea::currentPage() const {
    return m_current;
}

void PreviewArea::setCurrentPage(int page) {
    m_current = std::clamp(page, 0, std::max(0, pageCount() - 1));
    const QRect rect = pageRect(m_current).translated(-origin());  // in the content
    const QSize room = viewport()->size();
    m_scrolling = true;
    // A page that fits with its gaps is centred; a taller one shows from its top gap. The bar
    // clamps values out of range, so the first page never scrolls above 0.
    if (rect.height() + 2 * kGap <= room.height()) {
        verticalScrollBar()->setValue(rect.center().y() - room.height() / 2);
    } else {
        verticalScrollBar()->setValue(rect.top() - kGap);
    }
    if (rect.width() + 2 * kGap <= room.width()) {
        horizontalScrollBar()->setValue(rect.center().x() - room.width() / 2);
    } else {
        horizontalScrollBar()->setValue(rect.left() - kGap);
    }
    m_scrolling = false;
    viewport()->update();
    emit viewChanged();
}

const QImage* PreviewArea::picture(int page, QSize size, bool paintNow) {
    // The cache holds pictures of one size only, so a zoom or pixel-ratio change drops them all.
    if (size != m_pictureSize) {
        m_pictures.clear();
        m_pictureSize = size;
    }
    if (const auto found = m_pictures.find(page); found != m_pictures.end()) {
        return &found->second;
    }
    if (!paintNow) {
        return nullptr;
    }
    // Renders at the resolution that makes the page as wide as the picture, at least kLeastDpi.
    // For example, 793 px over a 595 pt sheet gives 96 dpi.
    const int dpi =
        std::max(kLeastDpi, qRound(size.width() * kPointsPerInch / m_pages.sheet().width()));
    QImage image = sheetImage(m_pages, page, dpi);
    // The rendered size may differ through rounding or the dpi floor. Scaling makes it exactly
    // `size`, the size the cache is kept for.
    if (image.size() != size) {
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return &m_pictures.emplace(page, std::move(image)).first->second;
}

void PreviewArea::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const int count = pageCount();
    if (count == 0 || !m_pages.paint) {
        return;
    }
    const QSize sheet = sheetSize();
    const qreal ratio = devicePixelRatioF();
    const QSize pixels(qRound(sheet.width() * ratio), qRound(sheet.height() * ratio));
    const int pitch = sheet.height() + kGap;
    const QRect shown = event->rect();
    // First row touched by the exposed rect: top 0, origin y -1000 and pitch 410 give (0 + 1000 -
    // 10) / 410 = 2.
    const int firstRow = std::max(0, (shown.top() - origin().y() - kGap) / pitch);
    const int lastRow = std::min(rows() - 1, (shown.bottom() - origin().y()) / pitch);
    QElapsedTimer spent;
    spent.start();
    bool unpainted = false;
    std::vector<int> inSight;
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = 0; column < columns(); ++column) {
            const int page = row * columns() + column;
            const QRect rect = pageRect(page);
            if (page >= count || !rect.intersects(shown)) {
                continue;
            }
            inSight.push_back(page);
            painter.fillRect(rect.translated(3, 3), palette().color(QPalette::Shadow));
            painter.fillRect(rect, Qt::white);
            if (sheet.height() < kLeastLegible) {
                continue;
            }
            // Cached pictures are always drawn. A missing one is rendered only while the 40 ms
            // budget lasts; otherwise its sheet stays white for now.
            const QImage* image = picture(page, pixels, spent.elapsed() < kPaintBudgetMs);
            if (image) {
                painter.drawImage(rect, *image);
            } else {
                unpainted = true;
            }
        }
    }
    // Pictures out of sight go once there are many: a long document holds few.
    constexpr size_t kKept = 24;
    // With 6 pages in sight, the cache may hold 24 pictures before pruning; with 20 in sight, it
    // may hold 40.
    if (m_pictures.size() > std::max(kKept, 2 * inSight.size())) {
        std::erase_if(m_pictures, [&inSight](const auto& entry) {
            return std::find(inSight.begin(), inSight.end(), entry.first) == inSight.end();
        });
    }
    if (unpainted) {
        // A zero timer asks for another paint once this one is over, which renders more of the
        // missing pages with a fresh budget.
        QTimer::singleShot(0, viewport(), qOverload<>(&QWidget::update));
    }
}

void PreviewArea::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    const int page = m_current;
    layOut();
    // With a fixed zoom, the scroll position stays as the resize left it. A fitted zoom changes
    // the layout, so the page is brought back into view.
    if (m_fit != Fit::None) {
        setCurrentPage(page);
    }
}

void PreviewArea::scrollContentsBy(int, int) {
    // Every position comes from origin(), which reads the bars, so the whole viewport is redrawn
    // at the new offset.
    viewport()->update();
}

void PreviewArea::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Home:
            setCurrentPage(0);
            return;
        case Qt::Key_End:
            // With no pages, setCurrentPage clamps -1 to 0.
            setCurrentPage(pageCount() - 1);
            return;
        default:
            QAbstractScrollArea::keyPressEvent(event);
    }
}

}  // namespace ui
