/*
 * Runs `ftp::Session` and `ftp::Client` end to end against a pyftpdlib server that `python3`
 * starts on a free loopback port, serving a temporary directory for one user with write access.
 * The fixture's `SetUp` starts the server and polls its port until it accepts connections, and it
 * skips the test, rather than failing it, when Python, the port or the server is unavailable.
 * Session commands run asynchronously: `await` starts one and reads its `finished` signal, which
 * carries the operation, an error number (0 means success) and a description. `Client` blocks and
 * throws `AppError` instead. The `Unreachable` cases need no server.
 */
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include "platform/ftp/Client.h"
#include "platform/ftp/Errors.h"
#include "platform/ftp/Session.h"

namespace {

// The same user name and password go to the server's command line and to the client settings, so a
// login with `kPassword` succeeds and the trace test can search for this exact password.
const QString kUser = QStringLiteral("tester");
const QString kPassword = QStringLiteral("s3cret-word");

// Returns an empty array when the file cannot be opened, so comparing the contents of a missing
// file against non-empty data fails.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& data) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// Every byte value, with line ends, so a text-mode transfer would show.
QByteArray binaryContent(int size) {
    // Byte i is i % 251, except when i % 256 is 200, where it is '\n': i = 200 and i = 456 give
    // '\n', i = 251 gives 0. The '\r' and '\n' values appear throughout the data.
    QByteArray data(size, '\0');
    for (int i = 0; i < size; ++i)
        data[i] = static_cast<char>(i % 256 == 200 ? '\n' : i % 251);
    return data;
}

// Port 0 lets the system pick a free port. The probe server closes when it goes out of scope, so
// the port is free again for the caller, and nothing listens there afterwards. Returns 0 when
// listening fails.
int freePort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

// A real FTP server on loopback serving a temporary folder, with one user who may write.
class FtpServerTest : public testing::Test {
  protected:
    // Any failure to provide a server ends in `GTEST_SKIP`, so every test body runs only against a
    // server that accepts connections.
    void SetUp() override {
        ASSERT_TRUE(m_root.isValid() && m_local.isValid());
        // Uses the absolute path when it exists, otherwise lets `QProcess` find `python3` on the
        // search path.
        const QString python = QFile::exists(QStringLiteral("/usr/bin/python3"))
                                   ? QStringLiteral("/usr/bin/python3")
                                   : QStringLiteral("python3");
        m_port = freePort();
        if (m_port == 0)
            GTEST_SKIP() << "no free loopback port";
        // Merges stderr into stdout, so the skip message at the server's exit shows its error
        // output too.
        m_server.setProcessChannelMode(QProcess::MergedChannels);
        // The server's own command line, less the pause it makes after a failed login (3 s),
        // so the refused-login test stays fast.
        const QString script = QStringLiteral(
            "import sys\n"
            "from pyftpdlib.handlers import FTPHandler\n"
            "FTPHandler.auth_failed_timeout = 0\n"
            "from pyftpdlib.__main__ import main\n"
            "sys.argv[0] = 'pyftpdlib'\n"
            "main()\n");
        // The options give the bind address, the port, the served directory, write permission, and
        // the user and password.
        m_server.start(
            python,
            {QStringLiteral("-c"), script, QStringLiteral("-i"), QStringLiteral("127.0.0.1"),
             QStringLiteral("-p"), QString::number(m_port), QStringLiteral("-d"), m_root.path(),
             QStringLiteral("-w"), QStringLiteral("-u"), kUser, QStringLiteral("-P"), kPassword});
        if (!m_server.waitForStarted(5000))
            GTEST_SKIP() << "cannot start the FTP server: " << m_server.errorString().toStdString();
        // Every 200 ms connection try that fails also checks whether the server process has ended,
        // so a crashed server skips the test at once instead of after the full 5 s.
        const QDeadlineTimer deadline(5000);
        while (!deadline.hasExpired()) {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(m_port));
            if (probe.waitForConnected(200))
                return;
            if (m_server.state() == QProcess::NotRunning || m_server.waitForFinished(50))
                GTEST_SKIP() << "the FTP server stopped: " << m_server.readAll().toStdString();
        }
        GTEST_SKIP() << "the FTP server did not accept connections in time";
    }

