/*
 * Runs long work on a worker thread while the application's thread keeps handling events, and lets
 * the worker run calls back on that thread. runOffThread spins events until an atomic flag says
 * the work ended. onWindowThread blocks on a queued call. runPaced passes progress and Stop across
 * through atomics. Exceptions cross threads as exception_ptr and are rethrown on the caller.
 */
#include "platform/base/OffThread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <exception>
#include <thread>

#include "platform/base/HandOff.h"

bool onWindowThreadNow() {
    const QCoreApplication* app = QCoreApplication::instance();
    // With no application there is no event loop to hand calls to, so every thread counts as the
    // window's and calls run in place.
    return !app || QThread::currentThread() == app->thread();
}

void runOffThread(const std::function<void()>& work, const std::function<void()>& tick,
                  int intervalMs) {
    // Wakes the wait below when the work ends, and every interval for `tick`.
    QObject waker;
    // The timer lives on this thread, so its timeouts wake the wait below every interval even when
    // the work posts nothing.
    QTimer timer;
    timer.setInterval(intervalMs);
    timer.start();
    std::atomic<bool> ended{false};
    std::exception_ptr failure;
    // Capturing the locals by reference holds because the thread is joined before any of them
    // goes.
    std::thread thread([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        ended.store(true);
        // The post to the waker, which lives on the calling thread, ends the blocked processEvents
        // so the loop sees ended.
        QMetaObject::invokeMethod(&waker, handOff([] {}), Qt::QueuedConnection);
    });
    // A loop of its own rather than a QEventLoop: the program's quit ends every event loop,
    // and this one must not end before the work has.
    while (!ended.load()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (tick && !ended.load()) {
            tick();
        }
    }
    // After the join, failure written by the worker is read here without a race.
    thread.join();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void onWindowThread(const std::function<void()>& call) {
    // A blocking queued call to the thread that makes it would never be answered, so the call runs
    // directly.
    if (onWindowThreadNow()) {
        call();
        return;
    }
    std::exception_ptr failure;
    // The blocking connection returns only after the call has run, so capturing failure by
    // reference holds.
    QMetaObject::invokeMethod(QCoreApplication::instance(), handOff([&] {
                                  try {
                                      call();
                                  } catch (...) {
                                      failure = std::current_exception();
                                  }
                              }),
                              Qt::BlockingQueuedConnection);
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void runPaced(bool offThread, int intervalMs, const PaceProgress& progress, const PaceStop& stop,
              const std::function<void(const PaceProgress& progress, const PaceStop& stop)>& work) {
    // runOffThread needs the application's thread as caller, so elsewhere the work runs inline
    // with the caller's own progress and stop.
    if (!offThread || !QCoreApplication::instance() || !onWindowThreadNow()) {
        work(progress, stop);
        return;
    }
    std::atomic<qint64> done{0};
    std::atomic<qint64> total{-1};
    std::atomic<bool> moved{false};
    std::atomic<bool> stopped{false};
    const PaceProgress record = [&](qint64 d, qint64 t) {
        done.store(d);
        total.store(t);
        moved.store(true);
    };
    const PaceStop asked = [&] { return stopped.load(); };
    QElapsedTimer clock;
    clock.start();
    const auto tick = [&] {
        // With intervalMs 200, a tick at 150 ms shows nothing and leaves moved set, so the first
        // tick past 200 ms shows the latest counts.
        if (progress && clock.elapsed() >= intervalMs && moved.exchange(false)) {
            clock.restart();
            progress(done.load(), total.load());
        }
        if (stop && stop()) {
            stopped.store(true);
        }
    };
    tick();  // a Stop pressed already is seen before the first row
    runOffThread([&] { work(record, asked); }, tick, intervalMs);
    if (progress && moved.exchange(false)) {
        progress(done.load(), total.load());  // the last rows' progress
    }
}
