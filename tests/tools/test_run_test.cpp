#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/registry/Settings.h"
#include "support/QStringPrinter.h"

namespace {

QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

}  // namespace

// A setting saved where the program saves by default lands in a folder of the run's own.
TEST(TestRun, SavesSettingsInAFolderOfItsOwn) {
    ASSERT_TRUE(registry::saveSetting(QStringLiteral("TestRun"), QStringLiteral("Run"),
                                      QStringLiteral("Key"), QStringLiteral("1")));
    const QString file =
        QFileInfo(registry::settingsFile(QStringLiteral("TestRun"))).absoluteFilePath();
    EXPECT_TRUE(file.startsWith(QDir(QDir::tempPath()).absolutePath() + u'/'))
        << file.toStdString();
}

// The suite run again as a developer's shell may start it, with a settings folder of the
// program's named: the death tests' children, which end without clean-up, leave nothing in
// the temporary folder, and no setting reaches the shell's folder.
TEST(TestRun, LeavesNothingBehindAndKeepsOutOfTheShellsSettingsFolder) {
    QTemporaryDir tmp, shellConfig;
    ASSERT_TRUE(tmp.isValid() && shellConfig.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), tmp.path());
    env.insert(QStringLiteral("TARVO02_CONFIG_DIR"), shellConfig.path());
    QProcess run;
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    run.start(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=*DeathTest.*:TestRun.SavesSettingsInAFolderOfItsOwn")});
    ASSERT_TRUE(run.waitForFinished(240'000));
    const QByteArray output = run.readAllStandardOutput();
    EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("DeathTest")) << output.toStdString();
    EXPECT_EQ(entriesOf(tmp.path()), QStringList());
    EXPECT_EQ(entriesOf(shellConfig.path()), QStringList());
}
