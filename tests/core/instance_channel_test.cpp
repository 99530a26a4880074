#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "core/InstanceChannel.h"
#include "core/TempFolder.h"
#include "platform/registry/Settings.h"
#include "support/ScopedEnv.h"

#include <sys/stat.h>
#include <unistd.h>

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

// Every start finds the channel at the same per-user place, whatever the temporary folder
// holds: the session's runtime folder when it is closed to others, else our own folder under
// the user's cache folder. Copies with other settings use another name.
TEST(InstanceChannel, NameIsStablePerUserAndPerSettingsFolder) {
    QTemporaryDir runtime, cache, config, tmp;
    ASSERT_TRUE(runtime.isValid() && cache.isValid() && config.isValid() && tmp.isValid());
    ASSERT_TRUE(QFile::link(config.path(), tmp.path() + "/tarvo02-" + QString::number(getuid())))
        << "a planted link in place of the private temporary folder";
    const ScopedEnv tmpVar("TMPDIR", QFile::encodeName(tmp.path()));
    const ScopedEnv cacheVar("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    const ScopedEnv runtimeVar("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    ASSERT_EQ(chmod(QFile::encodeName(runtime.path()).constData(), 0700), 0);

    const QString name = InstanceChannel::defaultName();
    EXPECT_TRUE(name.startsWith(runtime.path() + u'/')) << name.toStdString();
    EXPECT_EQ(InstanceChannel::defaultName(), name);
    registry::setConfigFolder(config.path());
    EXPECT_NE(InstanceChannel::defaultName(), name);
    registry::setConfigFolder(QString());

    // A runtime folder others may enter is left alone, as is an unset one.
    ASSERT_EQ(chmod(QFile::encodeName(runtime.path()).constData(), 0755), 0);
    const QString fallback = InstanceChannel::defaultName();
    EXPECT_TRUE(fallback.startsWith(cache.path() + "/Tarvo02/")) << fallback.toStdString();
    EXPECT_TRUE(isClosedFolder(cache.path() + "/Tarvo02"));
    const ScopedEnv noRuntime("XDG_RUNTIME_DIR", QByteArray());
    EXPECT_EQ(InstanceChannel::defaultName(), fallback);

    InstanceChannel running(fallback);
    EXPECT_TRUE(running.listen());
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
