#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

// No test waits forever on a modal dialog: one left open with nobody to answer it (shown past
// the scripted responder, or a script that never closes it) fails the running test with its
// title and text and is closed, so the test goes on to its end instead of holding the suite
// until its time limit. The check runs from the dialog's own event loop.
class ModalWatchdog : public QObject {
  public:
    explicit ModalWatchdog(int limitMs, int checkMs = 250) : m_limitMs(limitMs) {
        connect(&m_timer, &QTimer::timeout, this, &ModalWatchdog::check);
        m_timer.start(checkMs);
    }

    // A modal dialog still open when a test ends fails that test too.
    void closeLeftOpen(const char* when) {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            fail(*modal, when);
        }
        m_modal = nullptr;
    }

    static QString describe(const QWidget& modal) {
        QString text = QString::fromLatin1(modal.metaObject()->className()) +
                       QStringLiteral(" \"") + modal.windowTitle() + u'"';
        if (const auto* box = qobject_cast<const QMessageBox*>(&modal)) {
            text += QStringLiteral(": ") + box->text();
        } else if (!modal.objectName().isEmpty()) {
            text += QStringLiteral(" (") + modal.objectName() + u')';
        }
        return text;
    }

  private:
    void check() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != m_modal) {
            m_modal = modal;
            m_since.restart();
            return;
        }
        if (modal && m_since.elapsed() >= m_limitMs) {
            fail(*modal, "left open unanswered");
            m_modal = nullptr;
        }
    }

    static void fail(QWidget& modal, const char* when) {
        ADD_FAILURE() << "A modal dialog was " << when << ": " << describe(modal).toStdString();
        if (auto* dialog = qobject_cast<QDialog*>(&modal)) {
            dialog->reject();
        } else {
            modal.close();
        }
    }

    int m_limitMs;
    QTimer m_timer;
    QPointer<QWidget> m_modal;
    QElapsedTimer m_since;
};
