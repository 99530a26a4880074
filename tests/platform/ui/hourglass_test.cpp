/*
 * Checks the busy-pointer helpers against QGuiApplication's override-cursor stack: setting busy
 * twice leaves one level, restoring pops every level whoever pushed it, and the Hourglass guard
 * puts back only what it set.
 */
#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>

#include "platform/ui/Hourglass.h"

namespace {
// Pops overrides until none is left and returns how many there were, so the stack is empty
// afterwards.
int overrideLevels() {
    int levels = 0;
    while (QGuiApplication::overrideCursor()) {
        QGuiApplication::restoreOverrideCursor();
        ++levels;
    }
    return levels;
}
}  // namespace

TEST(Hourglass, SetKeepsOneLevelAndRestoreClearsEveryLevel) {
    ui::setBusyPointer();
    ui::setBusyPointer();
    EXPECT_TRUE(ui::isBusyPointer());
    ui::restorePointer();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // Levels set by someone else go too: the pointer is back to the default.
    QGuiApplication::setOverrideCursor(Qt::IBeamCursor);
    ui::setBusyPointer();
    QGuiApplication::setOverrideCursor(Qt::CrossCursor);
    ui::restorePointer();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    ui::setBusyPointer();
    ui::setBusyPointer();
    // The second set adds no level, so one pop empties the stack.
    EXPECT_EQ(overrideLevels(), 1);
}

TEST(Hourglass, TheGuardLeavesThePointerAsItFoundIt) {
    {
        ui::Hourglass busy;
        EXPECT_TRUE(ui::isBusyPointer());
    }
    EXPECT_FALSE(ui::isBusyPointer());

    ui::setBusyPointer();
    { ui::Hourglass nested; }
    EXPECT_TRUE(ui::isBusyPointer()) << "an outer busy stretch keeps its hourglass";
    ui::restorePointer();
}
