#include "core/InstanceChannel.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>

#include "core/TempFolder.h"
#include "platform/registry/Settings.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace {
const QByteArray kRaise = QByteArrayLiteral("raise\n");
constexpr int kConnectMs = 2000;

// A socket closed when it goes out of scope.
class Socket {
  public:
    explicit Socket(int fd = -1) : m_fd(fd) {}
    Socket(Socket&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Socket& operator=(Socket&&) = delete;
    ~Socket() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int fd() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }

  private:
    int m_fd;
};

// The channel's address; false when the name does not fit one.
bool addressOf(const QString& name, sockaddr_un& address) {
    const QByteArray path = QFile::encodeName(name);
    address = {};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || path.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return true;
}

Socket localSocket(int flags = 0) {
    return Socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | flags, 0));
}

// A connection to the copy listening on `name`, if one answers within kConnectMs.
Socket connectTo(const QString& name) {
    sockaddr_un address;
    Socket socket = localSocket();
    if (socket.fd() < 0 || !addressOf(name, address))
        return Socket();
    // A listener whose queue is full holds the connection back; not beyond the time out.
    const timeval limit{kConnectMs / 1000, (kConnectMs % 1000) * 1000};
    ::setsockopt(socket.fd(), SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    if (::connect(socket.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return Socket();
    return socket;
}

// One later copy's connection: its request read as it arrives, then closed.
class Peer : public QObject {
  public:
    Peer(int fd, InstanceChannel* channel)
        : QObject(channel), m_socket(fd), m_readable(fd, QSocketNotifier::Read) {
        connect(&m_readable, &QSocketNotifier::activated, this, [this, channel] {
            char buffer[64];
            const ssize_t n = ::recv(m_socket.fd(), buffer, sizeof buffer, MSG_DONTWAIT);
            if (n < 0 && (errno == EAGAIN || errno == EINTR))
                return;
            if (n > 0)
                m_received.append(buffer, n);
            if (n > 0 && m_received.size() < kRaise.size())
                return;
            if (m_received.startsWith(kRaise))
                emit channel->activationRequested();
            m_readable.setEnabled(false);
            deleteLater();
        });
    }

  private:
    Socket m_socket;
    QSocketNotifier m_readable;
    QByteArray m_received;
};

}  // namespace

InstanceChannel::InstanceChannel(QString name, QObject* parent)
    : QObject(parent), m_name(std::move(name)) {}

InstanceChannel::~InstanceChannel() {
    m_incoming.reset();
    if (m_listener >= 0) {
        ::close(m_listener);
        QFile::remove(m_name);  // ours while we listened: a later start finds nobody
    }
}

namespace {

// One place per user that every start finds again: the session's runtime folder, else a
// folder of ours under the user's cache folder. Not the temporary folder, which a planted
// name turns into a fresh folder each start.
QString instanceFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && isClosedFolder(runtime)) {  // the system's: checked, never changed
        return runtime;
    }
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (cache.isEmpty()) {
        cache = QDir::homePath() + QStringLiteral("/.cache");
    }
    const QString folder = cache + QStringLiteral("/Tarvo02");
    return QDir().mkpath(cache) && ensurePrivateFolder(folder) ? folder : QString();
}

}  // namespace

QString InstanceChannel::defaultName() {
    const QString folder = instanceFolder();
    if (folder.isEmpty()) {
        return QString();
    }
    const QByteArray settings = registry::configFolder().toUtf8();
    const QByteArray tag =
        QCryptographicHash::hash(settings, QCryptographicHash::Sha1).toHex().left(12);
    return folder + QStringLiteral("/tarvo02-instance-") + QString::fromLatin1(tag);
}

bool InstanceChannel::handOverToRunningCopy() {
    if (m_name.isEmpty())
        return false;
    const Socket socket = connectTo(m_name);
    return socket.fd() >= 0 && ::send(socket.fd(), kRaise.constData(), size_t(kRaise.size()),
                                      MSG_NOSIGNAL) == kRaise.size();
}

bool InstanceChannel::bindAndListen() {
    sockaddr_un address;
    Socket socket = localSocket(SOCK_NONBLOCK);  // accepted until none waits
    if (socket.fd() < 0 || !addressOf(m_name, address))
        return false;
    // Bound in place, never made aside and renamed: a name in use fails here instead of being
    // taken from a running copy. The folder is private already.
    if (::bind(socket.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return false;
    if (::listen(socket.fd(), SOMAXCONN) != 0) {
        QFile::remove(m_name);
        return false;
    }
    m_listener = socket.release();
    m_incoming = std::make_unique<QSocketNotifier>(m_listener, QSocketNotifier::Read);
    connect(m_incoming.get(), &QSocketNotifier::activated, this,
            &InstanceChannel::acceptConnections);
    return true;
}

bool InstanceChannel::listen() {
    if (m_name.isEmpty() || m_listener >= 0)
        return false;
    if (bindAndListen())
        return true;
    // Taken: by a copy started at the same moment, which keeps it, or left by a copy that did
    // not end cleanly, whose socket nobody answers on.
    if (connectTo(m_name).fd() >= 0)
        return false;
    QFile::remove(m_name);
    return bindAndListen();
}

void InstanceChannel::acceptConnections() {
    for (;;) {
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return;
        new Peer(fd, this);
    }
}
