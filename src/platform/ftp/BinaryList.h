#pragma once

#include <QString>
#include <atomic>
#include <functional>

#include "platform/ftp/Settings.h"

namespace ftp {

class Trace;

// LIST in binary mode over a control connection of its own (passive mode only). libcurl
// lists in text mode and turns every lone CR into a line break, which cuts a name holding a
// CR in two; here the bytes arrive as the server sent them. Throws AppError (ftp::error).
struct BinaryList {
    Settings settings;
    Trace* trace = nullptr;
    std::function<void(const QString& line)> onReply;
    std::function<void(qint64 bytes)> onProgress;
    const std::atomic<bool>* abort = nullptr;

    void run(const QString& directory, const std::function<void(const char*, qsizetype)>& sink);
};

}  // namespace ftp
