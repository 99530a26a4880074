#pragma once

#include <QObject>
#include <QString>

class QTcpSocket;

// The online test: a short connection attempt to the FTP site (or to the proxy when one is
// set), in the background. `answered` comes once per IsOnline with the result and the
// connection type ("LAN" when online, empty otherwise).
class OnlineProbe : public QObject {
    Q_OBJECT
  public:
    explicit OnlineProbe(QObject* parent = nullptr);

    void IsOnline(const QString& host, int port, int timeoutMs);

  signals:
    void answered(bool online, const QString& connType);

  private:
    void answer(bool online);

    QTcpSocket* m_socket = nullptr;
};
