#include "reference/PdfViewer.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#ifdef TARVO02_HAVE_QTPDF
#include <QPdfDocument>
#include <QPdfView>
#endif

PdfPane::PdfPane(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
#ifdef TARVO02_HAVE_QTPDF
    m_document = new QPdfDocument(this);
    auto* view = new QPdfView(this);
    view->setObjectName(QStringLiteral("pdfView"));
    view->setDocument(m_document);
    view->setPageMode(QPdfView::PageMode::MultiPage);
    view->setZoomMode(QPdfView::ZoomMode::FitInView);
    m_view = view;
#else
    auto* label = new QLabel(this);
    label->setWordWrap(true);
    m_view = label;
#endif
    m_view->setAccessibleName(QStringLiteral("Map"));
    layout->addWidget(m_view);
}

bool PdfPane::load(const QString& hostPath) {
    clear();
    m_file = hostPath;
#ifdef TARVO02_HAVE_QTPDF
    return m_document->load(hostPath) == QPdfDocument::Error::None;
#else
    static_cast<QLabel*>(m_view)->setText(
        QStringLiteral("This build cannot show PDF files: %1").arg(hostPath));
    return false;
#endif
}

void PdfPane::clear() {
    m_file.clear();
#ifdef TARVO02_HAVE_QTPDF
    m_document->close();
#else
    static_cast<QLabel*>(m_view)->clear();
#endif
}

namespace PdfViewer {

namespace {

QPointer<QWidget> g_window;
bool g_opened = false;

class Window : public QWidget {
  public:
    Window() : m_pane(new PdfPane(this)) {
        setObjectName(QStringLiteral("pdfMapViewer"));
        setAttribute(Qt::WA_DeleteOnClose);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_pane);
        resize(640, 720);
    }
    bool load(const QString& path) { return m_pane->load(path); }

  private:
    PdfPane* m_pane;
};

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
