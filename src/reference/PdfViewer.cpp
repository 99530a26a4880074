/*
 * PdfPane stacks the PDF library's view and a message label in one layout and switches between
 * them. load always clears first, then either opens the file in the view or brings the message to
 * the front. The PdfViewer namespace keeps one top-level Window that holds a pane. It is created
 * and placed over the main window on the first show, then reused for each file until it is closed.
 */
#include "reference/PdfViewer.h"

#include "core/Shell.h"
#include "core/WindowState.h"
#include "platform/pdf/PdfView.h"
#include "platform/ui/CloseKeys.h"

#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>

PdfPane::PdfPane(QWidget* parent) : QWidget(parent), m_message(new QLabel(this)) {
    m_layout = new QStackedLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    QString problem;
    // makeView may return null, and its problem text is not used here. The pane then keeps a plain
    // placeholder widget, so the layout and clear() still work.
    m_pdf = pdf::makeView(this, problem);
    m_view = m_pdf ? m_pdf->widget() : new QWidget(this);
    m_view->setAccessibleName(QStringLiteral("Map"));
    m_message->setObjectName(QStringLiteral("pdfMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setMargin(12);
    m_layout->addWidget(m_view);
    m_layout->addWidget(m_message);
    m_layout->setCurrentWidget(m_view);
}

bool PdfPane::load(const QString& hostPath) {
    // Clearing first closes any document opened before, so a failed load never leaves the previous
    // map showing.
    clear();
    // m_file is set even when loading fails, so file() names the file the message is about.
    m_file = hostPath;
    const QString name = QFileInfo(hostPath).fileName();
    if (!m_pdf) {
        showMessage(QStringLiteral("This build cannot show PDF files: %1").arg(hostPath));
        return false;
    }
    if (m_pdf->open(hostPath)) {
        return true;
    }
    showMessage(QStringLiteral("The map %1 cannot be shown: the file is damaged or cannot be read.")
                    .arg(name));
    return false;
}

void PdfPane::clear() {
    m_file.clear();
    if (m_pdf) {
        m_pdf->close();
    }
    m_message->clear();
    m_layout->setCurrentWidget(m_view);
}

QString PdfPane::message() const {
    // The text counts only while the label is the visible page. clear() empties it and returns to
    // the view.
    return m_layout->currentWidget() == m_message ? m_message->text() : QString();
}

void PdfPane::showMessage(const QString& text) {
    m_message->setText(text);
    m_layout->setCurrentWidget(m_message);
}

namespace PdfViewer {

namespace {

class Window : public QWidget {
  public:
    Window() : QWidget(nullptr, Qt::Window), m_pane(new PdfPane(this)) {
        setObjectName(QStringLiteral("pdfMapViewer"));
        // Closing deletes the window, and show() builds a new one whenever theWindow holds none.
        setAttribute(Qt::WA_DeleteOnClose);
        ui::setCloseKeys(*this, ui::EscCloses::Yes);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_pane);
        resize(640, 720);
    }
    void load(const QString& path) { m_pane->load(path); }

  private:
    PdfPane* m_pane;
};

}  // namespace

QWidget* show(const QString& hostPath, const QString& title) {
    // Placement over the main window happens only when the window is made, so a window the user
    // moved keeps its place for later maps.
    if (!theWindow<Window>()) {
        theWindow<Window>() = new Window;
        placeOverMainWindow(*theWindow<Window>());
    }
    Window* viewer = theWindow<Window>();
    // A failed load is not reported to the caller: the pane shows its message and the window opens
    // anyway.
    viewer->load(hostPath);
    viewer->setWindowTitle(title);
    viewer->show();
    viewer->raise();
    return viewer;
}

QWidget* window() {
    return theWindow<Window>();
}

}  // namespace PdfViewer
