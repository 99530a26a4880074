/*
 * Shows a report in a widget. setReport checks the design, then reads the rows on a background
 * thread, waiting only until the snapshot is taken. rowsRead, back on the event loop, hands the
 * rows to a Paginator, which a zero-interval timer advances kSliceRows rows per pass. Pages are
 * made on demand, and a few are cached in m_shown, which is trimmed whenever newly placed rows
 * change earlier pages. Print, preview and export first force reading and layout to finish through
 * completePages. m_generation ties each reading thread to the setReport that started it, so a late
 * result from an older report is ignored.
 */
#include "platform/report/ReportView.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <future>
#include <thread>

#include "platform/base/AppError.h"
#include "platform/base/CurrentError.h"
#include "platform/base/HandOff.h"
#include "platform/fs/Paths.h"
#include "platform/report/Paginator.h"
#include "platform/report/PdfExport.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/PrintPreview.h"

namespace report {

namespace {

// Rows laid out per pass of the event loop: a few milliseconds of work.
constexpr qint64 kSliceRows = 250;
// Kept ascending: applyZoom counts the smaller ones to find where an odd zoom goes in the box.
const int kZooms[] = {50, 75, 100, 125, 150, 200, 300};
constexpr int kMinZoom = 10, kMaxZoom = 800;

// Paints `count` pages into `target` of the device's pages, one made and dropped at a time;
// `progress` gets the pages done and stops the painting by returning false.
bool PaintPages(QPainter& painter, int count, QSizeF size, const PageSource& pages,
                QPagedPaintDevice& device, const QRectF& target,
                const std::function<bool(int)>& progress = {}) {
    // `progress` is asked before each page with the count done so far; false stops before painting
    // that page.
    for (int i = 0; i < count; ++i) {
        if (progress && !progress(int(i))) {
            return false;
        }
        if (i > 0) {
            device.newPage();
        }
        painter.save();
        painter.translate(target.topLeft());
        // A uniform scale fitting the page into the target. A 612×792-point page on 5100×6600
        // paper pixels gives min(8.33, 8.33) = 8.33.
        const double scale =
            std::min(target.width() / size.width(), target.height() / size.height());
        painter.scale(scale, scale);
        PaintPage(painter, pages(i));
        painter.restore();
    }
    return true;
}

// Progress of a long print or export, with Cancel; it shows only when the work lasts.
std::unique_ptr<QProgressDialog> ProgressFor(QWidget* parent, const QString& label, int pages) {
    auto dialog = std::make_unique<QProgressDialog>(label, QObject::tr("Cancel"), 0, pages, parent);
    dialog->setWindowModality(Qt::WindowModal);
    // The dialog appears only if the work lasts longer than half a second.
    dialog->setMinimumDuration(500);
    return dialog;
}

}  // namespace

// The page shown, at the view's zoom; clicks become the view's objectClicked.
class PageWidget : public QWidget {
  public:
    explicit PageWidget(ReportView& view) : QWidget(nullptr), m_view(view) {
        setObjectName(QStringLiteral("ReportPage"));
        setBackgroundRole(QPalette::Base);
        setAutoFillBackground(true);
    }

    // Pixels per point: zoom fraction × logical DPI / 72. At 150% and 96 dpi, 1.5 × 96 / 72 = 2.0.
    double scale() const { return m_view.zoom() / 100.0 * logicalDpiX() / 72.0; }

    void updateSize() {
        const QSizeF size = m_view.pageSize() * scale();
        // Kept at least 1×1 even when there is no page size yet.
        setFixedSize(size.toSize().expandedTo(QSize(1, 1)));
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        const int page = m_view.currentPage();
        if (page < 0 || page >= m_view.pageCount()) {
            return;
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.scale(scale(), scale());
        PaintPage(painter, m_view.page(page));
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            // The click is turned from widget pixels back into page points before the hit test.
            m_view.clickAt(m_view.currentPage(), event->position() / scale());
        }
    }

