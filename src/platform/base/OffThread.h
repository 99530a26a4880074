#pragma once

#include <QtGlobal>
#include <functional>

// Long work off the window's thread. The window's thread starts the work and runs its events
// until the work has ended; what the work needs of the window (a cell only the window's events
// can make) it asks for through onWindowThread, which the waiting thread answers between its
// events.

// Runs `work` on a thread of its own and returns once it has ended, rethrowing what it threw.
// Meanwhile the calling thread runs its events and calls `tick` after each pass over them, at
// least every `intervalMs` (progress, Stop). Called on the application's thread.
void runOffThread(const std::function<void()>& work, const std::function<void()>& tick,
                  int intervalMs);

// Runs `call` on the application's thread and returns when it has run, rethrowing what it
// threw: at once when called there, else queued to it and waited for. That thread must be
// running its events meanwhile, as runOffThread's wait does.
void onWindowThread(const std::function<void()>& call);

// True on the application's thread (or when there is no application).
bool onWindowThreadNow();

// Runs `work` with progress and Stop to call: off the calling thread when `offThread` (through
// runOffThread: Stop is asked on the calling thread after each pass over its events, the work
// reading what was asked last, and the work's progress shown there at most every intervalMs),
// else on it with progress and stop as they are.
using PaceProgress = std::function<void(qint64 done, qint64 total)>;
using PaceStop = std::function<bool()>;
void runPaced(bool offThread, int intervalMs, const PaceProgress& progress, const PaceStop& stop,
              const std::function<void(const PaceProgress& progress, const PaceStop& stop)>& work);
