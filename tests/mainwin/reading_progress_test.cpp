#include <gtest/gtest.h>

#include <QWidget>

#include "mainwin/ReadingProgress.h"
#include "support/QStringPrinter.h"

// A short copy shows nothing; a longer one shows the file and how far it is, and Stop ends it.
TEST(ReadingProgress, ShownAfterItsDelayStoppedByStop) {
    QWidget parent;
    const QString file = QStringLiteral("D:\\Data\\Sector00\\VL0200A1.mdb");
    {
        ReadingProgress quick(&parent, 60000);
        EXPECT_TRUE(quick.step(file, 0, 100));
        EXPECT_EQ(quick.dialog(), nullptr);
    }
    ReadingProgress progress(&parent, 0);
    EXPECT_TRUE(progress.step(file, 50, 200));
    ASSERT_NE(progress.dialog(), nullptr);
    EXPECT_TRUE(progress.dialog()->isVisible());
    EXPECT_EQ(progress.dialog()->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(progress.dialog()->labelText(), QStringLiteral("Reading ") + file);
    EXPECT_EQ(progress.dialog()->value(), 25);
    EXPECT_TRUE(progress.step(file, 300, 200));
    EXPECT_EQ(progress.dialog()->value(), 99) << "a copy larger than its file is not done yet";

    progress.dialog()->cancel();  // what Stop does
    EXPECT_FALSE(progress.step(file, 100, 200));
    progress.done();
    EXPECT_EQ(progress.dialog(), nullptr);
    EXPECT_TRUE(progress.step(file, 0, 200)) << "the next copy starts afresh";
}
