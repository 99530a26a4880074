/*
 * Turns the database layer's copy reports into a delayed progress dialog: install() hands over
 * callbacks that call step() for each report and done() at the end, and the destructor takes them
 * back.
 */
#include "mainwin/ReadingProgress.h"

#include <QCoreApplication>
#include <algorithm>

#include "platform/db/jet/ReadableCopy.h"

ReadingProgress::ReadingProgress(QWidget* parent, int delayMs)
    : m_parent(parent), m_delayMs(delayMs) {}

ReadingProgress::~ReadingProgress() {
    if (m_installed) {
        db::jet::setCopyProgress({});
    }
    done();
}

void ReadingProgress::install() {
    m_installed = true;
    db::jet::setCopyProgress({[this](const QString& displayPath, qint64 written, qint64 jetSize) {
                                  return step(displayPath, written, jetSize);
                              },
                              [this] { done(); }});
}

bool ReadingProgress::step(const QString& displayPath, qint64 written, qint64 jetSize) {
    if (!m_running) {
        m_running = true;
        // The clock runs from the first report of each copy, since done() resets the flag.
        m_clock.start();
    }
    if (!m_dialog && m_clock.elapsed() >= m_delayMs) {
        m_dialog = new QProgressDialog(QStringLiteral("Reading ") + displayPath,
                                       QStringLiteral("Stop"), 0, 100, m_parent);
        m_dialog->setObjectName(QStringLiteral("ReadingProgress"));
        m_dialog->setWindowTitle(QCoreApplication::applicationName());
        m_dialog->setWindowModality(Qt::ApplicationModal);
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        m_dialog->setMinimumDuration(0);
        m_dialog->show();
    }
    if (m_dialog) {
        // The copy may end larger than the file: the bar stops short of its end until then.
        const qint64 percent = jetSize > 0 ? written * 100 / jetSize : 0;
        m_dialog->setValue(int(std::clamp<qint64>(percent, 0, 99)));
        // The dialog is modal: only its Stop takes input, the other windows paint.
        QCoreApplication::processEvents();
        return !m_dialog->wasCanceled();
    }
    // Before the delay, windows still repaint but take no input.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return true;
}

void ReadingProgress::done() {
    m_running = false;
    // The guarded pointer is null once the dialog is gone, so a second done() deletes nothing, and
    // the next copy makes a new dialog.
    delete m_dialog.data();
}
