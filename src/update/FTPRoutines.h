#pragma once

#include <QObject>
#include <QString>
#include <memory>

// The online test: a short connection attempt to the FTP site (or to the proxy when one is
// set), in the background. `answered` comes once per IsOnline with the result and the
// connection type ("LAN" when online, empty otherwise).
class OnlineProbe : public QObject {
    Q_OBJECT
  public:
    explicit OnlineProbe(QObject* parent = nullptr);
    ~OnlineProbe() override;

    void IsOnline(const QString& host, int port, int timeoutMs);

  signals:
    void answered(bool online, const QString& connType);

  private:
    struct Attempt;
    void answer(bool online);
    void drop();

    std::shared_ptr<Attempt> m_attempt;  // the attempt whose answer is awaited
};
