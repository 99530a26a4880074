#pragma once

#include <QString>
#include <QWidget>

class QPdfDocument;

// A read-only PDF view to place in a window: one document at a time, fitted to the pane. A
// build without the PDF module says where the file is instead of drawing it.
class PdfPane : public QWidget {
    Q_OBJECT
  public:
    explicit PdfPane(QWidget* parent = nullptr);
    // Shows the file at a host path; false, with an empty pane, when it does not open.
    bool load(const QString& hostPath);
    // Empties the pane and releases the file.
    void clear();
    // The host path shown; empty when none.
    const QString& file() const { return m_file; }

  private:
    QString m_file;
    QWidget* m_view = nullptr;
    QPdfDocument* m_document = nullptr;
};

// The program's own PDF viewer for reference maps: one small top-level window, reused, that
// shows a file read-only. A file that does not open shows as an empty page with the file's
// name in the title; nothing else is started.
namespace PdfViewer {

// Shows `hostPath` with `title`; returns the viewer window.
QWidget* show(const QString& hostPath, const QString& title);

// The viewer window, null while none is open.
QWidget* window();

// Whether the last file shown opened as a PDF document.
bool lastFileOpened();

}  // namespace PdfViewer
