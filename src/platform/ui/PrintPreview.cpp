/*
 * Builds the print-preview dialog: a toolbar of actions and edit boxes over a PreviewArea that
 * draws the pages through the callbacks of a PreviewPages. build() creates every control and wires
 * it either to the area or to a PreviewPages callback. The area's viewChanged signal, and each
 * command handled here, end in updateControls, which derives every check, enabled state and text
 * again from the area and the pages. Any change in page count or sheet must pass through
 * pagesChanged, which repaints the area, widens the page validator and resizes the page box.
 * sheetImage renders one page into an image at a chosen resolution, apart from the screen view.
 */
#include "platform/ui/PrintPreview.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QDoubleValidator>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "platform/ui/PreviewArea.h"
#include "platform/ui/ScreenFit.h"

namespace ui {

namespace {

// Zoom in multiplies by this and zoom out divides by it, so 100% steps to 125%, then to 156.25%.
constexpr double kZoomStep = 1.25;
constexpr double kPointsPerInch = 72.0;
const double kZoomChoices[] = {12.5, 25, 50, 100, 125, 150, 200, 400, 800};  // percent

// The toolkit's own pictures of the print-preview commands, or the desktop theme's.
QIcon previewIcon(const char* name) {
    const QString prefix = QStringLiteral(":/qt-project.org/dialogs/qprintpreviewdialog/images/");
    QIcon icon = QIcon::fromTheme(QLatin1String(name));
    icon.addFile(prefix + QLatin1String(name) + QStringLiteral("-24.png"), QSize(24, 24));
    icon.addFile(prefix + QLatin1String(name) + QStringLiteral("-32.png"), QSize(32, 32));
    return icon;
}

}  // namespace

// Pixel size is points / 72 * dpi, rounded. For example, a 595 x 842 point sheet at 96 dpi gives
// 793 x 1123 pixels. The image is filled white first because a fresh RGB32 image has undefined
// contents.
QImage sheetImage(const PreviewPages& pages, int page, int dpi) {
    const QSizeF points = pages.sheet();
    QImage image(QSize(qRound(points.width() / kPointsPerInch * dpi),
                       qRound(points.height() / kPointsPerInch * dpi)),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    // The image's dots per meter are derived from dpi / 0.0254 (96 dpi gives 3780), so the
    // painter's device reports the same resolution that paint is given.
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    pages.paint(painter, dpi, page);
    return image;
}

// build() runs first so the area and controls exist when setPages reaches pagesChanged. The area
// keeps a reference to m_pages, and move-assignment keeps that member at the same address.
PrintPreview::PrintPreview(PreviewPages pages, QWidget* parent) : QDialog(parent) {
    build();
    setPages(std::move(pages));
}

// Until setPages runs, m_pages is empty: pageCount is 0 and every optional command is disabled.
PrintPreview::PrintPreview(QWidget* parent) : QDialog(parent) {
    build();
}

void PrintPreview::build() {
    setObjectName(QStringLiteral("PrintPreview"));
    setWindowTitle(tr("Print Preview"));
    // The area is handed the member itself, not a copy, so setPages later changes what it shows.
    m_area = new PreviewArea(m_pages, this);
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("previewBar"));
    const auto add = [this](const char* name, const QString& text, const char* icon) {
        QAction* action = m_toolBar->addAction(previewIcon(icon), text);
        action->setObjectName(QLatin1String(name));
        return action;
    };

    // One of a group checked at a time.
    const auto choice = [this](std::initializer_list<QAction*> actions) {
        auto* group = new QActionGroup(this);
        for (QAction* action : actions) {
            action->setCheckable(true);
            group->addAction(action);
        }
        return group;
    };

    m_fitWidth = add("fitWidthAction", tr("Fit width"), "zoom-fit-width");
    m_fitPage = add("fitPageAction", tr("Fit page"), "zoom-fit-page");
    // A zoom of one's own fits neither way.
    choice({m_fitWidth, m_fitPage})
        ->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    connect(m_fitWidth, &QAction::triggered, this,
            [this] { m_area->setFit(PreviewArea::Fit::Width); });
    connect(m_fitPage, &QAction::triggered, this,
            [this] { m_area->setFit(PreviewArea::Fit::Page); });
    m_toolBar->addSeparator();

    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("zoomFactor"));
    m_zoomBox->setAccessibleName(tr("Zoom"));
    m_zoomBox->setEditable(true);
    // The box's text is a control of its own to a screen reader.
    m_zoomBox->lineEdit()->setAccessibleName(tr("Zoom"));
    m_zoomBox->setInsertPolicy(QComboBox::NoInsert);
    // Room for seven characters, such as "1000.0%", the widest text at the 1000% upper clamp with
    // one decimal.
    m_zoomBox->setMinimumContentsLength(7);
    for (const double percent : kZoomChoices) {
        // Each item reads as, for example, "12.5%"; zoomTyped strips the sign again.
        m_zoomBox->addItem(QStringLiteral("%1%").arg(percent));
    }
    // Choosing a list item and finishing an edit in the box's text both end in zoomTyped.
    connect(m_zoomBox, &QComboBox::textActivated, this, &PrintPreview::zoomTyped);
    connect(m_zoomBox->lineEdit(), &QLineEdit::editingFinished, this, &PrintPreview::zoomTyped);
    m_toolBar->addWidget(m_zoomBox);
    m_zoomOut = add("zoomOutAction", tr("Zoom out"), "zoom-out");
    m_zoomIn = add("zoomInAction", tr("Zoom in"), "zoom-in");
    connect(m_zoomOut, &QAction::triggered, this, [this] { zoomBy(1 / kZoomStep); });
    connect(m_zoomIn, &QAction::triggered, this, [this] { zoomBy(kZoomStep); });
    m_toolBar->addSeparator();

