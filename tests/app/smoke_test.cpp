#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

// The real executable starts headless, shows its main window and closes cleanly.
TEST(Smoke, StartsShowsMainWindowAndExitsCleanly) {
    QProcess proc;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TARVO02_QUIT_AFTER_SHOW"), QStringLiteral("1"));
    proc.setProcessEnvironment(env);
    proc.start(QStringLiteral(TARVO02_EXE), {});
    ASSERT_TRUE(proc.waitForStarted(10000));
    ASSERT_TRUE(proc.waitForFinished(60000)) << "the program did not close";
    EXPECT_EQ(proc.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(proc.exitCode(), 0) << proc.readAllStandardError().toStdString();
    EXPECT_TRUE(proc.readAllStandardOutput().contains("shown: Tarvo02"));
}
