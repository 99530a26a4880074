#include "reference/PdfViewer.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#ifdef TARVO02_HAVE_QTPDF
#include <QPdfDocument>
#include <QPdfView>
#endif

namespace PdfViewer {

namespace {

QPointer<QWidget> g_window;
bool g_opened = false;

#ifdef TARVO02_HAVE_QTPDF
class Window : public QWidget {
  public:
    Window() : m_document(new QPdfDocument(this)), m_view(new QPdfView(this)) {
        setObjectName(QStringLiteral("pdfMapViewer"));
        setAttribute(Qt::WA_DeleteOnClose);
        m_view->setObjectName(QStringLiteral("pdfView"));
        m_view->setDocument(m_document);
        m_view->setPageMode(QPdfView::PageMode::MultiPage);
        m_view->setZoomMode(QPdfView::ZoomMode::FitInView);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_view);
        resize(640, 720);
    }
    bool load(const QString& path) {
        m_document->close();
        return m_document->load(path) == QPdfDocument::Error::None;
    }

  private:
    QPdfDocument* m_document;
    QPdfView* m_view;
};
#else
// Without the PDF module the viewer says where the map is instead of drawing it.
class Window : public QWidget {
  public:
    Window() : m_text(new QLabel(this)) {
        setObjectName(QStringLiteral("pdfMapViewer"));
        setAttribute(Qt::WA_DeleteOnClose);
        m_text->setWordWrap(true);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(m_text);
        resize(400, 120);
    }
    bool load(const QString& path) {
        m_text->setText(QStringLiteral("This build cannot show PDF files: %1").arg(path));
        return false;
    }

  private:
    QLabel* m_text;
};
#endif

}  // namespace

QWidget* show(const QString& hostPath, const QString& title) {
    if (!g_window) {
        g_window = new Window;
    }
    auto* viewer = static_cast<Window*>(g_window.data());
    g_opened = viewer->load(hostPath);
    viewer->setWindowTitle(title);
    viewer->show();
    viewer->raise();
    return viewer;
}

QWidget* window() {
    return g_window;
}

bool lastFileOpened() {
    return g_opened;
}

}  // namespace PdfViewer