    // Kills the server and waits up to 3 s, so the process and its port are gone before the
    // temporary directories are removed.
    void TearDown() override {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.kill();
            m_server.waitForFinished(3000);
        }
    }

    // The password parameter lets one test log in with a wrong password while every other field
    // stays valid; `timeoutMs` of 5000 applies to each session.
    ftp::Settings settings(const QString& password = kPassword) const {
        ftp::Settings s;
        s.host = QStringLiteral("127.0.0.1");
        s.port = m_port;
        s.user = kUser;
        s.password = password;
        s.timeoutMs = 5000;
        return s;
    }

    // `number` stays -1 when no `finished` signal arrived within the wait.
    struct Outcome {
        long number = -1;
        QString description;
    };

    // Runs one command of the session and waits for its end.
    static Outcome await(ftp::Session& session, const std::function<void()>& command) {
        // The spy exists before the command starts, so a `finished` signal emitted during the call
        // itself (for example a refusal) is caught, and the wait is skipped. Only the first signal
        // is read: argument 1 is the error number and argument 2 the description.
        QSignalSpy spy(&session, &ftp::Session::finished);
        command();
        if (spy.isEmpty() && !spy.wait(8000))
            return {-1, QStringLiteral("no answer")};
        return {spy.front().at(1).value<long>(), spy.front().at(2).toString()};
    }

    void loginOk(ftp::Session& session) {
        session.setSettings(settings());
        const auto result = await(session, [&] { session.login(); });
        ASSERT_EQ(result.number, 0) << result.description.toStdString();
        ASSERT_EQ(session.state(), ftp::State::Connected);
    }

    // Both folders are plain local directories, so tests create and inspect server files directly
    // on disk, without going through FTP.
    QString remote(const QString& name) const { return m_root.filePath(name); }
    QString local(const QString& name) const { return m_local.filePath(name); }

    QTemporaryDir m_root;
    QTemporaryDir m_local;
    QProcess m_server;
    int m_port = 0;
};

