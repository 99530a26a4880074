#pragma once

#include <QString>
#include <QWidget>
#include <memory>

#include "platform/pdf/PdfView.h"

class QLabel;
class QStackedLayout;

// A read-only PDF view to place in a window: one document at a time, fitted to the pane. A
// file that does not open as a PDF document (damaged, cut off, another kind of file) leaves
// the pane saying so; without the PDF view's library it says where the file is instead.
class PdfPane : public QWidget {
    Q_OBJECT
  public:
    explicit PdfPane(QWidget* parent = nullptr);
    // Shows the file at a host path; false, with the pane's message, when it does not open.
    bool load(const QString& hostPath);
    // Empties the pane and releases the file.
    void clear();
    // The host path shown; empty when none.
    const QString& file() const { return m_file; }
    // What the pane says in place of a document; empty while it shows one or nothing.
    QString message() const;

  private:
    void showMessage(const QString& text);

    QString m_file;
    QStackedLayout* m_layout = nullptr;
    QWidget* m_view = nullptr;
    QLabel* m_message;
    std::unique_ptr<pdf::View> m_pdf;  // its widget is m_view
};

// The program's own PDF viewer for reference maps: one small top-level window, reused, that
// shows a file read-only. A file that does not open shows the pane's message, with the
// file's name in the title; nothing else is started.
namespace PdfViewer {

// Shows `hostPath` with `title`; returns the viewer window.
QWidget* show(const QString& hostPath, const QString& title);

// The viewer window, null while none is open.
QWidget* window();

}  // namespace PdfViewer
