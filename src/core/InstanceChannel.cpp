#include "core/InstanceChannel.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>

#include "core/TempFolder.h"
#include "platform/registry/Settings.h"

namespace {
const QByteArray kRaise = QByteArrayLiteral("raise\n");
constexpr int kConnectMs = 2000;
}  // namespace

InstanceChannel::InstanceChannel(QString name, QObject* parent)
    : QObject(parent), m_name(std::move(name)) {
    connect(&m_server, &QLocalServer::newConnection, this, &InstanceChannel::acceptConnections);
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

namespace {

bool someoneListens(const QString& name, QLocalSocket& socket) {
    socket.connectToServer(name);
    return socket.waitForConnected(kConnectMs);
}

}  // namespace

bool InstanceChannel::handOverToRunningCopy() {
    if (m_name.isEmpty()) {
        return false;
    }
    QLocalSocket socket;
    if (!someoneListens(m_name, socket)) {
        return false;
    }
    socket.write(kRaise);
    const bool sent = socket.waitForBytesWritten(kConnectMs);
    socket.disconnectFromServer();
    return sent;
}

bool InstanceChannel::listen() {
    if (m_name.isEmpty()) {
        return false;
    }
    // No access options: with them the socket is made aside and renamed into place, which
    // replaces a running copy's socket instead of failing. The folder is private already.
    m_server.setSocketOptions(QLocalServer::NoOptions);
    if (m_server.listen(m_name)) {
        return true;
    }
    // Taken: by a copy started at the same moment, which keeps it, or left by a copy that did
    // not end cleanly, whose socket nobody answers on.
    QLocalSocket probe;
    if (someoneListens(m_name, probe)) {
        probe.disconnectFromServer();
        return false;
    }
    QLocalServer::removeServer(m_name);
    return m_server.listen(m_name);
}

void InstanceChannel::acceptConnections() {
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto check = [this, socket] {
            if (socket->bytesAvailable() >= kRaise.size()) {
                if (socket->readAll().startsWith(kRaise)) {
                    emit activationRequested();
                }
                socket->disconnectFromServer();
                socket->deleteLater();
            }
        };
        connect(socket, &QLocalSocket::readyRead, this, check);
        check();  // the request may have arrived with the connection
    }
}
