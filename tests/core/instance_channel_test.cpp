#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "core/InstanceChannel.h"
#include "core/TempFolder.h"
#include "platform/registry/Settings.h"

TEST(InstanceChannel, LaterCopyHandsOverToTheRunningOne) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = dir.path() + QStringLiteral("/instance");

    InstanceChannel later(name);
    EXPECT_FALSE(later.handOverToRunningCopy()) << "nobody runs yet";

    InstanceChannel running(name);
    ASSERT_TRUE(running.listen());
    QSignalSpy raised(&running, &InstanceChannel::activationRequested);
    EXPECT_TRUE(later.handOverToRunningCopy());
    EXPECT_TRUE(raised.count() == 1 || raised.wait());
    EXPECT_EQ(raised.count(), 1);
}

TEST(InstanceChannel, SocketLeftByACrashedCopyIsTakenOver) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = dir.path() + QStringLiteral("/instance");
    {
        QFile stale(name);  // a dead socket's file: nobody answers on it
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    }
    InstanceChannel channel(name);
    EXPECT_FALSE(channel.handOverToRunningCopy());
    EXPECT_TRUE(channel.listen());
}

TEST(InstanceChannel, NameIsPrivateAndPerSettingsFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString usual = InstanceChannel::defaultName();
    registry::setConfigFolder(dir.path());
    const QString other = InstanceChannel::defaultName();
    registry::setConfigFolder(QString());
    EXPECT_NE(usual, other);
    EXPECT_TRUE(other.startsWith(privateTempFolder() + u'/'));
}

// Two copies started at once: the one that finds the channel taken while its owner answers
// leaves it alone and hands over, instead of taking the name from the running copy.
TEST(InstanceChannel, ChannelInUseIsNotTakenFromARunningCopy) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = dir.path() + QStringLiteral("/instance");
    InstanceChannel running(name);
    ASSERT_TRUE(running.listen());
    QSignalSpy raised(&running, &InstanceChannel::activationRequested);

    InstanceChannel later(name);
    EXPECT_FALSE(later.listen());
    InstanceChannel third(name);
    EXPECT_TRUE(third.handOverToRunningCopy());
    EXPECT_TRUE(raised.count() == 1 || raised.wait());
    EXPECT_EQ(raised.count(), 1);
}
