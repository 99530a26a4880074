#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <functional>

#include <unistd.h>

#include "platform/fs/Drives.h"
#include "platform/fs/Paths.h"
#include "support/QStringPrinter.h"

namespace {

const QString kBuild = QStringLiteral(TARVO02_BUILD_DIR);

// The program's real start, headless, with settings and a runtime folder of its own. It runs
// from a copy of its folder (the executable, Auxil and Help; the sample disc linked, since it
// is only read): a start compacts the report database in its Auxil folder, and the build's
// copy is what every other test copies.
class ProgramRun {
  public:
    ProgramRun() {
        const QString folder = m_install.path();
        EXPECT_TRUE(QFile::copy(QStringLiteral(TARVO02_EXE), folder + QStringLiteral("/tarvo02")));
        for (const char* sub : {"Auxil", "Help"}) {
            const QDir from(kBuild + u'/' + QLatin1String(sub));
            QDir().mkpath(folder + u'/' + QLatin1String(sub));
            for (const QString& name : from.entryList(QDir::Files)) {
                EXPECT_TRUE(QFile::copy(from.filePath(name),
                                        folder + u'/' + QLatin1String(sub) + u'/' + name));
            }
        }
        EXPECT_TRUE(QFile::link(kBuild + QStringLiteral("/disc"), disc()));
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_env.insert(QStringLiteral("TARVO02_CONFIG_DIR"), m_config.path());
        m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        m_env.remove(QStringLiteral("TARVO02_DRIVES"));
    }

    QString disc() const { return m_install.path() + QStringLiteral("/disc"); }
    void setEnv(const QString& name, const QString& value) { m_env.insert(name, value); }