TEST_F(FtpServerTest, LogsInListsAndWalksDirectories) {
    writeFile(remote(QStringLiteral("a file.txt")), "hello");
    ASSERT_TRUE(QDir(m_root.path()).mkdir(QStringLiteral("sub dir")));
    writeFile(remote(QStringLiteral("sub dir/inner.bin")), "12345678");

    ftp::Session session;
    QSignalSpy states(&session, &ftp::Session::stateChanged);
    loginOk(session);
    // Logging in emits `stateChanged` once; logging out emits it a second time.
    EXPECT_EQ(states.size(), 1);
    EXPECT_EQ(session.serverHost(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(session.remoteDirectory(), QStringLiteral("/"));

    ASSERT_EQ(await(session, [&] { session.list(); }).number, 0);
    // Only the two names created above are expected, so the listing holds no "." or ".." entries
    // from this server.
    ASSERT_EQ(session.listing().entries.size(), 2);
    EXPECT_TRUE(session.listing().unparsedLines.isEmpty());
    for (const auto& e : session.listing().entries) {
        if (e.name == QStringLiteral("a file.txt")) {
            EXPECT_EQ(e.kind, ftp::Entry::Kind::File);
            // 5 is the length of "hello".
            EXPECT_EQ(e.size, 5);
        } else {
            EXPECT_EQ(e.name, QStringLiteral("sub dir"));
            EXPECT_EQ(e.kind, ftp::Entry::Kind::Directory);
        }
        EXPECT_FALSE(e.date.isEmpty());
    }

    // A directory name with a blank is sent as one argument, and the remote directory becomes
    // "/sub dir".
    ASSERT_EQ(await(session, [&] { session.changeDirectory(QStringLiteral("sub dir")); }).number,
              0);
    EXPECT_EQ(session.remoteDirectory(), QStringLiteral("/sub dir"));
    ASSERT_EQ(await(session, [&] { session.list(); }).number, 0);
    ASSERT_EQ(session.listing().entries.size(), 1);
    EXPECT_EQ(session.listing().entries[0].name, QStringLiteral("inner.bin"));
    EXPECT_EQ(session.listing().entries[0].size, 8);

    // A refused directory leaves the session where it was.
    const auto refused =
        await(session, [&] { session.changeDirectory(QStringLiteral("/no such")); });
    // A refused change finishes with `NotFound`, and the remote directory stays "/sub dir".
    EXPECT_EQ(refused.number, ftp::error::NotFound);
    EXPECT_EQ(session.remoteDirectory(), QStringLiteral("/sub dir"));

    ASSERT_EQ(await(session, [&] { session.cdUp(); }).number, 0);
    EXPECT_EQ(session.remoteDirectory(), QStringLiteral("/"));

    ASSERT_EQ(await(session, [&] { session.logout(); }).number, 0);
    EXPECT_EQ(session.state(), ftp::State::Closed);
    EXPECT_EQ(states.size(), 2);
    // After logout a command still finishes, with `NotConnected`, so `await` gets an answer
    // instead of timing out.
    EXPECT_EQ(await(session, [&] { session.list(); }).number, ftp::error::NotConnected);
}

TEST_F(FtpServerTest, WrongPasswordIsRefusedAndTheTraceNeverHoldsThePassword) {
    const QString tracePath = local(QStringLiteral("trace.log"));
    ftp::Session session;
    // Sent lines are prefixed "\n---> " and received lines "\n<--- ", which the searches below
    // rely on.
    session.startTrace(tracePath, QStringLiteral("\n---> "), QStringLiteral("\n<--- "));
    loginOk(session);

    // A refused login again ends the connection that was up.
    session.setSettings(settings(QStringLiteral("wrong-word")));
    // `loginOk` already connected the session, so this checks that a refused login on an open
    // session also closes it.
    const auto refused = await(session, [&] { session.login(); });
    EXPECT_EQ(refused.number, ftp::error::LoginRefused) << refused.description.toStdString();
    EXPECT_EQ(session.state(), ftp::State::Closed);

    const QString trace = QString::fromUtf8(readAll(tracePath));
    EXPECT_TRUE(trace.contains(QStringLiteral("\n---> USER tester"))) << trace.toStdString();
    EXPECT_TRUE(trace.contains(QStringLiteral("\n---> PASS ****")));
    // 230 is the FTP reply for a successful login, from the first, correct login.
    EXPECT_TRUE(trace.contains(QStringLiteral("\n<--- 230")));
    // Neither the right password nor the wrong one appears anywhere in the trace, only the masked
    // PASS line.
    EXPECT_FALSE(trace.contains(kPassword));
    EXPECT_FALSE(trace.contains(QStringLiteral("wrong-word")));
}

TEST_F(FtpServerTest, DownloadsExactBytesWithProgressAndReportsMissingFiles) {
    const QByteArray content = binaryContent(300000);
    writeFile(remote(QStringLiteral("data.bin")), content);
    ftp::Session session;
    loginOk(session);

    QSignalSpy progress(&session, &ftp::Session::progress);
    const auto ok = await(session, [&] {
        session.getFile(QStringLiteral("data.bin"), local(QStringLiteral("data.bin")));
    });
    ASSERT_EQ(ok.number, 0) << ok.description.toStdString();
    EXPECT_EQ(readAll(local(QStringLiteral("data.bin"))), content);
    ASSERT_FALSE(progress.isEmpty());
    // The last progress report has both the done count and the total equal to the file size.
    EXPECT_EQ(progress.back().at(1).value<qint64>(), content.size());
    EXPECT_EQ(progress.back().at(2).value<qint64>(), content.size());

    const auto missing = await(session, [&] {
        session.getFile(QStringLiteral("/nothing.bin"), local(QStringLiteral("nothing.bin")));
    });
    EXPECT_EQ(missing.number, ftp::error::NotFound);
    // The error description names the remote path, and a failed download creates no local file.
    EXPECT_TRUE(missing.description.contains(QStringLiteral("/nothing.bin")));
    EXPECT_FALSE(QFile::exists(local(QStringLiteral("nothing.bin"))));

    // The connection stays usable after a failed transfer, in active mode too.
    QSignalSpy replies(&session, &ftp::Session::replyReceived);
    ftp::Settings active = settings();
    active.passive = false;
    session.setSettings(active);
    const auto again = await(session, [&] {
        session.getFile(QStringLiteral("data.bin"), local(QStringLiteral("data.bin")));
    });
    ASSERT_EQ(again.number, 0) << again.description.toStdString();
    EXPECT_EQ(readAll(local(QStringLiteral("data.bin"))), content);
    bool passiveReply = false;
    for (const auto& args : replies)
        passiveReply = passiveReply || args.at(0).toString().startsWith(QLatin1String("229"));
    // 229 is the FTP reply to EPSV, so its absence shows the active download did not enter
    // extended passive mode.
    EXPECT_FALSE(passiveReply);
    // At least one reply was recorded, so the 229 check above is not passed by an empty spy.
    EXPECT_FALSE(replies.isEmpty());
}

TEST_F(FtpServerTest, AbortedDownloadLeavesTheOldTargetAndNoTemporaryFile) {
    // The 4 MiB file keeps the transfer running past the first progress report.
    writeFile(remote(QStringLiteral("big.bin")), binaryContent(4 * 1024 * 1024));
    const QString target = local(QStringLiteral("big.bin"));
    writeFile(target, "old content");

    // Stopped in the middle of the data, from the progress report.
    ftp::Client client;
    client.setSettings(settings());
    client.login();
    client.setProgressHandler([&](qint64 done, qint64) {
        if (done > 0)
            client.requestAbort();
    });
    try {
        client.get(QStringLiteral("/big.bin"), target, ftp::TransferType::Binary);
        FAIL() << "the download was not aborted";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), ftp::error::Aborted);
    }
    // The old target keeps its content, and the directory holds only `big.bin`, counting hidden
    // files too, so no partial or temporary file was left behind.
    EXPECT_EQ(readAll(target), QByteArray("old content"));
    EXPECT_EQ(QDir(m_local.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("big.bin")});

    // Through the session: abort asked for right after the start.
    ftp::Session session;
    loginOk(session);
    const QString fresh = local(QStringLiteral("fresh.bin"));
    // `abortTransfer` runs right after `getFile` returns and before the event loop turns. The
    // download ends with `Aborted`, creates no file, and the following `list` still succeeds.
    const auto aborted = await(session, [&] {
        session.getFile(QStringLiteral("big.bin"), fresh);
        session.abortTransfer();
    });
    EXPECT_EQ(aborted.number, ftp::error::Aborted);
    EXPECT_FALSE(QFile::exists(fresh));
    EXPECT_EQ(await(session, [&] { session.list(); }).number, 0);
}

