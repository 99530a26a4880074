#pragma once

#include <QDialog>
#include <QImage>
#include <QSizeF>
#include <array>
#include <functional>
#include <utility>

#include "platform/ui/PreviewArea.h"

class QAction;
class QComboBox;
class QIntValidator;
class QLabel;
class QLineEdit;
class QPainter;
class QToolBar;

namespace ui {

// What a print preview shows, and what else it offers.
struct PreviewPages {
    std::function<int()> count;
    // The sheet in points, as it lies (landscape: wider than high).
    std::function<QSizeF()> sheet;
    // Paints a page (from 0) on a painter whose device has `dpi` dots per inch, with the origin
    // at the sheet's top left corner.
    std::function<void(QPainter& painter, int dpi, int page)> paint;
    // The commands besides; one left empty is offered disabled.
    std::function<void(bool landscape)> turn;         // lays the pages out on the sheet turned
    std::function<bool(QWidget& preview)> pageSetup;  // true when the pages changed
    std::function<bool(QWidget& preview)> print;      // true when printed: the preview closes
};

// The whole sheet of a page at a resolution.
QImage sheetImage(const PreviewPages& pages, int page, int dpi);

// The program's one print preview, whatever it previews: a toolbar (fit width, fit page, zoom,
// portrait and landscape, first, previous, page number, next and last page, one page, facing
// pages or all pages, page setup, print) over the pages. It opens, sized by
// sizeAsPrintPreview, with its first page whole.
class PrintPreview : public QDialog {
    Q_OBJECT
  public:
    explicit PrintPreview(PreviewPages pages, QWidget* parent = nullptr);

    // The pages' count or sheet changed.
    void pagesChanged();

    int pageCount() const;
    int currentPage() const;  // from 0
    void showPage(int page);
    double zoomFactor() const;  // 1: the sheet at its size on the screen
    // The whole sheet of a page at a resolution.
    QImage renderPage(int page, int dpi) const;

    QToolBar& toolBar() const { return *m_toolBar; }
    PreviewArea& area() const { return *m_area; }
    // A word after the title ("(measuring the rows: 40%)"), empty for none.
    void setNote(const QString& text);

  protected:
    // For a preview whose pages are ready only once it is built: given by setPages.
    explicit PrintPreview(QWidget* parent);
    void setPages(PreviewPages pages);
    void showEvent(QShowEvent* event) override;

  private:
    void build();
    std::array<std::pair<QAction*, PreviewArea::Layout>, 3> layoutActions() const;
    void updateControls();
    void zoomBy(double factor);
    void zoomTyped();
    void pageTyped();
    void turn(bool landscape);

    PreviewPages m_pages;
    bool m_opened = false;
    PreviewArea* m_area = nullptr;
    QToolBar* m_toolBar = nullptr;
    QComboBox* m_zoomBox = nullptr;
    QLineEdit* m_pageEdit = nullptr;
    QIntValidator* m_pageRange = nullptr;
    QLabel* m_pageCount = nullptr;
    QAction* m_fitWidth = nullptr;
    QAction* m_fitPage = nullptr;
    QAction* m_zoomIn = nullptr;
    QAction* m_zoomOut = nullptr;
    QAction* m_portrait = nullptr;
    QAction* m_landscape = nullptr;
    QAction* m_first = nullptr;
    QAction* m_previous = nullptr;
    QAction* m_next = nullptr;
    QAction* m_last = nullptr;
    QAction* m_single = nullptr;
    QAction* m_facing = nullptr;
    QAction* m_all = nullptr;
    QAction* m_pageSetup = nullptr;
    QAction* m_print = nullptr;
};

}  // namespace ui
