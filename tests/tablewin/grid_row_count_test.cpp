#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QSignalSpy>
#include <QThread>
#include <QWidget>

#include "platform/db/BackgroundCount.h"
#include "platform/db/DbFixture.h"
#include "support/ScriptedDialogs.h"
#include "tablewin/GridRowCount.h"

namespace {

// Waits, without the event loop (so the reader's posted hand-over cannot come), until the count
// has ended on its reader.
void waitUntilEnded(const db::BackgroundCount& count) {
    QElapsedTimer waited;
    waited.start();
    while (count.isRunning() && waited.elapsed() < 60'000) {
        QThread::msleep(1);
    }
}

}  // namespace

// A count that ends while its window is being built shows in the window's first paint: Qt's
// request to paint the window takes it, where the reader's posted hand-over may come after the
// paint. Asked while the count runs, or once it is in, a paint takes nothing.
TEST(GridRowCount, APaintOfItsWindowTakesACountThatHasEnded) {
    dbtest::Fixture fx;
    fx.createTable(QStringLiteral("test.mdb"), {});
    const db::Connection cn = fx.open();
    // Counts 1, 2, 3, ... up to the condition, or for ever without one.
    const QString counting = QStringLiteral(
        "with recursive n(i) as (select 1 union all select i + 1 from n%1) select count(*) from n");
    QWidget window;
    auto* owner = new QWidget(&window);
    GridRowCount count(owner);
    QSignalSpy counted(&count, &GridRowCount::counted);

    count.start(std::make_unique<db::BackgroundCount>(cn, counting.arg(QString())));
    QEvent paint(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(&window, &paint);
    EXPECT_TRUE(count.counting());
    EXPECT_EQ(counted.count(), 0);

    auto running =
        std::make_unique<db::BackgroundCount>(cn, counting.arg(QStringLiteral(" where i < 3")));
    const db::BackgroundCount* reader = running.get();
    count.start(std::move(running));
    waitUntilEnded(*reader);
    ASSERT_EQ(counted.count(), 0);
    QCoreApplication::sendEvent(&window, &paint);
    ASSERT_EQ(counted.count(), 1);
    EXPECT_EQ(count.text(), QStringLiteral("3"));
    EXPECT_FALSE(count.counting());

    QCoreApplication::sendEvent(&window, &paint);
    QCoreApplication::processEvents();
    EXPECT_EQ(counted.count(), 1);
}

// A count that failed is taken by the paint as well, but its error box opens once the paint is
// over, not from inside it.
TEST(GridRowCount, AFailedCountTakenByAPaintBoxesAfterThePaint) {
    dbtest::Fixture fx;
    fx.createTable(QStringLiteral("test.mdb"), {});
    const db::Connection cn = fx.open();
    QWidget window;
    GridRowCount count(new QWidget(&window));
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(ui::Answer::OK);

    // Fails as it runs (an integer overflow), not as it is prepared.
    auto failing = std::make_unique<db::BackgroundCount>(
        cn, QStringLiteral("select count(*) from (select abs(-9223372036854775807 - 1))"));
    const db::BackgroundCount* reader = failing.get();
    count.start(std::move(failing));
    waitUntilEnded(*reader);
    QEvent paint(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(&window, &paint);
    EXPECT_FALSE(count.counting());
    EXPECT_TRUE(dialogs.shown().empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.shown().size(), 1u);
}
