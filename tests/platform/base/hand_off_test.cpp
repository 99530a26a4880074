#include <gtest/gtest.h>

#include <unistd.h>
#include <QCoreApplication>
#include <QObject>
#include <QTest>
#include <atomic>
#include <thread>

#include "platform/base/HandOff.h"

namespace {

// A worker queues a call to the UI thread and goes on writing what the call writes: a race the
// hand-off does not excuse, whatever the thread checker is told to let off inside Qt. The call
// runs after the worker's write, ordered by a flag that orders nothing else (relaxed), so the
// worker is never the one to free it.
[[maybe_unused]] void raceInAQueuedSlot() {
    QObject receiver;
    int written = 0;
    bool ran = false;
    std::atomic<bool> posted{false};
    std::thread worker([&] {
        QMetaObject::invokeMethod(&receiver, handOff([&] {
            written = 1;
            ran = true;
        }),
                                  Qt::QueuedConnection);
        written = 2;
        posted.store(true, std::memory_order_relaxed);
    });
    while (!posted.load(std::memory_order_relaxed)) {
        std::this_thread::yield();
    }
    const bool arrived = QTest::qWaitFor([&] { return ran; }, 10'000);
    worker.join();
    _exit(arrived ? 0 : 1);
}

}  // namespace

// Under the thread checker (make tsan) a race inside a queued call is still reported: its
// list of what not to report names only the libraries' own frames.
TEST(ThreadChecksDeathTest, ARaceInAQueuedCallIsReported) {
#ifdef TARVO02_TSAN
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(raceInAQueuedSlot(), testing::ExitedWithCode(66),
                "ThreadSanitizer: data race(.|\n)*raceInAQueuedSlot");
#else
    GTEST_SKIP() << "only under the thread checker";
#endif
}
