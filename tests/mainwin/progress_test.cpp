#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QStatusBar>
#include <QTest>
#include <QThread>

#include "mainwin/CProgres.h"
#include "mainwin/PictureBox.h"
#include "mainwin/frmMain.h"
#include "support/ErrorOf.h"

namespace {

// A bar drawn on a picture of the given pixel size, without a host.
struct Bar {
    explicit Bar(QSize size) {
        picture.resize(size);
        bar.setClient(&picture);
    }
    PictureBox picture;
    CProgres bar;
};

// Counts a widget's paints.
class Paints : public QObject {
  public:
    explicit Paints(QWidget& widget) { widget.installEventFilter(this); }
    int count = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

}  // namespace

TEST(CProgres, FittingTrimsToWholeSegments) {
    struct Case {
        int width;
        int count;
        int fitted;
    };
    // 17 pixels high: segments 13 high and nearest(8.67) = 9 wide, 3 apart.
    for (const Case c : {Case{155, 13, 159}, Case{150, 12, 147}, Case{153, 12, 147}}) {
        Bar b(QSize(c.width, 17));
        EXPECT_EQ(b.bar.segmentHeight(), 13);
        EXPECT_EQ(b.bar.segmentWidth(), 9);
        EXPECT_EQ(b.bar.segmentCount(), c.count) << c.width;
        EXPECT_EQ(b.picture.width(), c.fitted) << c.width;
    }
    Bar nineteen(QSize(100, 19));
    EXPECT_EQ(nineteen.bar.segmentHeight(), 15);
    EXPECT_EQ(nineteen.bar.segmentWidth(), 10);
}

TEST(CProgres, ValuesFillSegmentsRoundingHalvesToEven) {
    Bar b(QSize(155, 17));
    ASSERT_EQ(b.bar.segmentCount(), 13);
    struct Case {
        int value;
        int stored;
        int filled;
    };
    for (const Case c : {Case{4, 4, 1}, Case{3, 3, 0}, Case{50, 50, 6}, Case{150, 100, 13},
                         Case{-5, 0, 0}, Case{100, 100, 13}, Case{1, 1, 0}}) {
        b.bar.setValue(c.value);
        EXPECT_EQ(b.bar.Value(), c.stored) << c.value;
        EXPECT_EQ(b.bar.paintedCount(), c.filled) << c.value;
    }
    // The first segment is drawn in the fore colour once filled, the last stays back colour.
    b.bar.setValue(50);
    const QImage image = b.bar.image().toImage();
    EXPECT_EQ(image.pixelColor(5, 8), b.bar.ForeColor());
    EXPECT_EQ(image.pixelColor(150, 8), b.bar.BackColor());
}

TEST(CProgres, LimitsAndWrongObjects) {
    Bar b(QSize(155, 17));
    EXPECT_EQ(errorOf([&] { b.bar.setMin(100); }), static_cast<int>(0x80040002));
    EXPECT_EQ(errorOf([&] { b.bar.setMax(0); }), 0);  // not above min, not positive: ignored
    EXPECT_EQ(b.bar.Max(), 100);
    b.bar.setMin(5);
    EXPECT_EQ(errorOf([&] { b.bar.setMax(0); }), 0);
    EXPECT_EQ(errorOf([&] { b.bar.setMax(3); }), static_cast<int>(0x80040003));
    EXPECT_EQ(b.bar.min(), 5);
    EXPECT_EQ(b.bar.Max(), 100);

    QLabel label;
    EXPECT_EQ(errorOf([&] { b.bar.setClient(&label); }), 13);
    EXPECT_EQ(errorOf([&] { b.bar.setClient(nullptr); }), 13);
    EXPECT_EQ(b.bar.Client(), &b.picture);
    EXPECT_EQ(errorOf([&] { b.bar.setHost(&label); }), 13);
    EXPECT_EQ(b.bar.Host(), nullptr);
}

TEST(CProgres, TinyPictureStaysEmpty) {
    for (const int height : {0, 3, 4}) {
        Bar b(QSize(50, height));
        b.bar.setValue(100);
        EXPECT_EQ(b.bar.paintedCount(), 0) << height;
    }
}

TEST(MainProgress, ZeroHidesOutOfRangeIsIgnored) {
    frmMain main;
    QLabel* panel = main.panel(QStringLiteral("pnlProgress"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(main.ProgressBar(), nullptr);

    main.setProgress(40);
    ASSERT_NE(main.ProgressBar(), nullptr);
    EXPECT_FALSE(panel->isHidden());
    EXPECT_EQ(main.ProgressBar()->Value(), 40);
    EXPECT_FALSE(panel->pixmap().isNull());

    for (const int outside : {101, -1}) {
        main.setProgress(outside);
        EXPECT_EQ(main.Progress(), 40) << outside;
        EXPECT_EQ(main.ProgressBar()->Value(), 40) << outside;
        EXPECT_FALSE(panel->isHidden()) << outside;
    }
    main.setProgress(0);
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(main.Progress(), 0);
    main.setProgress(1);
    EXPECT_FALSE(panel->isHidden());
    main.setProgress(100);
    EXPECT_EQ(main.ProgressBar()->Value(), 100);
}

// Work that holds the window's thread shows its progress and status as it goes, without a paint
// for every step: short work paints them as it starts and its last state once the event loop
// comes back; long work paints them every so often on the way. (A paint of the progress paints
// the whole status bar, the status text with it.)
TEST(MainProgress, StepsArePaintedAtAPace) {
    frmMain main;
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    QLabel* progress = main.panel(QStringLiteral("pnlProgress"));
    QLabel* status = main.panel(QStringLiteral("pnlStatus"));
    main.setProgress(1);
    QCoreApplication::processEvents();
    QTest::qWait(150);  // the pace's interval from any earlier paint

    Paints progressPaints(*progress);
    Paints statusPaints(*status);
    QElapsedTimer burst;
    burst.start();
    for (int step = 1; step <= 50; ++step) {
        main.setProgress(step * 2);
        main.setStatus(QStringLiteral("Step %1").arg(step));
    }
    // The burst takes far less than the pace's interval, unless a loaded machine held it up:
    // then each interval it took may paint once more.
    const int intervals = 1 + int(burst.elapsed() / 100);
    EXPECT_GE(progressPaints.count, 1);
    EXPECT_LE(progressPaints.count, intervals);
    EXPECT_GE(statusPaints.count, 2);
    EXPECT_LE(statusPaints.count, 2 * intervals);
    const bool paced = intervals == 1;
    if (paced) {
        EXPECT_EQ(progressPaints.count, 1);
        EXPECT_EQ(statusPaints.count, 2);
    }
    // The last state is left to the event loop, which paints it once.
    const int progressBefore = progressPaints.count;
    const int statusBefore = statusPaints.count;
    QCoreApplication::processEvents();
    EXPECT_LE(progressPaints.count, progressBefore + 1);
    EXPECT_LE(statusPaints.count, statusBefore + 1);
    if (paced) {
        EXPECT_EQ(progressPaints.count, 2);
        EXPECT_EQ(statusPaints.count, 3);
    }
    EXPECT_EQ(status->text(), QStringLiteral("Step 50"));

    QTest::qWait(150);
    progressPaints.count = statusPaints.count = 0;
    for (int step = 1; step <= 4; ++step) {
        main.setProgress(step * 20);
        main.setStatus(QStringLiteral("Long step %1").arg(step));
        QThread::msleep(120);
    }
    EXPECT_EQ(progressPaints.count, 4);
    EXPECT_EQ(statusPaints.count, 8);
}