    m_portrait = add("portraitAction", tr("Portrait"), "layout-portrait");
    m_landscape = add("landscapeAction", tr("Landscape"), "layout-landscape");
    choice({m_portrait, m_landscape});
    connect(m_portrait, &QAction::triggered, this, [this] { turn(false); });
    connect(m_landscape, &QAction::triggered, this, [this] { turn(true); });
    m_toolBar->addSeparator();

    m_first = add("firstPageAction", tr("First page"), "go-first");
    m_previous = add("prevPageAction", tr("Previous page"), "go-previous");
    m_pageEdit = new QLineEdit(this);
    m_pageEdit->setObjectName(QStringLiteral("pageNumEdit"));
    m_pageEdit->setAccessibleName(tr("Page"));
    m_pageEdit->setAlignment(Qt::AlignRight);
    m_pageEdit->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The range starts as 1..1; pagesChanged raises its top to the page count.
    m_pageRange = new QIntValidator(1, 1, m_pageEdit);
    m_pageEdit->setValidator(m_pageRange);
    connect(m_pageEdit, &QLineEdit::editingFinished, this, &PrintPreview::pageTyped);
    m_pageCount = new QLabel(this);
    m_pageCount->setObjectName(QStringLiteral("pageNumLabel"));
    m_toolBar->addWidget(m_pageEdit);
    m_toolBar->addWidget(m_pageCount);
    m_next = add("nextPageAction", tr("Next page"), "go-next");
    m_last = add("lastPageAction", tr("Last page"), "go-last");
    connect(m_first, &QAction::triggered, this, [this] { showPage(0); });
    // From page 0 this would ask for page -1, but updateControls enables previous only when the
    // page is above 0.
    connect(m_previous, &QAction::triggered, this, [this] { showPage(currentPage() - 1); });
    connect(m_next, &QAction::triggered, this, [this] { showPage(currentPage() + 1); });
    connect(m_last, &QAction::triggered, this, [this] { showPage(pageCount() - 1); });
    m_toolBar->addSeparator();

    m_single = add("singleModeAction", tr("Show single page"), "view-pages-single");
    m_facing = add("facingModeAction", tr("Show facing pages"), "view-pages-facing");
    m_all = add("overviewModeAction", tr("Show overview of all pages"), "view-pages-overview");
    choice({m_single, m_facing, m_all});
    for (const auto& [action, layout] : layoutActions()) {
        // Copied into the lambda by name because a structured binding cannot be captured before
        // C++20.
        connect(action, &QAction::triggered, this, [this, layout = layout] {
            m_area->setLayout(layout);
            updateControls();
        });
    }
    m_toolBar->addSeparator();

    m_pageSetup = add("pageSetupAction", tr("Page setup"), "page-setup");
    m_print = add("printAction", tr("Print"), "printer");
    connect(m_pageSetup, &QAction::triggered, this, [this] {
        // An empty callback does nothing. A true answer means the pages changed, so everything is
        // refreshed.
        if (m_pages.pageSetup && m_pages.pageSetup(*this)) {
            pagesChanged();
        }
    });
    connect(m_print, &QAction::triggered, this, [this] {
        if (m_pages.print && m_pages.print(*this)) {
            // A true answer from print closes the dialog as accepted.
            accept();
        }
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_area, 1);
    connect(m_area, &PreviewArea::viewChanged, this, &PrintPreview::updateControls);
    // Focus given to the dialog goes to the area, so the keys scroll the pages.
    setFocusProxy(m_area);
    sizeAsPrintPreview(*this);
}

void PrintPreview::setPages(PreviewPages pages) {
    m_pages = std::move(pages);
    pagesChanged();
}

void PrintPreview::pagesChanged() {
    m_area->pagesChanged();
    const int count = pageCount();
    m_pageCount->setText(QStringLiteral("/ %1").arg(count));
    // Kept at least 1, so with no pages the range stays 1..1 rather than becoming empty.
    m_pageRange->setTop(std::max(1, count));
    // Width follows the count's digits. For example, 120 pages measures "888" plus the box's
    // minimum hint width for frame and margins.
    const int digits = static_cast<int>(QString::number(count).size());
    m_pageEdit->setFixedWidth(m_pageEdit->fontMetrics().horizontalAdvance(QString(digits, u'8')) +
                              m_pageEdit->minimumSizeHint().width());
    updateControls();
}

void PrintPreview::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // std::exchange returns the old flag, so only the first show resets the layout, fit and page.
    if (!std::exchange(m_opened, true)) {
        // The first page whole, however the preview was left last time.
        m_area->setLayout(PreviewArea::Layout::Single);
        m_area->setFit(PreviewArea::Fit::Page);
        m_area->setCurrentPage(0);
        m_area->setFocus();
    }
}

