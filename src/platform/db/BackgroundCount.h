#pragma once

#include <QObject>
#include <QString>
#include <memory>

namespace db {

class Connection;

// A query that yields one number (a "select count(*) ..."), run on a read-only connection of
// its own in a background thread, so that a count over a huge table or an endless view never
// holds up the owner's thread and can be cancelled at any time.
//
//   db::BackgroundCount count(cn, "select count(*) from T where ST = '01'");
//   connect(&count, &db::BackgroundCount::counted, ...);
//
// The statement is prepared on the connection first, so a bad statement throws from the
// constructor as any query does. The result arrives through counted() or failed() on the
// owner's thread (never after cancel()); wait() takes it at once. Destroying it cancels.
class BackgroundCount : public QObject {
    Q_OBJECT
  public:
    BackgroundCount(const Connection& connection, const QString& statement,
                    QObject* parent = nullptr);
    ~BackgroundCount() override;

    bool isRunning() const;
    // Stops the count; neither signal follows.
    void cancel();
    // Waits for the end of the count and returns it; throws the engine's error. 0 after cancel.
    qint64 wait();
    // A count that has ended gives its signal now rather than when the event loop comes to it;
    // nothing while it runs or once given.
    void deliverIfEnded();

  signals:
    void counted(qint64 count);
    void failed(long errorNumber, const QString& description);

  private:
    struct Run;
    void deliver();

    std::shared_ptr<Run> m_run;
    bool m_delivered = false;
};

}  // namespace db