  private:
    ReportView& m_view;
};

ReportView::ReportView(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ReportToolbar"));
    layout->addWidget(bar);

    // No standard picture says print or PDF: those buttons show their text.
    auto addAction = [&](const char* name, const QString& text,
                         std::optional<QStyle::StandardPixmap> icon, auto slot) {
        QAction* action =
            icon ? bar->addAction(style()->standardIcon(*icon), text) : bar->addAction(text);
        action->setObjectName(QLatin1String(name));
        action->setToolTip(text);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    m_groupButton =
        bar->addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView), tr("Group Tree"));
    m_groupButton->setObjectName(QStringLiteral("actGroupTree"));
    m_groupButton->setToolTip(m_groupButton->text());
    m_groupButton->setCheckable(true);
    // Follows the button's state however it changed: a screen reader's toggle is no click.
    connect(m_groupButton, &QAction::toggled, this,
            [this](bool shown) { setGroupTreeVisible(shown); });
    bar->addSeparator();
    m_first = addAction("actFirstPage", tr("First Page"), QStyle::SP_MediaSkipBackward,
                        [this] { firstPage(); });
    m_previous = addAction("actPreviousPage", tr("Previous Page"), QStyle::SP_MediaSeekBackward,
                           [this] { previousPage(); });
    m_pageLabel = new QLabel(bar);
    m_pageLabel->setObjectName(QStringLiteral("lblPage"));
    m_pageLabel->setContentsMargins(6, 0, 6, 0);
    bar->addWidget(m_pageLabel);
    m_next = addAction("actNextPage", tr("Next Page"), QStyle::SP_MediaSeekForward,
                       [this] { nextPage(); });
    m_last = addAction("actLastPage", tr("Last Page"), QStyle::SP_MediaSkipForward,
                       [this] { lastPage(); });
    bar->addSeparator();
    m_zoomBox = new QComboBox(bar);
    m_zoomBox->setObjectName(QStringLiteral("cboZoom"));
    m_zoomBox->setAccessibleName(tr("Zoom"));
    for (const int zoom : kZooms) {
        m_zoomBox->addItem(QStringLiteral("%1%").arg(zoom), zoom);
    }
    m_zoomBox->setCurrentIndex(m_zoomBox->findData(m_zoom));
    connect(m_zoomBox, &QComboBox::activated, this,
            [this](int index) { setZoom(m_zoomBox->itemData(index).toInt()); });
    bar->addWidget(m_zoomBox);
    bar->addSeparator();
    // The commands run through guarded, so a failure becomes a message instead of an exception
    // leaving the slot.
    addAction("actPrint", tr("Print"), std::nullopt, [this] { guarded([this] { print(); }); });
    addAction("actPreview", tr("Print Preview"), std::nullopt,
              [this] { guarded([this] { preview(); }); });
    addAction("actExport", tr("Export to PDF"), std::nullopt,
              [this] { guarded([this] { exportCommand(); }); });
    // A toolbar's buttons take no focus of their own; here Tab reaches each, and Space presses it.
    for (QToolButton* button : bar->findChildren<QToolButton*>()) {
        button->setFocusPolicy(Qt::TabFocus);
    }
    // The page keys work wherever in the view the keys are.
    const std::pair<QAction*, QKeySequence> pageKeys[] = {
        {m_first, QKeySequence(Qt::CTRL | Qt::Key_Home)},
        {m_previous, QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
        {m_next, QKeySequence(Qt::CTRL | Qt::Key_PageDown)},
        {m_last, QKeySequence(Qt::CTRL | Qt::Key_End)}};
    for (const auto& [action, key] : pageKeys) {
        action->setShortcut(key);
        // Added to the view itself with this context, so the keys work while focus is anywhere
        // inside the view.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        QWidget::addAction(action);
    }

    m_splitter = new QSplitter(this);
    layout->addWidget(m_splitter, 1);
    m_groupTree = new QTreeWidget(m_splitter);
    m_groupTree->setObjectName(QStringLiteral("GroupTree"));
    m_groupTree->setAccessibleName(tr("Group Tree"));
    m_groupTree->setHeaderHidden(true);
    m_groupTree->setRootIsDecorated(false);
    connect(m_groupTree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { showPage(item->data(0, Qt::UserRole).toInt()); });
    m_scroll = new QScrollArea(m_splitter);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_pageWidget = new PageWidget(*this);
    m_scroll->setWidget(m_pageWidget);
    // The filter sees the scroll area's resizes (for fit-width zoom) and its key presses (for
    // turning pages).
    m_scroll->installEventFilter(this);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({180, 800});
    m_groupTree->hide();

    m_timer = new QTimer(this);
    // An interval of 0 fires whenever the event loop is idle, so a slice runs between other
    // events.
    m_timer->setInterval(0);
    connect(m_timer, &QTimer::timeout, this, &ReportView::paginateSlice);
    updateControls();
    // The page has the keys when the window opens: PageDown reads on at once.
    m_scroll->setFocus();
}

// The background read of a report's rows; destroying it stops and joins the reader.
struct ReportView::Reading {
    std::future<ReportData> rows;
    // Declared after the future, so it is destroyed first: the jthread asks to stop and joins
    // before the future goes.
    std::jthread thread;
};

ReportView::~ReportView() {
    // Reset first, so the reading thread, which captures this, is joined while the rest of the
    // view still exists.
    m_reading.reset();
}

void ReportView::setReport(const ReportDesign& design) {
    {
        ui::Hourglass busy;
        // A dry run whose stop is true at once: the tables, fields and selection are checked
        // synchronously, so errors throw before the current report is dropped.
        ReadReport(design, {[] { return true; }, {}});  // what can fail before the first row
    }
    // Dropping the previous reading stops and joins its thread before any state is reset.
    m_reading.reset();
    m_timer->stop();
    m_design = design;
    if (m_fitWidth) {
        applyZoom(widthZoom());
    }
    m_data.reset();
    m_paginator.reset();
    m_shown.clear();
    m_page = 0;
    m_showLast = false;
    m_groupsShown = 0;
    m_groupTree->clear();
    updateGroups();
    m_pageWidget->updateSize();

    auto reading = std::make_unique<Reading>();
    std::promise<ReportData> result;
    reading->rows = result.get_future();
    std::promise<void> snapshot;
    auto snapshotTaken = snapshot.get_future();
    // The thread carries its generation; rowsRead ignores any result whose generation is no longer
    // current.
    const int generation = ++m_generation;
    reading->thread = std::jthread([this, design, generation, result = std::move(result),
                                    snapshot = std::move(snapshot)](std::stop_token stop) mutable {
        bool taken = false;
        const auto take = [&] {
            taken = true;
            snapshot.set_value();
        };
        try {
            result.set_value(ReadReport(design, {[&] { return stop.stop_requested(); }, take}));
        } catch (...) {
            result.set_exception(std::current_exception());
        }
        // If ReadReport threw before the snapshot, the promise is still fulfilled so the waiting
        // caller wakes.
        if (!taken) {
            snapshot.set_value();
        }
        // The result is announced with a queued call, so rowsRead runs on the view's thread.
        QMetaObject::invokeMethod(this, handOff([this, generation] { rowsRead(generation); }),
                                  Qt::QueuedConnection);
    });
    // Writes made after setReport returns must not reach the rows.
    snapshotTaken.wait();
    // Set only after the wait, so isComplete stays false from here until rowsRead takes the rows.
    m_reading = std::move(reading);
    updateControls();
    emit pagesChanged(pageCount(), isComplete());
}

void ReportView::rowsRead(int generation) {
    // A stale generation, or a reading already taken by completePages, makes the later queued call
    // do nothing.
    if (!m_reading || generation != m_generation) {
        return;
    }
    // Moved out so isComplete now depends only on the paginator. get() waits for the thread's
    // result if the thread has not yet set it.
    const auto reading = std::move(m_reading);
    // get() rethrows the reader's exception, which guarded reports; m_paginator then stays empty.
    guarded([&] { showRows(std::make_shared<const ReportData>(reading->rows.get())); });
    // Only after a failure: the controls and listeners still learn that reading ended.
    if (!m_paginator) {
        updateControls();
        emit pagesChanged(pageCount(), isComplete());
    }
}

void ReportView::showRows(std::shared_ptr<const ReportData> data) {
    auto paginator = std::make_unique<Paginator>(m_design, data);
    // The first slice is laid out here, so page 0 shows without waiting for the timer.
    paginator->step(kSliceRows);  // the first page at once
    m_data = std::move(data);
    m_paginator = std::move(paginator);
    m_shown.clear();
    updateGroups();
    // Last Page was asked for while reading; it is honoured now if the layout finished in this
    // first slice.
    if (m_showLast && m_paginator->done()) {
        m_showLast = false;
        m_page = pageCount() - 1;
    }
    m_pageWidget->updateSize();
    m_pageWidget->update();
    updateControls();
    if (m_paginator->done()) {
        m_timer->stop();
    } else {
        m_timer->start();
    }
    emit pagesChanged(pageCount(), isComplete());
}

qint64 ReportView::rowCount() const {
    return m_data ? m_data->rowCount() : 0;
}

int ReportView::pageCount() const {
    return m_paginator ? m_paginator->pageCount() : 0;
}

const Page& ReportView::page(int index) const {
    static const Page none;
    if (index < 0 || index >= pageCount()) {
        return none;
    }
    if (const auto found = m_shown.find(index); found != m_shown.end()) {
        return found->second;
    }
    // The few pages about the one shown stay; the view never holds more than these.
    constexpr size_t kKept = 8;
    // When full, the cached index at whichever end lies farther from `index` is dropped. With
    // pages 3..10 cached, asking for 11 drops 3.
    if (m_shown.size() >= kKept) {
        m_shown.erase(std::abs(m_shown.begin()->first - index) >
                              std::abs(std::prev(m_shown.end())->first - index)
                          ? m_shown.begin()
                          : std::prev(m_shown.end()));
    }
    // The returned reference stays valid until that entry is evicted or m_shown is cleared.
    return m_shown.emplace(index, m_paginator->page(index)).first->second;
}

QSizeF ReportView::pageSize() const {
    // Before any rows, the size comes from the design alone.
    return m_paginator ? m_paginator->pageSize() : Paginator::pageSizeOf(m_design);
}

const std::vector<GroupStart>& ReportView::groups() const {
    static const std::vector<GroupStart> none;
    return m_paginator ? m_paginator->groups() : none;
}

// Pages made before the last rows were placed change: the last page grows, and every footer
// learns the page count at the end.
void ReportView::pagesPlaced(int before) {
    if (isComplete()) {
        m_shown.clear();
    } else {
        // Cached pages from before-1 onward are dropped: the former last page may have grown. With
        // before = 5, pages 4 and later go.
        m_shown.erase(m_shown.lower_bound(before - 1), m_shown.end());
    }
}

bool ReportView::isComplete() const {
    return !m_reading && (!m_paginator || m_paginator->done());
}

void ReportView::completePages() {
    if (m_reading) {
        // Blocks until the reading thread is done, then builds the paginator synchronously.
        rowsRead(m_generation);
    }
    if (!isComplete()) {
        const int before = pageCount();
        // A step of the largest count lays out every remaining row.
        m_paginator->step(std::numeric_limits<qint64>::max());
        pagesPlaced(before);
        m_timer->stop();
        updateGroups();
        if (m_showLast) {
            m_showLast = false;
            m_page = pageCount() - 1;
            m_pageWidget->update();
        }
        updateControls();
        emit pagesChanged(pageCount(), true);
    }
}

void ReportView::paginateSlice() {
    const int before = pageCount();
    // A true result from step, or having no paginator, stops the timer.
    if (!m_paginator || m_paginator->step(kSliceRows)) {
        m_timer->stop();
    }
    pagesPlaced(before);
    m_pageWidget->update();
    updateGroups();
    if (isComplete() && m_showLast) {
        m_showLast = false;
        showPage(pageCount() - 1);
    }
    updateControls();
    emit pagesChanged(pageCount(), isComplete());
}

QString ReportView::pageText(int index) const {
    if (index < 0 || index >= pageCount()) {
        return {};
    }
    return PageText(page(index));
}

void ReportView::showPage(int page) {
    // Clamped to the existing pages; with none, page 0.
    page = std::clamp(page, 0, std::max(0, pageCount() - 1));
    if (page != m_page) {
        m_scroll->verticalScrollBar()->setValue(0);  // another page is read from its top
    }
    m_page = page;
    m_pageWidget->update();
    updateControls();
}

void ReportView::firstPage() {
    showPage(0);
}
void ReportView::previousPage() {
    showPage(m_page - 1);
}
void ReportView::nextPage() {
    showPage(m_page + 1);
}

void ReportView::lastPage() {
    // While pages are still laid out, the last one is shown once it exists.
    m_showLast = !isComplete();
    showPage(pageCount() - 1);
}

void ReportView::setZoom(int percent) {
    m_fitWidth = false;
    applyZoom(percent);
}

// The zoom at which the page's whole width shows beside the vertical scroll bar, which is
// counted whether it shows or not, so the page's new height never changes the zoom again.
int ReportView::widthZoom() const {
    // The room excludes the frame on both sides and the scroll bar's width.
    const int room = m_scroll->width() - 2 * m_scroll->frameWidth() -
                     m_scroll->verticalScrollBar()->sizeHint().width();
    const double full = pageSize().width() * m_pageWidget->logicalDpiX() / 72.0;
    // Room 700 px for a 612-point page at 96 dpi (816 px) gives 85%. The cap of 100 means fitting
    // never magnifies.
    return std::clamp(int(room * 100 / full), kMinZoom, 100);
}

void ReportView::applyZoom(int percent) {
    m_zoom = std::clamp(percent, kMinZoom, kMaxZoom);
    // The box holds the usual zooms and, while it is the one shown, a zoom of another value.
    const auto usual = [](int zoom) { return std::ranges::find(kZooms, zoom) != std::end(kZooms); };
    // Walks backwards so removing an item leaves the unvisited indices valid.
    for (int i = m_zoomBox->count() - 1; i >= 0; --i) {
        const int zoom = m_zoomBox->itemData(i).toInt();
        if (zoom != m_zoom && !usual(zoom)) {
            m_zoomBox->removeItem(i);
        }
    }
    int index = m_zoomBox->findData(m_zoom);
    if (index < 0) {
        // Goes after the usual zooms smaller than it: 85 lands at index 2, between 75 and 100.
        index = int(std::ranges::count_if(kZooms, [this](int zoom) { return zoom < m_zoom; }));
        m_zoomBox->insertItem(index, QStringLiteral("%1%").arg(m_zoom), m_zoom);
    }
    m_zoomBox->setCurrentIndex(index);
    m_pageWidget->updateSize();
}

bool ReportView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_scroll) {
        if (event->type() == QEvent::Resize && m_fitWidth) {
            applyZoom(widthZoom());
        } else if (event->type() == QEvent::KeyPress) {
            // True consumes the key; false lets the scroll area scroll as usual.
            return turnPage(static_cast<const QKeyEvent&>(*event));
        }
    }
    return QWidget::eventFilter(watched, event);
}

