/*
 * Runs one long command at a time with Stop showing. A repeating timer keeps waiting steps waking,
 * and queued work or a deferred close follows the command. run sets the flags and shows Stop, then
 * calls the command, whose loops call step() to pump events and read the stop flag. A run or a
 * close requested during those events is recorded and acted on only after the command returns.
 */
#include "tablewin/GridLongCommand.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

#include "platform/ui/KeysBack.h"

namespace {
// Bounds how long step(true) can wait for an event.
constexpr int kTickMs = 15;
}

GridLongCommand::GridLongCommand(std::function<void(bool)> showStop, std::function<void()> close,
                                 QObject* parent)
    : QObject(parent),
      m_showStop(std::move(showStop)),
      m_close(std::move(close)),
      m_tick(new QTimer(this)) {
    m_tick->setInterval(kTickMs);
}

void GridLongCommand::requestStop() {
    if (m_running) {
        m_stop = true;
    }
}

void GridLongCommand::run(std::function<void()> command) {
    if (m_running) {
        // Called from the running command's event processing: it cannot wait here.
        m_waiting = std::move(command);
        return;
    }
    // Stop alone, or a pane set aside, takes the keys from the control the user left them on.
    const ui::KeysBack keys(qobject_cast<const QWidget*>(parent()));
    m_running = true;
    m_stop = false;
    m_showStop(true);
    m_tick->start();
    // Runs on both a normal return and an exception, so Stop hides and the flags reset before
    // anything is rethrown.
    const auto finish = [this] {
        m_tick->stop();
        m_running = false;
        m_stop = false;
        m_showStop(false);
    };
    try {
        command();
    } catch (...) {
        finish();
        throw;
    }
    finish();
    // A deferred close wins: the waiting command is dropped and the window closes instead.
    if (m_closeAfter) {
        m_waiting = nullptr;
        m_closeAfter = false;
        // After the caller's stack has unwound.
        QTimer::singleShot(0, this, [this] { m_close(); });
        return;
    }
    if (m_waiting) {
        std::function<void()> next = std::move(m_waiting);
        m_waiting = nullptr;
        // The waiting command runs through run itself, so it gets the same Stop and flag handling.
        run(std::move(next));
    }
}

bool GridLongCommand::step(bool wait) {
    QCoreApplication::processEvents(wait ? QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents
                                         : QEventLoop::AllEvents);
    return !m_stop;
}

bool GridLongCommand::deferClose() {
    if (!m_running) {
        return false;
    }
    m_stop = true;
    m_closeAfter = true;
    return true;
}
