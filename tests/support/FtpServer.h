/*
 * Runs a pyftpdlib server as a child Python process and checks it from the test side. start()
 * needs the temporary folder, picks a free loopback port, passes port, folder, user and password
 * to an inline script, then probes the port until it accepts connections or the process dies.
 * root() and path() give where tests put files the server will serve. freeze() and resume() stop
 * and continue the process with signals, and the destructor continues a frozen server before
 * killing it. Call start() before port(), freeze() or resume().
 */
#pragma once

#include <signal.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

// A real FTP server on loopback (Debian's python3-pyftpdlib) serving a temporary folder:
// anonymous logins read, the user kUser may write. A folder holding a file ".listing" is
// listed as that file's bytes, so a test can play a server with any listing it likes.
class LoopbackFtpServer {
  public:
    // The script gives this user the permission string 'elradfmwMT' on the folder, the one login
    // that may change files.
    static inline const QString kUser = QStringLiteral("tester");
    static inline const QString kPassword = QStringLiteral("s3cret-word");

    // Merges stderr into stdout, so the readAll() in start() returns the server's error output as
    // part of the failure text.
    LoopbackFtpServer() { m_server.setProcessChannelMode(QProcess::MergedChannels); }
    ~LoopbackFtpServer() {
        if (m_server.state() != QProcess::NotRunning) {
            // A server stopped by freeze() is continued first; the wait for its end is then
            // bounded at 3 s.
            resume();
            m_server.kill();
            m_server.waitForFinished(3000);
        }
    }
    LoopbackFtpServer(const LoopbackFtpServer&) = delete;
    LoopbackFtpServer& operator=(const LoopbackFtpServer&) = delete;

    // Empty when the server runs; otherwise why it could not start.
    QString start() {
        if (!m_root.isValid())
            return QStringLiteral("no temporary folder");
        // freePort() answers 0 when no loopback port could be bound.
        m_port = freePort();
        if (m_port == 0)
            return QStringLiteral("no free loopback port");
        // Uses /usr/bin/python3 when it exists, else lets QProcess find python3 on the PATH.
        const QString python = QFile::exists(QStringLiteral("/usr/bin/python3"))
                                   ? QStringLiteral("/usr/bin/python3")
                                   : QStringLiteral("python3");
        // No pause after a failed login (3 s by default), so refused-login tests stay fast.
        const QString script = QStringLiteral(
            "import os, sys\n"
            "from pyftpdlib.authorizers import DummyAuthorizer\n"
            "from pyftpdlib.handlers import FTPHandler\n"
            "from pyftpdlib.filesystems import AbstractedFS\n"
            "from pyftpdlib.servers import FTPServer\n"
            "class FS(AbstractedFS):\n"
            "    def format_list(self, basedir, listing, ignore_err=True):\n"
            "        raw = os.path.join(basedir, '.listing')\n"
            "        if os.path.isfile(raw):\n"
            "            with open(raw, 'rb') as f:\n"
            "                while True:\n"
            "                    chunk = f.read(65536)\n"
            "                    if not chunk:\n"
            "                        return\n"
            "                    yield chunk\n"
            "        else:\n"
            "            yield from AbstractedFS.format_list(self, basedir, listing, ignore_err)\n"
            "port, root, user, password = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4]\n"
            "auth = DummyAuthorizer()\n"
            "auth.add_user(user, password, root, perm='elradfmwMT')\n"
            "auth.add_anonymous(root)\n"
            "FTPHandler.authorizer = auth\n"
            "FTPHandler.abstracted_fs = FS\n"
            "FTPHandler.auth_failed_timeout = 0\n"
            "FTPServer(('127.0.0.1', int(port)), FTPHandler).serve_forever()\n");
        // The arguments after the script are, in order, sys.argv[1] to sys.argv[4]: port, root,
        // user, password.
        m_server.start(python, {QStringLiteral("-c"), script, QString::number(m_port),
                                m_root.path(), kUser, kPassword});
        if (!m_server.waitForStarted(5000))
            return QStringLiteral("cannot start the FTP server: ") + m_server.errorString();
        // Each round waits up to 200 ms for a connection, so the 5 s deadline is checked only
        // between rounds and can be passed by about one round.
        const QDeadlineTimer deadline(5000);
        while (!deadline.hasExpired()) {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(m_port));
            if (probe.waitForConnected(200))
                return {};
            // waitForFinished(50) also acts as the short pause between probes; a process that has
            // ended stops the loop at once.
            if (m_server.state() == QProcess::NotRunning || m_server.waitForFinished(50))
                return QStringLiteral("the FTP server stopped: ") +
                       QString::fromLocal8Bit(m_server.readAll());
        }
        return QStringLiteral("the FTP server did not accept connections in time");
    }

    int port() const { return m_port; }
    QString root() const { return m_root.path(); }
    QString path(const QString& name) const { return m_root.filePath(name); }

    // The server stops answering, as a hung one does, until resume().
    void freeze() { ::kill(static_cast<pid_t>(m_server.processId()), SIGSTOP); }
    void resume() { ::kill(static_cast<pid_t>(m_server.processId()), SIGCONT); }

    static int freePort() {
        // Port 0 asks the system for any free port; the probe closes when it goes out of scope,
        // which frees that port for the server.
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, 0))
            return 0;
        return probe.serverPort();
    }

  private:
    // Made at construction; isValid() is false when the folder could not be created.
    QTemporaryDir m_root;
    QProcess m_server;
    int m_port = 0;
};