// PageDown at the foot of a page goes on to the top of the next, PageUp at the top of a page
// back to the foot of the one before: the pages read as one. Elsewhere the keys scroll.
bool ReportView::turnPage(const QKeyEvent& key) {
    QScrollBar& bar = *m_scroll->verticalScrollBar();
    if (key.matches(QKeySequence::MoveToNextPage) && bar.value() == bar.maximum() &&
        m_page + 1 < pageCount()) {
        nextPage();
        return true;
    }
    if (key.matches(QKeySequence::MoveToPreviousPage) && bar.value() == bar.minimum() &&
        m_page > 0) {
        previousPage();
        // showPage put the new page at its top; it is moved to its foot so reading continues
        // upward.
        bar.setValue(bar.maximum());
        return true;
    }
    return false;
}

std::optional<QString> ReportView::textAt(int index, QPointF point) const {
    if (index < 0 || index >= pageCount()) {
        return std::nullopt;
    }
    if (const PageItem* item = ItemAt(page(index), point)) {
        return item->text;
    }
    return std::nullopt;
}

void ReportView::clickAt(int page, QPointF point) {
    if (const auto text = textAt(page, point)) {
        emit objectClicked(*text);
    }
}

void ReportView::exportPdf(const QString& path) {
    exportPdf(path, {});
}

