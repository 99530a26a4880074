#pragma once

#include <QPointF>
#include <QPrinter>
#include <QRectF>
#include <memory>

#include "platform/ui/PrintPreview.h"

class QTextDocument;

// A text document on a printer's pages as its print lays it out (two-centimetre margins, the
// page number at the foot), for the print preview: laid out once, a page painted when asked
// for. Turning the sheet, the page setup and the print work on the preview's own printer.
class DocumentPages {
  public:
    // `document` outlives the pages.
    explicit DocumentPages(const QTextDocument& document);
    ~DocumentPages();
    DocumentPages(const DocumentPages&) = delete;
    DocumentPages& operator=(const DocumentPages&) = delete;

    // What the preview shows and does; refers to this object.
    ui::PreviewPages pages();

  private:
    void layOut();
    void paint(QPainter& painter, int dpi, int page) const;

    const QTextDocument& m_source;
    QPrinter m_printer{QPrinter::HighResolution};
    std::unique_ptr<QTextDocument> m_laidOut;
    QRectF m_body;         // a page's text area, printer dots
    QPointF m_pageNumber;  // where a page's number ends, printer dots
};
