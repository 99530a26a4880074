/*
 * Fetches a raw FTP directory listing over TCP connections that libcurl only opens.
 * BinaryList::run takes a Control connection through greeting, login, binary type, change of
 * directory and a passive request. It then opens a data Connection to the announced port, sends
 * LIST and passes each chunk to the sink until the server closes the data side. Waits are cut into
 * kSliceMs slices so the caller's abort flag is noticed, and errors carry the server's last reply
 * line.
 */
#include "platform/ftp/BinaryList.h"

#include <poll.h>

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QUrl>

#include "platform/ftp/CurlLibrary.h"
#include "platform/ftp/Errors.h"
#include "platform/ftp/Listing.h"
#include "platform/ftp/Trace.h"

namespace ftp {
namespace {

constexpr int kSliceMs = 100;        // how often a wait looks at the abort flag
constexpr int kMaxReplyLines = 200;  // a reply longer than this is no reply

void throwIfAborted(const BinaryList& owner) {
    if (owner.abort && *owner.abort)
        throw AppError(error::Aborted, QStringLiteral("Transfer aborted"));
}

AppError timedOut() {
    return AppError(error::Timeout, QStringLiteral("The server did not answer in time"));
}

AppError closedByServer() {
    return AppError(error::Protocol, QStringLiteral("The server closed the connection"));
}

// This is libcurl's transfer-info callback, with `owner` being the BinaryList set as
// CURLOPT_XFERINFODATA. A nonzero return makes curl abandon the connect, so an abort set during
// easy_perform stops it.
int xferAbort(void* owner, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* abort = static_cast<const BinaryList*>(owner)->abort;
    return abort && *abort ? 1 : 0;
}

// A TCP connection opened by libcurl, through the site's proxy as the client's are; its bytes
// go in and out untouched.
class Connection {
  public:
    Connection(const BinaryList& owner, const QString& host, int port, int timeoutMs)
        : m_owner(owner) {
        QUrl url;  // no request is ever sent: the scheme only makes curl connect
        url.setScheme(QStringLiteral("http"));
        url.setHost(host, QUrl::StrictMode);
        url.setPort(port);
        m_curl.reset(curl().easy_init());
        CURL* c = m_curl.get();
        if (!c)
            throw AppError(error::Protocol, QStringLiteral("Cannot start the FTP client"));
        curl().easy_setopt(c, CURLOPT_URL, url.toEncoded().constData());
        // easy_perform stops once connected (through the proxy, if set), leaving the socket to
        // easy_send and easy_recv.
        curl().easy_setopt(c, CURLOPT_CONNECT_ONLY, 1L);
        curl().easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
        curl().easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeoutMs));
        // Progress must be switched on, or the abort callback is never called.
        curl().easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
        curl().easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &xferAbort);
        curl().easy_setopt(c, CURLOPT_XFERINFODATA, &owner);
        useProxy(c, owner.settings);
        const CURLcode code = curl().easy_perform(c);
        // This is checked before the result code, so an abort that made curl fail is reported as
        // an abort rather than as a failed connection.
        throwIfAborted(owner);
        if (code == CURLE_COULDNT_RESOLVE_HOST)
            throw AppError(error::HostNotFound, QStringLiteral("Host not found: %1").arg(host));
        curl_socket_t socket = CURL_SOCKET_BAD;
        if (code != CURLE_OK ||
            curl().easy_getinfo(c, CURLINFO_ACTIVESOCKET, &socket) != CURLE_OK ||
            socket == CURL_SOCKET_BAD)
            throw AppError(error::ConnectFailed, QStringLiteral("Cannot connect to %1").arg(host));
        m_socket = socket;
    }

    // The address connected to (the proxy's when there is one).
    QString peerAddress() const {
        char* ip = nullptr;
        curl().easy_getinfo(m_curl.get(), CURLINFO_PRIMARY_IP, &ip);
        return ip ? QString::fromLatin1(ip) : QString();
    }

    bool isOpen() const { return !m_closed; }
    QByteArray& received() { return m_received; }

    // Waits up to kSliceMs for bytes and adds them to received(); false when none came.
    bool receive() {
        if (m_closed)
            return false;
        char buffer[16384];
        size_t n = 0;
        // easy_recv does not wait. On CURLE_AGAIN it polls once for up to kSliceMs and tries
        // again; a second AGAIN just reports that nothing came, leaving the caller to check aborts
        // and deadlines.
        CURLcode code = curl().easy_recv(m_curl.get(), buffer, sizeof buffer, &n);
        if (code == CURLE_AGAIN) {
            wait(POLLIN, kSliceMs);
            code = curl().easy_recv(m_curl.get(), buffer, sizeof buffer, &n);
        }
        if (code == CURLE_AGAIN)
            return false;
        // An error or a zero-byte read, the peer's close, marks the connection closed for good.
        if (code != CURLE_OK || n == 0) {
            m_closed = true;
            return false;
        }
        m_received.append(buffer, static_cast<qsizetype>(n));
        return true;
    }

    // Sends all of `bytes`, unless the connection closes or `by` passes first.
    bool send(const QByteArray& bytes, const QDeadlineTimer& by) {
        qsizetype sent = 0;
        // Partial sends advance `sent`. The deadline and the abort flag are checked only while the
        // socket takes no more. A close ends the loop short, which returns false.
        while (sent < bytes.size() && !m_closed) {
            size_t n = 0;
            const CURLcode code = curl().easy_send(m_curl.get(), bytes.constData() + sent,
                                                   static_cast<size_t>(bytes.size() - sent), &n);
            if (code == CURLE_OK) {
                sent += static_cast<qsizetype>(n);
            } else if (code != CURLE_AGAIN) {
                m_closed = true;
            } else if (by.hasExpired()) {
                return false;
            } else {
                throwIfAborted(m_owner);
                wait(POLLOUT, kSliceMs);
            }
        }
        return sent == bytes.size();
    }

  private:
    void wait(short events, int ms) const {
        pollfd p{m_socket, events, 0};
        ::poll(&p, 1, ms);
    }

    const BinaryList& m_owner;
    CurlHandle m_curl;
    curl_socket_t m_socket = CURL_SOCKET_BAD;
    QByteArray m_received;
    bool m_closed = false;
};

