#pragma once

#include <QString>

class QWidget;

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