void ReportView::exportPdf(const QString& path, output::OutputOptions options) {
    completePages();
    options.displayPath = path;
    const output::OutputResult result = WritePdf(pageCount(), pageSize(), pageSource(),
                                                 m_design.title, fs::hostPath(path), options);
    if (result.outcome == output::OutputResult::Outcome::Failed) {
        // A failure without an error becomes err::PathFileAccess; other outcomes return without
        // throwing.
        throw result.error.value_or(AppError(err::PathFileAccess));
    }
}

bool ReportView::paintAll(QPrinter& printer, const std::function<bool(int)>& progress) {
    completePages();
    printer.setPageOrientation(m_design.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // The page's own margins are in the layout: the whole paper is the target.
    printer.setFullPage(true);
    QPainter painter(&printer);
    // The target is the whole paper in device pixels, and PaintPages scales the page's points onto
    // it.
    return PaintPages(painter, pageCount(), pageSize(), pageSource(), printer,
                      QRectF(QPointF(0, 0), printer.paperRect(QPrinter::DevicePixel).size()),
                      progress);
}

void ReportView::printTo(QPrinter& printer) {
    paintAll(printer, {});
}

bool ReportView::print() {
    // An optional check can refuse printing before the dialog appears.
    if (m_printerCheck && !m_printerCheck()) {
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (ui::runModal(dialog) != QDialog::Accepted) {
        return false;
    }
    completePages();
    const auto progress = ProgressFor(this, tr("Printing..."), pageCount());
    const bool printed = paintAll(printer, [&](int done) {
        progress->setValue(done);
        return !progress->wasCanceled();
    });
    if (!printed) {
        // A cancelled print is aborted rather than finished with only some pages.
        printer.abort();
    }
    return printed;
}

void ReportView::preview() {
    completePages();
    ui::PreviewPages pages;
    pages.count = [this] { return pageCount(); };
    pages.sheet = [this] { return pageSize(); };
    // Unlike print and export, the preview goes through page(), so it uses and fills the view's
    // page cache.
    pages.paint = [this](QPainter& painter, int dpi, int index) {
        painter.scale(dpi / 72.0, dpi / 72.0);  // the page's unit is the point
        PaintPage(painter, page(index));
    };
    // The design lays the pages out: no other sheet or orientation.
    pages.print = [this](QWidget&) {
        bool printed = false;
        guarded([&] { printed = print(); });
        return printed;
    };
    ui::PrintPreview dialog(std::move(pages), this);
    ui::runModal(dialog);
}

void ReportView::exportCommand() {
    ui::FileDialogRequest request;
    request.title = tr("Export");
    request.filter = QStringLiteral("Portable Document Format (*.pdf)|*.pdf");
    request.overwritePrompt = true;
    const ui::FileDialogResult chosen = ui::showSave(request);
    if (chosen.fileName.isEmpty()) {
        return;
    }
    completePages();
    const auto progress = ProgressFor(this, tr("Exporting..."), pageCount());
    output::OutputOptions options;
    // `done` is the pipeline's count, which here is pages, since each row is one page.
    options.progress = [&](qint64 done, qint64) { progress->setValue(int(done)); };
    options.stopRequested = [&] { return progress->wasCanceled(); };
    exportPdf(chosen.fileName, options);
}

void ReportView::guarded(const std::function<void()>& command) {
    try {
        command();
    } catch (...) {
        // Whatever failed, here or in the reading thread, is said; nothing leaves the event.
        if (m_errorReporter) {
            m_errorReporter();
        } else {
            ui::msgBox(currentError().description(), ui::MsgStyle::Critical);
        }
    }
}

void ReportView::setGroupTreeVisible(bool visible) {
    m_groupTreeWanted = visible;
    // Setting the button re-enters through toggled at most once: the nested call finds the state
    // already set, so it emits nothing.
    m_groupButton->setChecked(visible);
    updateGroups();
}

bool ReportView::groupTreeVisible() const {
    return m_groupTreeWanted;
}

void ReportView::setGroupTreeButtonVisible(bool visible) {
    m_groupButton->setVisible(visible);
}

bool ReportView::groupTreeButtonVisible() const {
    return m_groupButton->isVisible();
}

PageSource ReportView::pageSource() const {
    // Printing and export make each page afresh and drop it: the shown pages stay as they are.
    return [this](int index) { return m_paginator ? m_paginator->page(index) : Page(); };
}

void ReportView::updateGroups() {
    const auto& groups = this->groups();
    // Adds only the groups new since the last call; setReport resets the count along with the
    // tree.
    for (; m_groupsShown < groups.size(); ++m_groupsShown) {
        auto* item = new QTreeWidgetItem(m_groupTree, {groups[m_groupsShown].heading});
        item->setData(0, Qt::UserRole, groups[m_groupsShown].page);
    }
    // An empty pane only takes room from the page.
    m_groupTree->setVisible(m_groupTreeWanted && !groups.empty());
}

void ReportView::updateControls() {
    const int count = pageCount();
    // A "+" after the count means more pages may still come.
    m_pageLabel->setText(count == 0     ? QString()
                         : isComplete() ? tr("Page %1 of %2").arg(m_page + 1).arg(count)
                                        : tr("Page %1 of %2+").arg(m_page + 1).arg(count));
    m_first->setEnabled(m_page > 0);
    m_previous->setEnabled(m_page > 0);
    m_next->setEnabled(m_page + 1 < count);
    // Last stays enabled while the report is incomplete, so it can ask for the page that does not
    // yet exist.
    m_last->setEnabled(m_page + 1 < count || !isComplete());
}

}  // namespace report
