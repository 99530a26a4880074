#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QSize>
#include <map>

namespace ui {

struct PreviewPages;

// The sheets of a print preview on a grey ground, one under another, two side by side or all
// at once. A page is painted when it comes into sight and kept while it stays near, so a
// document of any length shows at once; pages a paint has no time left for follow in the next.
class PreviewArea : public QAbstractScrollArea {
    Q_OBJECT
  public:
    enum class Fit { None, Width, Page };  // what the zoom follows as the area's size changes
    enum class Layout { Single, Facing, All };

    // `pages` outlives the area.
    explicit PreviewArea(const PreviewPages& pages, QWidget* parent = nullptr);

    // The pages' count or sheet changed: every page is painted again.
    void pagesChanged();

    Fit fit() const { return m_fit; }
    void setFit(Fit fit);
    double zoom() const { return m_zoom; }  // 1: the sheet at its size on the screen
    void setZoom(double zoom);              // no fit from now on
    Layout layout() const { return m_layout; }
    void setLayout(Layout layout);

    int currentPage() const;  // from 0
    // Scrolls a page (from 0) into the middle of the area.
    void setCurrentPage(int page);
    // Where a page's sheet stands in the viewport.
    QRect pageRect(int page) const;

  signals:
    // The zoom, the current page or the page count changed.
    void viewChanged();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    int pageCount() const;
    int columns() const;
    int rows() const;
    QSizeF sheetAtFullSize() const;  // pixels at zoom 1
    QSize sheetSize() const;         // pixels at the zoom
    QSize contentSize() const;
    QPoint origin() const;  // the content's top left corner in the viewport
    // The zoom the fit asks for in a viewport of `room`.
    double fittedZoom(QSize room) const;
    // Zoom from the fit, then the scroll bars' ranges.
    void layOut();
    void updateScrollBars();
    // The page's picture at `size`, painted now when `paintNow`; null when it is not there.
    const QImage* picture(int page, QSize size, bool paintNow);

    const PreviewPages& m_pages;
    Fit m_fit = Fit::Page;
    Layout m_layout = Layout::Single;
    double m_zoom = 1.0;
    int m_current = 0;
    bool m_scrolling = false;          // setCurrentPage moves the bars
    std::map<int, QImage> m_pictures;  // by page, all of m_pictureSize
    QSize m_pictureSize;
};

}  // namespace ui