TEST_F(FtpServerTest, UploadsOverwriteAppendAndUnique) {
    writeFile(remote(QStringLiteral("up.txt")), "server ");
    const QString source = local(QStringLiteral("up.txt"));
    writeFile(source, "local");
    ftp::Session session;
    loginOk(session);

    // Each call uploads `source` to "up.txt" in the current remote directory with the given mode
    // and waits for it to finish.
    auto put = [&](ftp::StoreMode mode) {
        return await(session, [&] { session.putFile(QStringLiteral("up.txt"), source, mode); });
    };
    // Append adds "local" to the existing "server ", giving "server local", and `storedPath`
    // reports the absolute remote path.
    ASSERT_EQ(put(ftp::StoreMode::Append).number, 0);
    EXPECT_EQ(readAll(remote(QStringLiteral("up.txt"))), QByteArray("server local"));
    EXPECT_EQ(session.storedPath(), QStringLiteral("/up.txt"));

    ASSERT_EQ(put(ftp::StoreMode::Overwrite).number, 0);
    EXPECT_EQ(readAll(remote(QStringLiteral("up.txt"))), QByteArray("local"));

    writeFile(source, "other");
    // Unique mode leaves "up.txt" untouched; the server picks "up.txt.1", and `storedPath` reports
    // that name.
    ASSERT_EQ(put(ftp::StoreMode::Unique).number, 0);
    EXPECT_EQ(session.storedPath(), QStringLiteral("/up.txt.1"));
    EXPECT_EQ(readAll(remote(QStringLiteral("up.txt.1"))), QByteArray("other"));
    EXPECT_EQ(readAll(remote(QStringLiteral("up.txt"))), QByteArray("local"));

    const auto missing = await(session, [&] {
        session.putFile(QStringLiteral("x.txt"), local(QStringLiteral("absent.txt")),
                        ftp::StoreMode::Overwrite);
    });
    // A missing local source finishes with `LocalFile`, and nothing is created on the server.
    EXPECT_EQ(missing.number, ftp::error::LocalFile);
    EXPECT_FALSE(QFile::exists(remote(QStringLiteral("x.txt"))));
}

