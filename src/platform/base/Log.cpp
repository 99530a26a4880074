/*
 * Writes each entry as one UTF-8 line and flushes at once.
 */
#include "platform/base/Log.h"

#include <cstdio>

void logLine(const QString& text) {
    const QByteArray line = QByteArrayLiteral("tarvo02: ") + text.toUtf8() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}