std::array<std::pair<QAction*, PreviewArea::Layout>, 3> PrintPreview::layoutActions() const {
    return {{{m_single, PreviewArea::Layout::Single},
             {m_facing, PreviewArea::Layout::Facing},
             {m_all, PreviewArea::Layout::All}}};
}

int PrintPreview::pageCount() const {
    // An unset count callback counts as no pages.
    return m_pages.count ? m_pages.count() : 0;
}

int PrintPreview::currentPage() const {
    return m_area->currentPage();
}

void PrintPreview::showPage(int page) {
    m_area->setCurrentPage(page);
}

double PrintPreview::zoomFactor() const {
    return m_area->zoom();
}

QImage PrintPreview::renderPage(int page, int dpi) const {
    return sheetImage(m_pages, page, dpi);
}

void PrintPreview::setNote(const QString& text) {
    setWindowTitle(text.isEmpty() ? tr("Print Preview") : tr("Print Preview %1").arg(text));
}

void PrintPreview::zoomBy(double factor) {
    m_area->setZoom(m_area->zoom() * factor);
}

void PrintPreview::zoomTyped() {
    QString text = m_zoomBox->currentText();
    text.remove(u'%');
    bool ok = false;
    const double percent = text.trimmed().toDouble(&ok);
    // "150%" becomes 150 and a zoom of 1.5. Values are clamped to 1..1000 percent, so "0.5" gives
    // 0.01. Text that is not a number, or is 0 or less, changes nothing; updateControls rewrites
    // the box unless it still has focus.
    if (ok && percent > 0) {
        m_area->setZoom(std::clamp(percent, 1.0, 1000.0) / 100);
    }
    updateControls();
}

void PrintPreview::pageTyped() {
    bool ok = false;
    const int page = m_pageEdit->text().toInt(&ok);
    if (ok) {
        // The box counts from 1 and the area from 0. The validator limits typing to 1..count.
        showPage(page - 1);
    }
    updateControls();
}

void PrintPreview::turn(bool landscape) {
    if (m_pages.turn) {
        // Turning changes the sheet's shape, so the pages are laid out and painted again.
        m_pages.turn(landscape);
        pagesChanged();
    }
}

void PrintPreview::updateControls() {
    const int count = pageCount();
    const int page = currentPage();
    const bool all = m_area->layout() == PreviewArea::Layout::All;
    m_fitWidth->setChecked(m_area->fit() == PreviewArea::Fit::Width);
    m_fitPage->setChecked(m_area->fit() == PreviewArea::Fit::Page);
    m_fitWidth->setEnabled(!all);
    m_fitPage->setEnabled(!all);
    // Left alone while the user types in it, so the text being edited is not replaced.
    if (!m_zoomBox->lineEdit()->hasFocus()) {
        // A zoom of 1.5 reads as "150.0%".
        m_zoomBox->setEditText(QStringLiteral("%1%").arg(m_area->zoom() * 100, 0, 'f', 1));
    }
    const QSizeF sheet = m_pages.sheet ? m_pages.sheet() : QSizeF();
    (sheet.width() > sheet.height() ? m_landscape : m_portrait)->setChecked(true);
    m_portrait->setEnabled(bool(m_pages.turn));
    m_landscape->setEnabled(bool(m_pages.turn));
    m_first->setEnabled(!all && page > 0);
    m_previous->setEnabled(!all && page > 0);
    // With no pages, count - 1 is -1, so next and last stay disabled.
    m_next->setEnabled(!all && page < count - 1);
    m_last->setEnabled(!all && page < count - 1);
    m_pageEdit->setEnabled(!all);
    if (!m_pageEdit->hasFocus()) {
        // Shows 0 when there are no pages, otherwise the page counted from 1.
        m_pageEdit->setText(QString::number(count == 0 ? 0 : page + 1));
    }
    for (const auto& [action, layout] : layoutActions()) {
        action->setChecked(m_area->layout() == layout);
    }
    m_pageSetup->setEnabled(bool(m_pages.pageSetup));
    m_print->setEnabled(bool(m_pages.print));
}

}  // namespace ui
