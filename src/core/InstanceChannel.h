#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QSocketNotifier;

// One running copy per user and settings folder: the first copy listens on a local socket in
// a private per-user folder; a later copy asks it to come to the front and ends.
class InstanceChannel : public QObject {
    Q_OBJECT
  public:
    explicit InstanceChannel(QString name = defaultName(), QObject* parent = nullptr);
    ~InstanceChannel() override;

    // True when a running copy took the request to come to the front.
    bool handOverToRunningCopy();
    // Listens for later copies; false when the channel cannot be opened (then every copy runs)
    // or another copy listens on it already (one started at the same moment).
    bool listen();

    // In the session's runtime folder (or a private folder under the user's cache folder), per
    // settings folder, so copies run with separate settings (tests) do not meet. Empty when
    // neither folder is private.
    static QString defaultName();

  signals:
    void activationRequested();

  private:
    bool bindAndListen();
    void acceptConnections();

    QString m_name;
    int m_listener = -1;
    std::unique_ptr<QSocketNotifier> m_incoming;
};
