// The PDF view's library, loaded by the program when it first shows a PDF file
// (platform/pdf/PdfView.h): Qt's PDF engine is linked here only.
#include <QPdfDocument>
#include <QPdfView>

#include "platform/pdf/PdfView.h"

namespace {

class DocumentView final : public pdf::View {
  public:
    // Both the parent's: the document made first goes first, before a view it would still
    // tell of its closing.
    explicit DocumentView(QWidget* parent)
        : m_document(new QPdfDocument(parent)), m_view(new QPdfView(parent)) {
        m_view->setObjectName(QStringLiteral("pdfView"));
        m_view->setDocument(m_document);
        m_view->setPageMode(QPdfView::PageMode::MultiPage);
        m_view->setZoomMode(QPdfView::ZoomMode::FitInView);
    }

    QWidget* widget() const override { return m_view; }

    bool open(const QString& path) override {
        if (m_document->load(path) == QPdfDocument::Error::None && m_document->pageCount() > 0) {
            return true;
        }
        m_document->close();
        return false;
    }

    void close() override { m_document->close(); }

  private:
    QPdfDocument* m_document;
    QPdfView* m_view;
};

}  // namespace

extern "C" Q_DECL_EXPORT pdf::View* tarvo02_pdf_view(QWidget* parent) {
    return new DocumentView(parent);
}
