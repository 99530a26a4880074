#pragma once

#include <QObject>
#include <functional>

// The one long command a grid window runs at a time (a far jump, a save): Stop shows while it
// runs, window events run between its steps, and Stop aborts it through a flag of its own. A
// command started while another runs is run after it, and a close that arrives meanwhile
// stops the running command and closes the window once it has returned, so nothing is
// destroyed under it.
class GridLongCommand : public QObject {
    Q_OBJECT
  public:
    // `showStop` shows or hides the Stop button; `close` closes the window.
    GridLongCommand(std::function<void(bool)> showStop, std::function<void()> close,
                    QObject* parent = nullptr);

    bool running() const { return m_running; }
    bool stopRequested() const { return m_stop; }
    void requestStop();

    // Runs `command` now, or after the running one (a later request replaces an earlier
    // waiting one).
    void run(std::function<void()> command);
    // Runs pending window events; with `wait`, first waits for one (a few milliseconds at
    // most). False once Stop was pressed.
    bool step(bool wait = false);
    // A close of the window: while a command runs it is stopped and the close happens after
    // it (returns true: the close is to be deferred); otherwise false.
    bool deferClose();

  private:
    std::function<void(bool)> m_showStop;
    std::function<void()> m_close;
    std::function<void()> m_waiting;
    class QTimer* m_tick;  // wakes step() while nothing else happens
    bool m_running = false;
    bool m_stop = false;
    bool m_closeAfter = false;
};