TEST_F(FtpServerTest, ASecondCommandWhileBusyIsRefused) {
    ftp::Session session;
    session.setSettings(settings());
    QSignalSpy spy(&session, &ftp::Session::finished);
    // `login` returns at once with the session busy, so the `list` call that follows is refused.
    session.login();
    EXPECT_TRUE(session.isBusy());
    session.list();
    // The refusal may already be in the spy before this wait; the loop waits until both the
    // refusal and the login result are there.
    ASSERT_TRUE(spy.wait(8000));
    while (spy.size() < 2)
        ASSERT_TRUE(spy.wait(8000));
    // The first signal is the `List` refusal with `Busy`, the second is the login's success, and
    // the session is idle afterwards.
    EXPECT_EQ(spy.at(0).at(0).value<ftp::Operation>(), ftp::Operation::List);
    EXPECT_EQ(spy.at(0).at(1).value<long>(), ftp::error::Busy);
    EXPECT_EQ(spy.at(1).at(1).value<long>(), 0);
    EXPECT_FALSE(session.isBusy());
}

// Failures that need no FTP server.
struct Unreachable : testing::Test {
    // Returns 0 when the login succeeds, otherwise the number of the thrown `AppError`.
    static long loginError(const ftp::Settings& s) {
        ftp::Client client;
        client.setSettings(s);
        try {
            client.login();
        } catch (const AppError& e) {
            return e.number();
        }
        return 0;
    }
};

TEST_F(Unreachable, ClosedPortSilentServerAndBadHost) {
    ftp::Settings s;
    s.host = QStringLiteral("127.0.0.1");
    s.timeoutMs = 500;
    s.port = freePort();
    // `freePort`'s probe has closed, so nothing listens on that port and the connection is
    // refused.
    EXPECT_EQ(loginError(s), ftp::error::ConnectFailed);

    // Accepts the connection and never greets.
    QTcpServer silent;
    // The listening socket accepts the connection but never sends a greeting, so the 500 ms
    // timeout ends the login with `Timeout`.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    s.port = silent.serverPort();
    EXPECT_EQ(loginError(s), ftp::error::Timeout);

    // A host text that would change the address is never sent anywhere.
    s.host = QStringLiteral("evil.example/x");
    EXPECT_EQ(loginError(s), ftp::error::HostNotFound);
}

}  // namespace