// The control connection: commands out, replies in, each reply line to the trace.
class Control {
  public:
    Control(const BinaryList& owner)
        : m_owner(owner),
          m_connection(owner, owner.settings.host, owner.settings.port, timeoutMs()) {}

    // The reply's code; its last line in `text`.
    int reply(QString* text = nullptr) {
        // At most kMaxReplyLines lines are read. Each goes to the trace and onReply, and the last
        // one read is kept for error messages. For "230-Welcome" then "230 Logged in", the first
        // goes on and the second returns 230.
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

    // Sends one line ended by CR LF under a fresh timeout. If not all of it went out, that is a
    // server close when the connection shut, else a timeout. It then waits for the whole reply.
    int command(const QString& text, QString* replyText = nullptr) {
        if (m_owner.trace)
            m_owner.trace->sent(text);
        if (!m_connection.send((text + QStringLiteral("\r\n")).toUtf8(),
                               QDeadlineTimer(timeoutMs()))) {
            if (!m_connection.isOpen())
                throw closedByServer();
            throw timedOut();
        }
        return reply(replyText);
    }

    QString lastReply() const { return m_lastReply; }
    QString peerAddress() const { return m_connection.peerAddress(); }
    int timeoutMs() const {
        // A timeout of zero or less in the settings means 60 seconds.
        return m_owner.settings.timeoutMs > 0 ? m_owner.settings.timeoutMs : 60000;
    }

    // A QUIT given only 200 ms, with no wait for its reply. Nothing is sent once the server has
    // closed.
    ~Control() {
        if (m_connection.isOpen()) {
            if (m_owner.trace)
                m_owner.trace->sent(QStringLiteral("QUIT"));
            m_connection.send("QUIT\r\n", QDeadlineTimer(200));
        }
    }

  private:
    // One line, CR LF or LF ended, cut at kMaxLineBytes.
    QString readLine() {
        QByteArray& in = m_connection.received();
        const QDeadlineTimer deadline(timeoutMs());
        // Receives until a line end arrives or more than kMaxLineBytes have piled up. The abort
        // flag, the deadline and a server close are checked before each slice.
        while (!in.contains('\n') && in.size() <= kMaxLineBytes) {
            throwIfAborted(m_owner);
            if (deadline.hasExpired())
                throw timedOut();
            if (!m_connection.isOpen())
                throw closedByServer();
            m_connection.receive();
        }
        const qsizetype end = in.indexOf('\n');
        // A line end within the limit takes the line with its LF. Otherwise exactly kMaxLineBytes
        // are taken, and the rest stays for the next call as a line of its own.
        const qsizetype size = end >= 0 && end < kMaxLineBytes ? end + 1 : kMaxLineBytes;
        QByteArray line = in.left(size);
        in.remove(0, size);
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        return QString::fromUtf8(line);
    }

    const BinaryList& m_owner;
    Connection m_connection;
    QString m_lastReply;
};

// The data port from "229 ... (|||port|)" or "227 ... (h1,h2,h3,h4,p1,p2)". The address of a
// 227 reply is not used: the data connection goes to the host of the control connection.
int passivePort(int code, const QString& text) {
    if (code == 229) {
        // The delimiter may be any character, repeated as the reply gives it: "(|||2121|)" yields
        // 2121.
        static const QRegularExpression re(QStringLiteral(R"(\((.)\1\1(\d{1,5})\1\))"));
        const auto m = re.match(text);
        return m.hasMatch() ? m.captured(2).toInt() : 0;
    }
    static const QRegularExpression re(QStringLiteral(R"((\d+),(\d+),(\d+),(\d+),(\d+),(\d+))"));
    const auto m = re.match(text);
    // "(192,168,1,2,19,137)" yields 19 * 256 + 137 = 5001. No match gives 0, which run refuses.
    return m.hasMatch() ? m.captured(5).toInt() * 256 + m.captured(6).toInt() : 0;
}

}  // namespace

