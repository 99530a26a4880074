#include "platform/ftp/BinaryList.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QNetworkProxy>
#include <QRegularExpression>
#include <QTcpSocket>

#include "platform/ftp/Errors.h"
#include "platform/ftp/Listing.h"
#include "platform/ftp/Trace.h"

namespace ftp {
namespace {

constexpr int kSliceMs = 100;        // how often a wait looks at the abort flag
constexpr int kMaxReplyLines = 200;  // a reply longer than this is no reply

QNetworkProxy proxyFor(const Settings& s) {
    if (s.proxyHost.isEmpty())
        return QNetworkProxy(QNetworkProxy::NoProxy);
    return QNetworkProxy(QNetworkProxy::Socks5Proxy, s.proxyHost, static_cast<quint16>(s.proxyPort),
                         s.proxyUser, s.proxyPassword);
}

// The control connection: commands out, replies in, each reply line to the trace.
class Control {
  public:
    Control(const BinaryList& owner) : m_owner(owner) {}

    void waitUntil(const std::function<bool()>& ready, QTcpSocket& socket) {
        const QDeadlineTimer deadline(timeoutMs());
        while (!ready()) {
            if (m_owner.abort && *m_owner.abort)
                throw AppError(error::Aborted, QStringLiteral("Transfer aborted"));
            if (deadline.hasExpired())
                throw AppError(error::Timeout, QStringLiteral("The server did not answer in time"));
            if (socket.state() != QAbstractSocket::ConnectedState)
                throw AppError(error::Protocol, QStringLiteral("The server closed the connection"));
            socket.waitForReadyRead(kSliceMs);
        }
    }

    void connect() {
        m_socket.setProxy(proxyFor(m_owner.settings));
        m_socket.connectToHost(m_owner.settings.host, static_cast<quint16>(m_owner.settings.port));
        const QDeadlineTimer deadline(timeoutMs());
        while (!m_socket.waitForConnected(kSliceMs)) {
            if (m_socket.error() == QAbstractSocket::HostNotFoundError)
                throw AppError(error::HostNotFound,
                               QStringLiteral("Host not found: %1").arg(m_owner.settings.host));
            if (m_socket.state() == QAbstractSocket::UnconnectedState || deadline.hasExpired())
                throw AppError(error::ConnectFailed,
                               QStringLiteral("Cannot connect to %1").arg(m_owner.settings.host));
            if (m_owner.abort && *m_owner.abort)
                throw AppError(error::Aborted, QStringLiteral("Transfer aborted"));
        }
    }

    // The reply's code; its last line in `text`.
    int reply(QString* text = nullptr) {
        for (int n = 0; n < kMaxReplyLines; ++n) {
            const QString line = readLine();
            m_lastReply = line;
            if (m_owner.trace)
                m_owner.trace->received(line);
            if (m_owner.onReply)
                m_owner.onReply(line);
            // "123 text" ends a reply; "123-text" and lines without a code go on.
            if (line.size() >= 4 && line[3] == u' ' && line.left(3).toInt() >= 100) {
                if (text)
                    *text = line;
                return line.left(3).toInt();
            }
        }
        throw AppError(error::Protocol, QStringLiteral("The server's reply does not end"));
    }

    int command(const QString& text, QString* replyText = nullptr) {
        if (m_owner.trace)
            m_owner.trace->sent(text);
        m_socket.write((text + QStringLiteral("\r\n")).toUtf8());
        return reply(replyText);
    }

    QString lastReply() const { return m_lastReply; }
    QTcpSocket& socket() { return m_socket; }
    int timeoutMs() const {
        return m_owner.settings.timeoutMs > 0 ? m_owner.settings.timeoutMs : 60000;
    }

    ~Control() {
        if (m_socket.state() == QAbstractSocket::ConnectedState) {
            if (m_owner.trace)
                m_owner.trace->sent(QStringLiteral("QUIT"));
            m_socket.write("QUIT\r\n");
            m_socket.waitForBytesWritten(200);
        }
        m_socket.abort();
    }

  private:
    // One line, CR LF or LF ended, cut at kMaxLineBytes.
    QString readLine() {
        QByteArray line;
        waitUntil(
            [this] { return m_socket.canReadLine() || m_socket.bytesAvailable() > kMaxLineBytes; },
            m_socket);
        line = m_socket.readLine(kMaxLineBytes);
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        return QString::fromUtf8(line);
    }

