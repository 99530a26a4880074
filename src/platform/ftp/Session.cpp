/*
 * Session runs each FTP command as a job posted to a worker object living on its own thread. The
 * job calls the Client there and returns a closure, and that closure is posted back to run on the
 * session's thread, so only that thread changes the session's fields and emits its signals. m_busy
 * allows one command at a time. m_generation lets close() discard the result of a command it cut
 * short, and a failure thrown by a job becomes the error number and description carried by
 * `finished`.
 */
#include "platform/ftp/Session.h"

#include "platform/base/CurrentError.h"
#include "platform/base/HandOff.h"
#include "platform/ftp/Client.h"
#include "platform/ftp/Errors.h"
#include "platform/ftp/RemotePath.h"

namespace ftp {

Session::Session(QObject* parent)
    : QObject(parent), m_worker(std::make_unique<QObject>()), m_client(std::make_unique<Client>()) {
    // The worker moves before the thread starts, so every job posted to it runs on m_thread.
    m_worker->moveToThread(&m_thread);
    m_client->setReplyHandler([this](const QString& line) {
        // Reply lines arrive on the worker thread; posting them back makes replyReceived emit on
        // the session's thread.
        QMetaObject::invokeMethod(this, handOff([this, line] { emit replyReceived(line); }),
                                  Qt::QueuedConnection);
    });
    m_thread.start();
}

Session::~Session() {
    // The abort comes first so a running transfer returns and the thread can stop. Waiting for the
    // thread means no job touches the client after this point. Clearing the handlers drops the
    // closures that capture this session before the client is destroyed with the members.
    m_client->requestAbort();
    m_thread.quit();
    m_thread.wait();
    m_worker.reset();
    m_client->setReplyHandler({});
    m_client->setProgressHandler({});
}

void Session::startTrace(const QString& fileName, const QString& sentPrefix,
                         const QString& replyPrefix) {
    Client* client = m_client.get();
    // Posted like a command, so any job already queued runs before the trace starts, and the file
    // is opened on the thread that writes it.
    QMetaObject::invokeMethod(m_worker.get(), handOff([client, fileName, sentPrefix, replyPrefix] {
                                  client->trace().start(fileName, sentPrefix, replyPrefix);
                              }),
                              Qt::QueuedConnection);
}

void Session::setState(State state) {
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged();
}

void Session::loginFailed() {
    // The attempt's connection (and any old one) is gone: reported even when the state was
    // already closed, so a failed login ends in a close like any other connection.
    m_state = State::Closed;
    emit stateChanged();
}

// m_busy is cleared before the signal, so a slot connected to `finished` can start the next
// command at once.
void Session::finish(Operation operation, long errorNumber, const QString& description) {
    m_busy = false;
    emit finished(operation, errorNumber, description);
}

void Session::run(Operation operation, std::function<std::function<void()>(Client&)> work) {
    if (m_busy) {
        // The refusal is queued so it reaches the caller after run returns, like any other end.
        // Neither `started` nor m_busy changes, and the running command goes on.
        QMetaObject::invokeMethod(
            this,
            [this, operation] {
                emit finished(operation, error::Busy, QStringLiteral("Another command is running"));
            },
            Qt::QueuedConnection);
        return;
    }
    m_busy = true;
    m_client->clearAbort();
    emit started(operation);
    Client* client = m_client.get();
    // Settings and generation are copied on this thread, so a later setSettings or close cannot
    // change what the job sees.
    const Settings settings = m_settings;
    const int generation = m_generation;
    QMetaObject::invokeMethod(
        m_worker.get(), handOff([this, client, settings, generation, operation, work] {
            client->setSettings(settings);
            // The progress handler is set again for each command so its signals carry this
            // command's operation.
            client->setProgressHandler([this, operation](qint64 done, qint64 total) {
                QMetaObject::invokeMethod(this, handOff([this, operation, done, total] {
                                              emit progress(operation, done, total);
                                          }),
                                          Qt::QueuedConnection);
            });
            long number = 0;
            QString description;
            std::function<void()> apply;
            try {
                // A work function either returns an apply closure or throws. The catch leaves
                // apply empty and records the error instead.
                apply = work(*client);
            } catch (...) {
                // Any failure ends the command with its error; nothing leaves the worker.
                const AppError e = currentError();
                number = e.number();
                description = e.description();
            }
            QMetaObject::invokeMethod(
                this, handOff([this, generation, operation, number, description, apply] {
                    // A close() since the command started has bumped m_generation, so its apply
                    // and loginFailed are skipped: a login cut short cannot set Connected.
                    // Example: close() moves the generation from 0 to 1, and the login result
                    // tagged 0 changes nothing. finish still runs and clears m_busy.
                    if (generation == m_generation) {
                        if (apply)
                            apply();
                        else if (number != 0 && operation == Operation::Login)
                            loginFailed();
                    }
                    finish(operation, number, description);
                }),
                Qt::QueuedConnection);
        }),
        Qt::QueuedConnection);
}

void Session::login() {
    run(Operation::Login, [this](Client& client) -> std::function<void()> {
        client.close();  // settings may have changed since the last login
        // The start directory comes from the worker and is stored only by the closure, on the
        // session's thread.
        const QString start = client.login();
        return [this, start] {
            m_remoteDirectory = start;
            setState(State::Connected);
        };
    });
}

void Session::logout() {
    run(Operation::Logout, [this](Client& client) -> std::function<void()> {
        client.close();
        return [this] { setState(State::Closed); };
    });
}

void Session::close() {
    abortTransfer();
    // Bumping the generation before posting makes the running command's result be dropped when it
    // returns.
    ++m_generation;
    Client* client = m_client.get();
    // The worker handles one job at a time, so this close runs after the command being aborted has
    // ended.
    QMetaObject::invokeMethod(m_worker.get(), handOff([client] { client->close(); }),
                              Qt::QueuedConnection);
    // The state becomes Closed now, without waiting for the worker.
    setState(State::Closed);
}

void Session::abortTransfer() {
    // Nothing is requested when no command runs.
    if (m_busy)
        m_client->requestAbort();
}

namespace {
AppError notConnected() {
    return AppError(error::NotConnected, QStringLiteral("Not connected"));
}
}  // namespace

void Session::list() {
    // Connection state and directory are read on this thread when the command is asked. The worker
    // throws notConnected, so the command ends through the usual error path with
    // error::NotConnected.
    const bool connected = m_state == State::Connected;
    const QString directory = m_remoteDirectory;
    run(Operation::List, [this, connected, directory](Client& client) -> std::function<void()> {
        if (!connected)
            throw notConnected();
        Listing listing = client.list(directory);
        return [this, listing] { m_listing = listing; };
    });
}

void Session::changeDirectory(const QString& path) {
    const bool connected = m_state == State::Connected;
    // A relative path is resolved against the directory as it is when the call is made.
    const QString target = resolvePath(m_remoteDirectory, path);
    run(Operation::ChangeDirectory,
        [this, connected, target](Client& client) -> std::function<void()> {
            if (!connected)
                throw notConnected();
            // m_remoteDirectory changes only in the returned closure, so a throw here leaves it as
            // it was.
            client.checkDirectory(target);
            return [this, target] { m_remoteDirectory = target; };
        });
}

void Session::cdUp() {
    const bool connected = m_state == State::Connected;
    // At the root the target is "/" again.
    const QString target = parentPath(m_remoteDirectory);
    run(Operation::CdUp, [this, connected, target](Client& client) -> std::function<void()> {
        if (!connected)
            throw notConnected();
        client.checkDirectory(target);
        return [this, target] { m_remoteDirectory = target; };
    });
}

void Session::getFile(const QString& remotePath, const QString& localPath) {
    const bool connected = m_state == State::Connected;
    const QString remote = resolvePath(m_remoteDirectory, remotePath);
    run(Operation::Download,
        [connected, remote, localPath](Client& client) -> std::function<void()> {
            if (!connected)
                throw notConnected();
            client.get(remote, localPath);
            // An empty apply: success is reported only through `finished`.
            return {};
        });
}

void Session::putFile(const QString& remotePath, const QString& localPath, StoreMode mode,
                      qint64 remoteSize) {
    const bool connected = m_state == State::Connected;
    const QString remote = resolvePath(m_remoteDirectory, remotePath);
    run(Operation::Upload,
        [this, connected, remote, localPath, mode,
         remoteSize](Client& client) -> std::function<void()> {
            if (!connected)
                throw notConnected();
            const QString stored = client.put(remote, localPath, mode, remoteSize);
            // The stored path may differ from `remote`, for example in StoreMode::Unique.
            return [this, stored] { m_storedPath = stored; };
        });
}

}  // namespace ftp
