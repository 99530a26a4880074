#pragma once

#include <QString>

#include "platform/base/AppError.h"

// Error numbers of the FTP layer; descriptions name the host or path concerned.
namespace ftp::error {
constexpr long HostNotFound = 12001;
constexpr long ConnectFailed = 12002;
constexpr long LoginRefused = 12003;
constexpr long NotFound = 12004;  // a remote file or directory missing or refused
constexpr long UploadRefused = 12005;
constexpr long Timeout = 12006;
constexpr long Aborted = 12007;
constexpr long LocalFile = 12008;  // the local file cannot be read or written
constexpr long NotConnected = 12009;
constexpr long Busy = 12010;
constexpr long InvalidPath = 12011;
constexpr long Protocol = 12012;     // anything else the server or the connection did
constexpr long InvalidText = 12013;  // a login text that would break the command line

// The error for a failed curl call on `host`, about the remote `path`; `lastReply` is the
// server's last reply line, added where it explains more than curl does.
AppError fromCurl(int curlCode, const QString& host, const QString& path, const QString& lastReply);
}  // namespace ftp::error