    // Closes once shown, or once a later copy has handed over.
    std::unique_ptr<QProcess> start(bool quitOnActivate = false) const {
        auto proc = std::make_unique<QProcess>();
        QProcessEnvironment env = m_env;
        if (quitOnActivate) {
            env.insert(QStringLiteral("TARVO02_QUIT_ON_ACTIVATE"), QStringLiteral("1"));
        }
        proc->setProcessEnvironment(env);
        proc->start(m_install.path() + QStringLiteral("/tarvo02"), {});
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
    QTemporaryDir m_install;
    QTemporaryDir m_config;
    QTemporaryDir m_runtime;  // made closed to others, as a session's runtime folder is
    QProcessEnvironment m_env;
};

void expectCleanExit(QProcess& proc) {
    ASSERT_TRUE(proc.waitForFinished(60000)) << "the program did not close";
    EXPECT_EQ(proc.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(proc.exitCode(), 0) << proc.readAllStandardError().toStdString();
}

// A second start hands over to the running copy and ends without showing anything;
// `whileShown` looks at the first copy before.
void expectSecondStartHandsOver(const ProgramRun& run,
                                const std::function<void(const QProcess&)>& whileShown = {}) {
    const auto first = run.start(true);
    ASSERT_TRUE(first->waitForStarted(10000));
    ASSERT_TRUE(ProgramRun::readLine(*first).startsWith("shown: "))
        << "the first copy did not start";
    if (whileShown) {
        whileShown(*first);
    }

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

}  // namespace

// The program starts on the sample disc, shows its main window with the data root in the
// status line, and closes cleanly.
TEST(Smoke, StartsShowsMainWindowAndExitsCleanly) {
    ProgramRun run;
    ASSERT_TRUE(QFileInfo(run.disc() + QStringLiteral("/Tarvo02.txt")).isFile());
    fs::setSampleDiscFolder(run.disc());
    fs::loadDrives();
    const QString root = fs::windowsPath(run.disc() + u'/');

    const auto proc = run.start();
    ASSERT_TRUE(proc->waitForStarted(10000));
    expectCleanExit(*proc);
    const QByteArray out = proc->readAllStandardOutput();
    EXPECT_TRUE(out.contains("shown: Tarvo02\n")) << out.toStdString();
    EXPECT_TRUE(out.contains("status: Harnwick " + root.toUtf8() + "\n")) << out.toStdString();
}

TEST(Smoke, SecondStartBringsTheFirstToTheFront) {
    expectSecondStartHandsOver(ProgramRun());
}

// Qt's PDF engine and its libraries load with the first PDF view, not with every start; Qt
// Network (and Kerberos, libproxy with it) not at all.
TEST(Smoke, StartsWithoutThePdfEngine) {
    expectSecondStartHandsOver(ProgramRun(), [](const QProcess& shown) {
        QFile maps(QStringLiteral("/proc/%1/maps").arg(shown.processId()));
        ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
        const QByteArray mapped = maps.readAll();
        ASSERT_TRUE(mapped.contains("libQt6Widgets"));
        EXPECT_FALSE(mapped.contains("libQt6Pdf"));
        EXPECT_FALSE(mapped.contains("libQt6Network"));
    });
}

// With the private temporary folder refused (a planted link), every start still meets at the
// same channel, and the unique folder used in its place is gone once the program has ended.
TEST(Smoke, RefusedTemporaryFolderKeepsOneCopyAndLeavesNothingBehind) {
    QTemporaryDir tmp, elsewhere;
    const QString fixedName = QStringLiteral("tarvo02-") + QString::number(getuid());
    ASSERT_TRUE(QFile::link(elsewhere.path(), tmp.path() + u'/' + fixedName));
    ProgramRun run;
    run.setEnv(QStringLiteral("TMPDIR"), tmp.path());
    expectSecondStartHandsOver(run);
    EXPECT_EQ(QDir(tmp.path())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{fixedName});
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty()) << "nothing written through the link";
}

// Two copies run by one user with settings of their own keep their files apart: each in a
// folder of its own inside the shared private temporary folder, left alone by the other while
// it runs and gone once it has ended. What a killed copy left goes at the next start.
TEST(Smoke, TwoCopiesKeepTheirFilesApart) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString shared = tmp.path() + QStringLiteral("/tarvo02-") + QString::number(getuid());
    ASSERT_TRUE(QDir().mkdir(shared));
    ASSERT_TRUE(QFile::setPermissions(
        shared, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    const QString killed = shared + QStringLiteral("/run-killed");
    ASSERT_TRUE(QDir().mkdir(killed));
    for (const char* name : {"/.lock", "/notfound.htm"}) {
        QFile f(killed + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const auto copyFolders = [&] {
        return QDir(shared).entryList({QStringLiteral("run-*")}, QDir::Dirs);
    };

    ProgramRun one;
    ProgramRun two;
    one.setEnv(QStringLiteral("TMPDIR"), tmp.path());
    two.setEnv(QStringLiteral("TMPDIR"), tmp.path());
    const auto first = one.start(true);
    ASSERT_TRUE(ProgramRun::readLine(*first).startsWith("shown: ")) << "the first did not start";
    const auto second = two.start(true);
    ASSERT_TRUE(ProgramRun::readLine(*second).startsWith("shown: ")) << "the second did not start";

    const QStringList running = copyFolders();
    EXPECT_EQ(running.size(), 2) << running.join(u' ').toStdString();
    EXPECT_FALSE(running.contains(QStringLiteral("run-killed")));
    for (const QString& folder : running) {
        // Each copy wrote its own copy of the seal picture.
        EXPECT_TRUE(QFileInfo::exists(shared + u'/' + folder + QStringLiteral("/hwk_seal.png")))
            << folder.toStdString();
    }

    for (const auto& [run, copy] : {std::pair{&one, first.get()}, std::pair{&two, second.get()}}) {
        const auto handOver = run->start();
        expectCleanExit(*handOver);
        QByteArray line;
        do {
            line = ProgramRun::readLine(*copy);
        } while (!line.isEmpty() && line != "activated");
        EXPECT_EQ(line, QByteArray("activated"));
        expectCleanExit(*copy);
    }
    EXPECT_TRUE(copyFolders().isEmpty()) << copyFolders().join(u' ').toStdString();
}