    const BinaryList& m_owner;
    QTcpSocket m_socket;
    QString m_lastReply;
};

// The data port from "229 ... (|||port|)" or "227 ... (h1,h2,h3,h4,p1,p2)". The address of a
// 227 reply is not used: the data connection goes to the host of the control connection.
int passivePort(int code, const QString& text) {
    if (code == 229) {
        static const QRegularExpression re(QStringLiteral(R"(\((.)\1\1(\d{1,5})\1\))"));
        const auto m = re.match(text);
        return m.hasMatch() ? m.captured(2).toInt() : 0;
    }
    static const QRegularExpression re(QStringLiteral(R"((\d+),(\d+),(\d+),(\d+),(\d+),(\d+))"));
    const auto m = re.match(text);
    return m.hasMatch() ? m.captured(5).toInt() * 256 + m.captured(6).toInt() : 0;
}

}  // namespace

void BinaryList::run(const QString& directory,
                     const std::function<void(const char*, qsizetype)>& sink) {
    Control control(*this);
    const QString host = settings.host;
    auto fail = [&](long number, const QString& what) {
        const QString reply = control.lastReply();
        return AppError(number,
                        what + (reply.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(reply)));
    };
    control.connect();
    if (control.reply() / 100 != 2)
        throw fail(error::ConnectFailed, QStringLiteral("Cannot connect to %1").arg(host));
    const QString user = settings.user.isEmpty() ? QStringLiteral("anonymous") : settings.user;
    int code = control.command(QStringLiteral("USER ") + user);
    if (code == 331 || code == 332)
        code = control.command(QStringLiteral("PASS ") + (settings.user.isEmpty()
                                                              ? QStringLiteral("ftp@example.com")
                                                              : settings.password));
    if (code / 100 != 2)
        throw fail(error::LoginRefused, QStringLiteral("Login refused by %1").arg(host));
    if (control.command(QStringLiteral("TYPE I")) / 100 != 2)
        throw fail(error::Protocol, QStringLiteral("Binary mode refused by %1").arg(host));
    if (control.command(QStringLiteral("CWD ") + directory) / 100 != 2)
        throw fail(error::NotFound, QStringLiteral("Not found or refused: %1").arg(directory));
    QString text;
    code = control.command(QStringLiteral("EPSV"), &text);
    if (code != 229)
        code = control.command(QStringLiteral("PASV"), &text);
    const int port = passivePort(code, text);
    if ((code != 229 && code != 227) || port <= 0 || port > 65535)
        throw fail(error::Protocol, QStringLiteral("No passive data connection from %1").arg(host));

    QTcpSocket data;
    data.setProxy(proxyFor(settings));
    const QHostAddress peer = control.socket().peerAddress();
    if (settings.proxyHost.isEmpty() && !peer.isNull())
        data.connectToHost(peer, static_cast<quint16>(port));
    else
        data.connectToHost(host, static_cast<quint16>(port));
    const QDeadlineTimer connectBy(control.timeoutMs());
    while (!data.waitForConnected(kSliceMs)) {
        if (data.state() == QAbstractSocket::UnconnectedState || connectBy.hasExpired())
            throw AppError(error::ConnectFailed, QStringLiteral("Cannot connect to %1").arg(host));
        if (abort && *abort)
            throw AppError(error::Aborted, QStringLiteral("Transfer aborted"));
    }
    code = control.command(QStringLiteral("LIST"));
    if (code != 125 && code != 150)
        throw fail(error::NotFound, QStringLiteral("Not found or refused: %1").arg(directory));
    qint64 total = 0;
    QDeadlineTimer stall(control.timeoutMs());
    for (;;) {
        if (abort && *abort)
            throw AppError(error::Aborted, QStringLiteral("Transfer aborted"));
        if (data.bytesAvailable() == 0 && data.state() != QAbstractSocket::ConnectedState)
            break;
        if (!data.waitForReadyRead(kSliceMs) && data.bytesAvailable() == 0) {
            if (data.state() != QAbstractSocket::ConnectedState)
                break;
            if (stall.hasExpired())
                throw AppError(error::Timeout, QStringLiteral("The server did not answer in time"));
            continue;
        }
        const QByteArray chunk = data.readAll();
        sink(chunk.constData(), chunk.size());
        total += chunk.size();
        stall.setRemainingTime(control.timeoutMs());
        if (onProgress)
            onProgress(total);
    }
    if (control.reply() / 100 != 2)
        throw fail(error::NotFound, QStringLiteral("Not found or refused: %1").arg(directory));
}

}  // namespace ftp
