#include "update/FTPRoutines.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QTimer>
#include <QUrl>
#include <cerrno>
#include <mutex>
#include <thread>

// An attempt runs on a thread of its own, as the name's lookup may block. Its answer is
// posted back unless the probe dropped the attempt meanwhile (a later one, its time out, its
// end): `probe` is cleared under the lock, so nothing is posted to a probe that is gone.
struct OnlineProbe::Attempt {
    std::mutex mutex;
    OnlineProbe* probe = nullptr;
};

namespace {

// True when a TCP connection to one of the host's addresses opens before `deadline`.
bool reachable(const QByteArray& host, const QByteArray& port, const QDeadlineTimer& deadline) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.constData(), port.constData(), &hints, &found) != 0)
        return false;
    const std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> list(found, &::freeaddrinfo);
    for (const addrinfo* a = found; a && !deadline.hasExpired(); a = a->ai_next) {
        const int fd =
            ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0)
            continue;
        bool open = ::connect(fd, a->ai_addr, a->ai_addrlen) == 0;
        if (!open && errno == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            int error = 0;
            socklen_t size = sizeof error;
            open = ::poll(&p, 1, static_cast<int>(deadline.remainingTime())) == 1 &&
                   ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
        }
        ::close(fd);
        if (open)
            return true;
    }
    return false;
}

}  // namespace

OnlineProbe::OnlineProbe(QObject* parent) : QObject(parent) {}

OnlineProbe::~OnlineProbe() {
    drop();
}

void OnlineProbe::IsOnline(const QString& host, int port, int timeoutMs) {
    drop();
    auto attempt = std::make_shared<Attempt>();
    attempt->probe = this;
    m_attempt = attempt;
    QTimer::singleShot(timeoutMs, this, [this, attempt] {
        if (m_attempt == attempt)
            answer(false);
    });
    std::thread([attempt, host = QUrl::toAce(host), port = QByteArray::number(port),
                 deadline = QDeadlineTimer(timeoutMs)] {
        const bool online = reachable(host, port, deadline);
        const std::lock_guard lock(attempt->mutex);
        if (OnlineProbe* probe = attempt->probe) {
            QMetaObject::invokeMethod(
                probe,
                [probe, attempt, online] {
                    if (probe->m_attempt == attempt)
                        probe->answer(online);
                },
                Qt::QueuedConnection);
        }
    }).detach();
}

void OnlineProbe::drop() {
    if (m_attempt) {
        const std::lock_guard lock(m_attempt->mutex);
        m_attempt->probe = nullptr;
    }
    m_attempt.reset();
}

void OnlineProbe::answer(bool online) {
    drop();
    emit answered(online, online ? QStringLiteral("LAN") : QString());
}
