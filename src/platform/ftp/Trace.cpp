/*
 * Trace writes each sent command and each received reply line, after its prefix, to a file flushed
 * at every write. PASS arguments are masked.
 */
#include "platform/ftp/Trace.h"

namespace ftp {

bool Trace::start(const QString& fileName, const QString& sentPrefix, const QString& replyPrefix) {
    // A previous file is closed first; the prefixes are set even when the open below fails, and
    // the trace then stays inactive.
    stop();
    m_sentPrefix = sentPrefix;
    m_replyPrefix = replyPrefix;
    m_file.setFileName(fileName);
    return m_file.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

void Trace::stop() {
    if (m_file.isOpen())
        m_file.close();
}

QString Trace::masked(const QString& command) {
    // The compare ignores case but keeps the client's spelling: "pass secret" becomes "pass ****".
    if (command.left(5).compare(QLatin1String("PASS "), Qt::CaseInsensitive) == 0)
        return command.left(5) + QLatin1String("****");
    return command;
}

void Trace::sent(const QString& command) {
    write(m_sentPrefix, masked(command));
}

void Trace::received(const QString& reply) {
    write(m_replyPrefix, reply);
}

void Trace::write(const QString& prefix, const QString& text) {
    if (!m_file.isOpen())
        return;
    // The prefix and text are joined as they are, with no separator or line end added.
    m_file.write((prefix + text).toUtf8());
    m_file.flush();  // the trace is read while a session hangs, so nothing waits in a buffer
}

}  // namespace ftp
