#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <QString>

class QWidget;

// The progress of a published table read into its working copy (the Jet files of a disc): when
// it takes longer than a moment, a dialog with the file's name, a bar and Stop, which keeps the
// other windows from input while the copy goes on.
class ReadingProgress {
  public:
    explicit ReadingProgress(QWidget* parent, int delayMs = 400);
    ~ReadingProgress();
    ReadingProgress(const ReadingProgress&) = delete;
    ReadingProgress& operator=(const ReadingProgress&) = delete;

    // Installs this object as the database layer's copy progress, until it goes.
    void install();

    // One report of the running copy; false once the user has pressed Stop.
    bool step(const QString& displayPath, qint64 written, qint64 jetSize);
    // The copy has ended.
    void done();

    // The dialog while it is shown, else null.
    QProgressDialog* dialog() const { return m_dialog; }

  private:
    QWidget* m_parent;
    int m_delayMs;
    bool m_installed = false;
    bool m_running = false;
    QElapsedTimer m_clock;
    QPointer<QProgressDialog> m_dialog;
};
