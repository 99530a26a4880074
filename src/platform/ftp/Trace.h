#pragma once

#include <QFile>
#include <QString>

namespace ftp {

// The protocol trace: each command sent and each reply line, after its prefix. The argument
// of PASS is written as "****".
class Trace {
  public:
    // Starts a new trace file; false when it cannot be created.
    bool start(const QString& fileName, const QString& sentPrefix, const QString& replyPrefix);
    void stop();
    bool isActive() const { return m_file.isOpen(); }

    void sent(const QString& command);
    void received(const QString& reply);

    static QString masked(const QString& command);

  private:
    void write(const QString& prefix, const QString& text);

    QFile m_file;
    QString m_sentPrefix;
    QString m_replyPrefix;
};

}  // namespace ftp
