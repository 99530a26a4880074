#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "platform/fs/Drives.h"
#include "platform/fs/Paths.h"

namespace {

// The program's real start on the sample disc, headless, with settings of its own.
class ProgramRun {
  public:
    ProgramRun() {
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_env.insert(QStringLiteral("TARVO02_CONFIG_DIR"), m_config.path());
        m_env.remove(QStringLiteral("TARVO02_DRIVES"));
    }

    // Closes once shown, or once a later copy has handed over.
    std::unique_ptr<QProcess> start(bool quitOnActivate = false) const {
        auto proc = std::make_unique<QProcess>();
        QProcessEnvironment env = m_env;
        if (quitOnActivate) {
            env.insert(QStringLiteral("TARVO02_QUIT_ON_ACTIVATE"), QStringLiteral("1"));
        }
        proc->setProcessEnvironment(env);
        proc->start(QStringLiteral(TARVO02_EXE), {});
        return proc;
    }

    // Waits for one line of the program's output.
    static QByteArray readLine(QProcess& proc) {
        while (!proc.canReadLine()) {
            if (!proc.waitForReadyRead(60000)) {
                return QByteArray();
            }
        }
        return proc.readLine().trimmed();
    }

  private:
    QTemporaryDir m_config;
    QProcessEnvironment m_env;
};

void expectCleanExit(QProcess& proc) {
    ASSERT_TRUE(proc.waitForFinished(60000)) << "the program did not close";
    EXPECT_EQ(proc.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(proc.exitCode(), 0) << proc.readAllStandardError().toStdString();
}

}  // namespace

// The program starts on the sample disc, shows its main window with the data root in the
// status line, and closes cleanly.
TEST(Smoke, StartsShowsMainWindowAndExitsCleanly) {
    const QString disc = QStringLiteral(TARVO02_BUILD_DIR "/disc");
    ASSERT_TRUE(QFileInfo(disc + QStringLiteral("/Tarvo02.txt")).isFile());
    fs::setSampleDiscFolder(disc);
    fs::loadDrives();
    const QString root = fs::windowsPath(disc + u'/');

    ProgramRun run;
    const auto proc = run.start();
    ASSERT_TRUE(proc->waitForStarted(10000));
    expectCleanExit(*proc);
    const QByteArray out = proc->readAllStandardOutput();
    EXPECT_TRUE(out.contains("shown: Tarvo02\n")) << out.toStdString();
    EXPECT_TRUE(out.contains("status: Harnwick " + root.toUtf8() + "\n")) << out.toStdString();
    fs::setSampleDiscFolder(QString());
    fs::loadDrives();
}

// A second start hands over to the running copy and ends without showing anything.
TEST(Smoke, SecondStartBringsTheFirstToTheFront) {
    ProgramRun run;
    const auto first = run.start(true);
    ASSERT_TRUE(first->waitForStarted(10000));
    ASSERT_TRUE(ProgramRun::readLine(*first).startsWith("shown: "))
        << "the first copy did not start";

    const auto second = run.start();
    ASSERT_TRUE(second->waitForStarted(10000));
    expectCleanExit(*second);
    EXPECT_EQ(second->readAllStandardOutput(), QByteArray());

    QByteArray line;
    do {
        line = ProgramRun::readLine(*first);
    } while (!line.isEmpty() && line != "activated");
    EXPECT_EQ(line, QByteArray("activated"));
    expectCleanExit(*first);
}
