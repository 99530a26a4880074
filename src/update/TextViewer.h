#pragma once

#include <QWidget>

class QPlainTextEdit;

// The program's own viewer for a downloaded text file: read-only, nothing of the file is run
// or handed to another program. Made a window of `owner`, so it takes input while a modal
// owner runs; it closes with its owner.
class TextViewer : public QWidget {
    Q_OBJECT
  public:
    // Reads at most kMaxBytes of `hostPath` now (the file may go away afterwards) and shows
    // them under `title`, centred over the owner's window.
    static TextViewer* open(QWidget* owner, const QString& hostPath, const QString& title);

    QPlainTextEdit* text() const { return m_text; }

    static constexpr qint64 kMaxBytes = 16 * 1024 * 1024;

  private:
    explicit TextViewer(QWidget* owner);

    QPlainTextEdit* m_text;
};