void BinaryList::run(const QString& directory,
                     const std::function<void(const char*, qsizetype)>& sink) {
    const QString host = settings.host;
    Control control(*this);
    // Builds rather than throws the error, adding the last reply line in parentheses when there is
    // one.
    auto fail = [&](long number, const QString& what) {
        const QString reply = control.lastReply();
        return AppError(number,
                        what + (reply.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(reply)));
    };
    if (control.reply() / 100 != 2)
        throw fail(error::ConnectFailed, QStringLiteral("Cannot connect to %1").arg(host));
    const QString user = settings.user.isEmpty() ? QStringLiteral("anonymous") : settings.user;
    int code = control.command(QStringLiteral("USER ") + user);
    // 331 and 332 ask for a password, and an anonymous login sends a placeholder address. Any
    // other reply goes straight to the 2xx check, so a login on USER alone passes.
    if (code == 331 || code == 332)
        code = control.command(QStringLiteral("PASS ") + (settings.user.isEmpty()
                                                              ? QStringLiteral("ftp@example.com")
                                                              : settings.password));
    if (code / 100 != 2)
        throw fail(error::LoginRefused, QStringLiteral("Login refused by %1").arg(host));
    // Image type, so the listing bytes come without line-end conversion.
    if (control.command(QStringLiteral("TYPE I")) / 100 != 2)
        throw fail(error::Protocol, QStringLiteral("Binary mode refused by %1").arg(host));
    if (control.command(QStringLiteral("CWD ") + directory) / 100 != 2)
        throw fail(error::NotFound, QStringLiteral("Not found or refused: %1").arg(directory));
    QString text;
    // EPSV comes first, and PASV is tried when the reply is not 229; the code and text of
    // whichever was last decide.
    code = control.command(QStringLiteral("EPSV"), &text);
    if (code != 229)
        code = control.command(QStringLiteral("PASV"), &text);
    const int port = passivePort(code, text);
    if ((code != 229 && code != 227) || port <= 0 || port > 65535)
        throw fail(error::Protocol, QStringLiteral("No passive data connection from %1").arg(host));

    // Without a proxy, to the address the control connection reached.
    const QString peer = control.peerAddress();
    // Through a proxy the peer address is the proxy's, so the host name is given instead. The
    // connection is open before LIST, so the server has it when it answers 125 or 150.
    Connection data(*this, settings.proxyHost.isEmpty() && !peer.isEmpty() ? peer : host, port,
                    control.timeoutMs());
    code = control.command(QStringLiteral("LIST"));
    if (code != 125 && code != 150)
        throw fail(error::NotFound, QStringLiteral("Not found or refused: %1").arg(directory));
    qint64 total = 0;
    // The stall timer restarts after every chunk, so a long listing may take any time as long as
    // bytes keep coming.
    QDeadlineTimer stall(control.timeoutMs());
    while (data.isOpen()) {
        throwIfAborted(*this);
        if (!data.receive()) {
            if (data.isOpen() && stall.hasExpired())
                throw timedOut();
            continue;
        }
        QByteArray& chunk = data.received();
        sink(chunk.constData(), chunk.size());
        total += chunk.size();
        // Each chunk goes to the sink once and is then cleared, so received() holds only the
        // newest read.
        chunk.clear();
        stall.setRemainingTime(control.timeoutMs());
        if (onProgress)
            onProgress(total);
    }
    // Once the data side has closed, the transfer's final reply on the control connection must be
    // 2xx.
    if (control.reply() / 100 != 2)
        throw fail(error::NotFound, QStringLiteral("Not found or refused: %1").arg(directory));
}

}  // namespace ftp
