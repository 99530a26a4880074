#pragma once

#include <QObject>
#include <QString>
#include <QThread>
#include <functional>
#include <memory>

#include "platform/ftp/Listing.h"
#include "platform/ftp/Settings.h"

namespace ftp {

class Client;

enum class State { Closed = 0, Connected = 2 };

enum class Operation { Login, Logout, List, ChangeDirectory, CdUp, Download, Upload };

// The FTP connection as the program's windows use it. Each command returns at once and runs
// on the session's own thread; `finished` reports its end with an error number (0 when it
// worked) and a description. One command runs at a time: a second one while `isBusy()` ends
// at once with error::Busy. The password never appears in the trace or in any signal.
class Session : public QObject {
    Q_OBJECT
  public:
    explicit Session(QObject* parent = nullptr);
    ~Session() override;

    // Taken by the next command.
    void setSettings(const Settings& settings) { m_settings = settings; }
    const Settings& settings() const { return m_settings; }
    // Writes the commands sent and the replies received to `fileName` from the next command
    // on, each after its prefix; a file that cannot be created leaves the session untraced.
    void startTrace(const QString& fileName, const QString& sentPrefix, const QString& replyPrefix);

    State state() const { return m_state; }
    bool isBusy() const { return m_busy; }
    QString serverHost() const { return m_state == State::Connected ? m_settings.host : QString(); }
    QString remoteDirectory() const { return m_remoteDirectory; }
    // The listing of the last successful `list`.
    const Listing& listing() const { return m_listing; }
    // The remote path the last upload wrote (differs from the one asked in StoreMode::Unique).
    QString storedPath() const { return m_storedPath; }

    void login();
    void logout();
    void list();
    // Enters `path` (absolute or relative to the remote directory); on a refusal the remote
    // directory stays as it was.
    void changeDirectory(const QString& path);
    void cdUp();
    // Binary transfers; see Client::get and Client::put.
    void getFile(const QString& remotePath, const QString& localPath);
    void putFile(const QString& remotePath, const QString& localPath, StoreMode mode,
                 qint64 remoteSize = 0);
    // Stops the running command; it finishes with error::Aborted.
    void abortTransfer();
    // Drops the connection at once, stopping a running command.
    void close();

  signals:
    // The state changed; also sent by a failed login, whose connection closed.
    void stateChanged();
    void started(ftp::Operation operation);
    // Bytes moved so far in the running transfer and its size (0 when the server gave none).
    void progress(ftp::Operation operation, qint64 done, qint64 total);
    // Each reply line of the server, as it arrives.
    void replyReceived(const QString& line);
    void finished(ftp::Operation operation, long errorNumber, const QString& description);

  private:
    // Runs `work` on the session's thread; `done` runs back on this object's thread with its
    // result when it succeeded.
    void run(Operation operation, std::function<std::function<void()>(Client&)> work);
    void finish(Operation operation, long errorNumber, const QString& description);
    void setState(State state);
    void loginFailed();

    Settings m_settings;
    State m_state = State::Closed;
    bool m_busy = false;
    int m_generation = 0;  // bumped by close(), so a command it cut short cannot reconnect
    QString m_remoteDirectory;
    Listing m_listing;
    QString m_storedPath;
    QThread m_thread;
    std::unique_ptr<QObject> m_worker;  // lives on m_thread; jobs are posted to it
    std::unique_ptr<Client> m_client;   // touched only by jobs on m_thread
};

}  // namespace ftp
