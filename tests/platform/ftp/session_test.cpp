/*
 * Runs ftp::Session and ftp::Client against a loopback FTP server from the test support code. It
 * covers login, listing, directory changes, downloads, uploads, aborts, full disks, links as
 * targets, control characters, hostile listings, timeouts and a busy refusal. A Session command
 * reports its end through the finished signal, whose arguments are the operation, the error number
 * and a description. await spies on that signal, whether it fires before the command returns or
 * later. Client is used directly where a call that throws AppError is wanted. Fixture tests skip
 * when the server cannot start, and Unreachable needs no server.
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
#include "support/FileBytes.h"
#include "support/FtpServer.h"
#include "support/SmallDisk.h"

namespace {

const QString kUser = LoopbackFtpServer::kUser;
const QString kPassword = LoopbackFtpServer::kPassword;

// Every byte value, with line ends, so a text-mode transfer would show.
QByteArray binaryContent(int size) {
    // Byte i is i mod 251, except where i mod 256 is 200, which gives '\n'. So i = 251 gives 0,
    // and i = 456 gives '\n'.
    QByteArray data(size, '\0');
    for (int i = 0; i < size; ++i)
        data[i] = static_cast<char>(i % 256 == 200 ? '\n' : i % 251);
    return data;
}

int freePort() {
    // Used below as a port that nobody listens on.
    return LoopbackFtpServer::freePort();
}

class FtpServerTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_local.isValid());
        // An empty text means the server started; otherwise the text is the reason, and the test
        // is skipped rather than failed.
        const QString failure = m_server.start();
        if (!failure.isEmpty())
            GTEST_SKIP() << failure.toStdString();
        m_port = m_server.port();
    }

    // The password parameter lets a test log in with a wrong one.
    ftp::Settings settings(const QString& password = kPassword) const {
        ftp::Settings s;
        s.host = QStringLiteral("127.0.0.1");
        s.port = m_port;
        s.user = kUser;
        s.password = password;
        s.timeoutMs = 5000;
        return s;
    }

    struct Outcome {
        long number = -1;
        QString description;
    };

    // Runs one command of the session and waits for its end.
    static Outcome await(ftp::Session& session, const std::function<void()>& command) {
        // The spy exists before the command runs, so an end signalled during the call is not
        // missed.
        QSignalSpy spy(&session, &ftp::Session::finished);
        command();
        if (spy.isEmpty() && !spy.wait(60'000))
            return {-1, QStringLiteral("no answer")};
        // Arguments 1 and 2 of the first emission are the error number and the description.
        return {spy.front().at(1).value<long>(), spy.front().at(2).toString()};
    }

    void loginOk(ftp::Session& session) {
        // An ASSERT failing here returns from this helper only, and the calling test goes on.
        session.setSettings(settings());
        const auto result = await(session, [&] { session.login(); });
        ASSERT_EQ(result.number, 0) << result.description.toStdString();
        ASSERT_EQ(session.state(), ftp::State::Connected);
    }

    QString remote(const QString& name) const { return m_server.path(name); }
    QString local(const QString& name) const { return m_local.filePath(name); }

    QTemporaryDir m_local;
    LoopbackFtpServer m_server;
    int m_port = 0;
};

TEST_F(FtpServerTest, LogsInListsAndWalksDirectories) {
    writeFile(remote(QStringLiteral("a file.txt")), "hello");
    ASSERT_TRUE(QDir(m_server.root()).mkdir(QStringLiteral("sub dir")));
    writeFile(remote(QStringLiteral("sub dir/inner.bin")), "12345678");

    ftp::Session session;
    QSignalSpy states(&session, &ftp::Session::stateChanged);
    loginOk(session);
    // Login gives one state change, and logout gives the second one checked below.
    EXPECT_EQ(states.size(), 1);
    EXPECT_EQ(session.serverHost(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(session.remoteDirectory(), QStringLiteral("/"));

    ASSERT_EQ(await(session, [&] { session.list(); }).number, 0);
    ASSERT_EQ(session.listing().entries.size(), 2);
    EXPECT_TRUE(session.listing().unparsedLines.isEmpty());
    for (const auto& e : session.listing().entries) {
        if (e.name == QStringLiteral("a file.txt")) {
            EXPECT_EQ(e.kind, ftp::Entry::Kind::File);
            EXPECT_EQ(e.size, 5);
        } else {
            EXPECT_EQ(e.name, QStringLiteral("sub dir"));
            EXPECT_EQ(e.kind, ftp::Entry::Kind::Directory);
        }
        EXPECT_FALSE(e.date.isEmpty());
    }

    // A name containing a space is sent unchanged.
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
    EXPECT_EQ(refused.number, ftp::error::NotFound);
    EXPECT_EQ(session.remoteDirectory(), QStringLiteral("/sub dir"));

    ASSERT_EQ(await(session, [&] { session.cdUp(); }).number, 0);
    EXPECT_EQ(session.remoteDirectory(), QStringLiteral("/"));

    ASSERT_EQ(await(session, [&] { session.logout(); }).number, 0);
    EXPECT_EQ(session.state(), ftp::State::Closed);
    EXPECT_EQ(states.size(), 2);
    // After logout a command fails with NotConnected; it does not reconnect.
    EXPECT_EQ(await(session, [&] { session.list(); }).number, ftp::error::NotConnected);
}

TEST_F(FtpServerTest, WrongPasswordIsRefusedAndTheTraceNeverHoldsThePassword) {
    const QString tracePath = local(QStringLiteral("trace.log"));
    ftp::Session session;
    // These prefixes mark sent and received lines in the trace.
    session.startTrace(tracePath, QStringLiteral("\n---> "), QStringLiteral("\n<--- "));
    loginOk(session);

    // A refused login again ends the connection that was up.
    session.setSettings(settings(QStringLiteral("wrong-word")));
    const auto refused = await(session, [&] { session.login(); });
    EXPECT_EQ(refused.number, ftp::error::LoginRefused) << refused.description.toStdString();
    EXPECT_EQ(session.state(), ftp::State::Closed);

    const QString trace = QString::fromUtf8(readAll(tracePath));
    // The user name appears in plain text, the password is masked, and the server's 230 reply is
    // logged.
    EXPECT_TRUE(trace.contains(QStringLiteral("\n---> USER tester"))) << trace.toStdString();
    EXPECT_TRUE(trace.contains(QStringLiteral("\n---> PASS ****")));
    EXPECT_TRUE(trace.contains(QStringLiteral("\n<--- 230")));
    EXPECT_FALSE(trace.contains(kPassword));
    EXPECT_FALSE(trace.contains(QStringLiteral("wrong-word")));
}

TEST_F(FtpServerTest, DownloadsExactBytesWithProgressAndReportsMissingFiles) {
    // 300000 bytes span many data reads, so progress fires more than once.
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
    // In the last progress report, both the done and total arguments equal the file size.
    EXPECT_EQ(progress.back().at(1).value<qint64>(), content.size());
    EXPECT_EQ(progress.back().at(2).value<qint64>(), content.size());

    const auto missing = await(session, [&] {
        session.getFile(QStringLiteral("/nothing.bin"), local(QStringLiteral("nothing.bin")));
    });
    EXPECT_EQ(missing.number, ftp::error::NotFound);
    EXPECT_TRUE(missing.description.contains(QStringLiteral("/nothing.bin")));
    // A failed download creates no local file.
    EXPECT_FALSE(QFile::exists(local(QStringLiteral("nothing.bin"))));

    // The connection stays usable after a failed transfer, in active mode too.
    QSignalSpy replies(&session, &ftp::Session::replyReceived);
    ftp::Settings active = settings();
    // With passive off, the server connects back for data.
    active.passive = false;
    session.setSettings(active);
    const auto again = await(session, [&] {
        session.getFile(QStringLiteral("data.bin"), local(QStringLiteral("data.bin")));
    });
    ASSERT_EQ(again.number, 0) << again.description.toStdString();
    EXPECT_EQ(readAll(local(QStringLiteral("data.bin"))), content);
    // 229 is the reply to an extended passive request, so none may appear once active mode is set.
    bool passiveReply = false;
    for (const auto& args : replies)
        passiveReply = passiveReply || args.at(0).toString().startsWith(QLatin1String("229"));
    EXPECT_FALSE(passiveReply);
    // The spy must have seen replies, so the absence of 229 means something.
    EXPECT_FALSE(replies.isEmpty());
}

TEST_F(FtpServerTest, AbortedDownloadLeavesTheOldTargetAndNoTemporaryFile) {
    // 4 MiB keeps the transfer running when the abort comes.
    writeFile(remote(QStringLiteral("big.bin")), binaryContent(4 * 1024 * 1024));
    const QString target = local(QStringLiteral("big.bin"));
    writeFile(target, "old content");

    // Stopped in the middle of the data, from the progress report.
    ftp::Client client;
    client.setSettings(settings());
    client.login();
    // The first report with data asks for the abort, which get then raises as an AppError.
    client.setProgressHandler([&](qint64 done, qint64) {
        if (done > 0)
            client.requestAbort();
    });
    try {
        client.get(QStringLiteral("/big.bin"), target);
        FAIL() << "the download was not aborted";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), ftp::error::Aborted);
    }
    EXPECT_EQ(readAll(target), QByteArray("old content"));
    // The target keeps its old bytes, and no temporary file is left next to it.
    EXPECT_EQ(QDir(m_local.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("big.bin")});

    // Through the session: abort asked for right after the start.
    ftp::Session session;
    loginOk(session);
    const QString fresh = local(QStringLiteral("fresh.bin"));
    const auto aborted = await(session, [&] {
        // The abort is requested before the download can finish, and the result must still be
        // Aborted.
        session.getFile(QStringLiteral("big.bin"), fresh);
        session.abortTransfer();
    });
    EXPECT_EQ(aborted.number, ftp::error::Aborted);
    EXPECT_FALSE(QFile::exists(fresh));
    // The session stays usable after an abort.
    EXPECT_EQ(await(session, [&] { session.list(); }).number, 0);
}

// A download the disk does not take whole fails with the disk's reason and leaves the earlier
// file: a full disk, room for part of the file, and a write that takes nothing and names no
// error (a full disk too, neither a success nor a reason to try forever).
TEST_F(FtpServerTest, AFullDiskFailsTheDownloadWithItsReasonAndKeepsTheEarlierFile) {
    writeFile(remote(QStringLiteral("data.bin")), binaryContent(600000));
    const QString target = local(QStringLiteral("data.bin"));
    writeFile(target, "earlier");
    ftp::Session session;
    loginOk(session);
    // Each run must fail with the disk's own reason, keep "earlier", and leave only data.bin in
    // the folder.
    const auto downloadOnFullDisk = [&](const char* name) {
        SCOPED_TRACE(name);
        const auto full =
            await(session, [&] { session.getFile(QStringLiteral("data.bin"), target); });
        EXPECT_EQ(full.number, err::PathFileAccess);
        EXPECT_EQ(full.description,
                  QStringLiteral("Cannot write '%1': No space left on device").arg(target));
        EXPECT_EQ(readAll(target), QByteArray("earlier"));
        EXPECT_EQ(QDir(m_local.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("data.bin")});
    };
    for (const qint64 room : {0, 300000}) {
        // Each disk limit lasts only for its loop pass.
        SmallDisk disk(room);
        downloadOnFullDisk(room == 0 ? "no room" : "room for part");
    }
    {
        // In this mode, writes take zero bytes and report no error once the disk is full.
        SmallDisk disk(300000, SmallDisk::WhenFull::TakesNothing);
        downloadOnFullDisk("nothing taken, no error");
    }
    // Once the limits end, the same session downloads the whole file.
    const auto ok = await(session, [&] { session.getFile(QStringLiteral("data.bin"), target); });
    ASSERT_EQ(ok.number, 0) << ok.description.toStdString();
    EXPECT_EQ(readAll(target), binaryContent(600000));
}

TEST_F(FtpServerTest, UploadsOverwriteAppendAndUnique) {
    writeFile(remote(QStringLiteral("up.txt")), "server");
    const QString source = local(QStringLiteral("up.txt"));
    writeFile(source, "server and more");
    ftp::Session session;
    loginOk(session);

    auto put = [&](ftp::StoreMode mode, qint64 remoteSize = 0) {
        return await(session,
                     [&] { session.putFile(QStringLiteral("up.txt"), source, mode, remoteSize); });
    };
    // Append goes on from the remote size: only the bytes the server lacks are sent.
    ASSERT_EQ(put(ftp::StoreMode::Append, 6).number, 0);
    EXPECT_EQ(readAll(remote(QStringLiteral("up.txt"))), QByteArray("server and more"));
    // storedPath gives the absolute remote path that was written.
    EXPECT_EQ(session.storedPath(), QStringLiteral("/up.txt"));
    // A remote file larger than the local one is refused and left alone.
    writeFile(source, "short");
    // A remote size of 15 exceeds the 5 local bytes, so the upload is refused before anything is
    // sent.
    EXPECT_EQ(put(ftp::StoreMode::Append, 15).number, ftp::error::UploadRefused);
    EXPECT_EQ(readAll(remote(QStringLiteral("up.txt"))), QByteArray("server and more"));

    writeFile(source, "local");
    ASSERT_EQ(put(ftp::StoreMode::Overwrite).number, 0);
    EXPECT_EQ(readAll(remote(QStringLiteral("up.txt"))), QByteArray("local"));

    writeFile(source, "other");
    // With Unique, the server picks a new name, which storedPath reports, and the existing file is
    // left alone.
    ASSERT_EQ(put(ftp::StoreMode::Unique).number, 0);
    EXPECT_EQ(session.storedPath(), QStringLiteral("/up.txt.1"));
    EXPECT_EQ(readAll(remote(QStringLiteral("up.txt.1"))), QByteArray("other"));
    EXPECT_EQ(readAll(remote(QStringLiteral("up.txt"))), QByteArray("local"));

    const auto missing = await(session, [&] {
        session.putFile(QStringLiteral("x.txt"), local(QStringLiteral("absent.txt")),
                        ftp::StoreMode::Overwrite);
    });
    // A missing local source fails as LocalFile, and nothing is created on the server.
    EXPECT_EQ(missing.number, ftp::error::LocalFile);
    EXPECT_FALSE(QFile::exists(remote(QStringLiteral("x.txt"))));
}

// A link where the download lands must not let the server's bytes reach the link's target.
TEST_F(FtpServerTest, DownloadRefusesALinkAsTarget) {
    writeFile(remote(QStringLiteral("data.bin")), "from the server");
    const QString outside = local(QStringLiteral("outside.txt"));
    writeFile(outside, "keep me");
    ASSERT_TRUE(QDir().mkdir(local(QStringLiteral("update"))));
    const QString target = local(QStringLiteral("update/data.bin"));
    // The download target is a symbolic link to a file outside the update folder.
    ASSERT_TRUE(QFile::link(outside, target));

    ftp::Session session;
    loginOk(session);
    const auto refused =
        await(session, [&] { session.getFile(QStringLiteral("data.bin"), target); });
    EXPECT_EQ(refused.number, ftp::error::LocalFile);
    EXPECT_EQ(readAll(outside), QByteArray("keep me"));
    // Hidden and system entries are listed too, so any leftover would show; only the link must
    // remain.
    EXPECT_EQ(
        QDir(local(QStringLiteral("update"))).entryList(QDir::Files | QDir::Hidden | QDir::System),
        QStringList{QStringLiteral("data.bin")});
}

// CR LF in a login text would send a command of its own and put text in the trace.
TEST_F(FtpServerTest, ControlCharactersInLoginTextsAreRefused) {
    writeFile(remote(QStringLiteral("victim.txt")), "x");
    const QString tracePath = local(QStringLiteral("trace.log"));
    // Each case uses a different field and line end: a CR LF in the password, a lone LF in the
    // user name.
    for (const auto& [user, password] :
         {std::pair{kUser, kPassword + QStringLiteral("\r\nDELE victim.txt")},
          std::pair{kUser + QStringLiteral("\nDELE victim.txt"), kPassword}}) {
        ftp::Session session;
        session.startTrace(tracePath, QStringLiteral("\n---> "), QStringLiteral("\n<--- "));
        ftp::Settings s = settings();
        s.user = user;
        s.password = password;
        session.setSettings(s);
        const auto refused = await(session, [&] { session.login(); });
        EXPECT_EQ(refused.number, ftp::error::InvalidText);
        EXPECT_FALSE(refused.description.contains(kPassword));
        EXPECT_EQ(session.state(), ftp::State::Closed);
        // Nothing containing DELE was sent or traced, and the victim file survives.
        EXPECT_FALSE(readAll(tracePath).contains("DELE"));
    }
    EXPECT_TRUE(QFile::exists(remote(QStringLiteral("victim.txt"))));
}

// Listings come in binary: a CR inside a name stays in that name.
TEST_F(FtpServerTest, ListingKeepsNamesWithCarriageReturns) {
    writeFile(remote(QStringLiteral("odd\rname.txt")), "1");
    writeFile(remote(QStringLiteral("plain.txt")), "22");
    const QString tracePath = local(QStringLiteral("trace.log"));
    ftp::Session session;
    session.startTrace(tracePath, QStringLiteral("\n---> "), QStringLiteral("\n<--- "));
    loginOk(session);
    ASSERT_EQ(await(session, [&] { session.list(); }).number, 0);
    QStringList names;
    for (const auto& e : session.listing().entries)
        names << e.name;
    names.sort();
    EXPECT_EQ(names, QStringList({QStringLiteral("odd\rname.txt"), QStringLiteral("plain.txt")}));
    EXPECT_EQ(session.listing().unparsedCount, 0);
    const QString trace = QString::fromUtf8(readAll(tracePath));
    EXPECT_TRUE(trace.contains(QStringLiteral("\n---> TYPE I"))) << trace.toStdString();
    EXPECT_FALSE(trace.contains(kPassword));
}

// A listing is read as it arrives: an endless line or a negative size costs one unparsed line.
TEST_F(FtpServerTest, HostileListingLinesAreCut) {
    ASSERT_TRUE(QDir(m_server.root()).mkdir(QStringLiteral("hostile")));
    QByteArray hostile = "-rw-r--r--   1 a b 5 Dec 14 11:21 " + QByteArray(3 << 20, 'y') + "\r\n";
    hostile += "-rw-r--r--   1 a b -5 Dec 14 11:21 minus\r\n";
    hostile += "-rw-r--r--   1 a b 7 Dec 14 11:21 fine\r\n";
    // The test expects this file's bytes as the LIST answer for the folder.
    writeFile(remote(QStringLiteral("hostile/.listing")), hostile);

    ftp::Session session;
    loginOk(session);
    ASSERT_EQ(await(session, [&] { session.changeDirectory(QStringLiteral("hostile")); }).number,
              0);
    ASSERT_EQ(await(session, [&] { session.list(); }).number, 0);
    ASSERT_EQ(session.listing().entries.size(), 1);
    EXPECT_EQ(session.listing().entries[0].name, QStringLiteral("fine"));
    // The 3 MiB line and the negative size are the two unparsed lines.
    EXPECT_EQ(session.listing().unparsedCount, 2);
}

// A server that stops answering in the middle of a session ends the command in time.
TEST_F(FtpServerTest, AServerThatStopsAnsweringTimesOut) {
    ftp::Session session;
    ftp::Settings s = settings();
    s.timeoutMs = 1000;
    session.setSettings(s);
    ASSERT_EQ(await(session, [&] { session.login(); }).number, 0);
    // The server stops answering after login, so LIST must end with Timeout within 1 s.
    m_server.freeze();
    const auto stalled = await(session, [&] { session.list(); });
    // The server is resumed before the check, so it runs again whatever the result.
    m_server.resume();
    EXPECT_EQ(stalled.number, ftp::error::Timeout) << stalled.description.toStdString();
}

TEST_F(FtpServerTest, ASecondCommandWhileBusyIsRefused) {
    ftp::Session session;
    session.setSettings(settings());
    QSignalSpy spy(&session, &ftp::Session::finished);
    session.login();
    // Login has not ended when it returns, so the session is busy.
    EXPECT_TRUE(session.isBusy());
    session.list();
    ASSERT_TRUE(spy.wait(60'000));
    while (spy.size() < 2)
        ASSERT_TRUE(spy.wait(60'000));
    // The refused List ends first, with Busy, before the running login ends with 0.
    EXPECT_EQ(spy.at(0).at(0).value<ftp::Operation>(), ftp::Operation::List);
    EXPECT_EQ(spy.at(0).at(1).value<long>(), ftp::error::Busy);
    EXPECT_EQ(spy.at(1).at(1).value<long>(), 0);
    EXPECT_FALSE(session.isBusy());
}

// Failures that need no FTP server.
struct Unreachable : testing::Test {
    // Gives the AppError number thrown by login, or 0 if login succeeds.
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
    // With no listener on the port, the connection is refused.
    EXPECT_EQ(loginError(s), ftp::error::ConnectFailed);

    // Accepts the connection and never greets.
    QTcpServer silent;
    // Port 0 makes the system pick a free port.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    s.port = silent.serverPort();
    // The connection is accepted but no greeting comes, so login ends with Timeout after 500 ms.
    EXPECT_EQ(loginError(s), ftp::error::Timeout);

    // A host text that would change the address is never sent anywhere.
    s.host = QStringLiteral("evil.example/x");
    // A host text containing '/' fails as HostNotFound.
    EXPECT_EQ(loginError(s), ftp::error::HostNotFound);
}

}  // namespace
