#include "update/FTPRoutines.h"

#include <QNetworkProxy>
#include <QTcpSocket>
#include <QTimer>

OnlineProbe::OnlineProbe(QObject* parent) : QObject(parent) {}

void OnlineProbe::IsOnline(const QString& host, int port, int timeoutMs) {
    if (m_socket)
        m_socket->deleteLater();
    m_socket = new QTcpSocket(this);
    m_socket->setProxy(QNetworkProxy::NoProxy);
    QTcpSocket* socket = m_socket;
    connect(socket, &QTcpSocket::connected, this, [this, socket] {
        if (socket == m_socket)
            answer(true);
    });
    connect(socket, &QTcpSocket::errorOccurred, this, [this, socket] {
        if (socket == m_socket)
            answer(false);
    });
    QTimer::singleShot(timeoutMs, socket, [this, socket] {
        if (socket == m_socket)
            answer(false);
    });
    socket->connectToHost(host, static_cast<quint16>(port));
}

void OnlineProbe::answer(bool online) {
    QTcpSocket* socket = m_socket;
    m_socket = nullptr;
    socket->abort();
    socket->deleteLater();
    emit answered(online, online ? QStringLiteral("LAN") : QString());
}
