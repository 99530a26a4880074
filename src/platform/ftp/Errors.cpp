/*
 * Turns a failed curl result into the FTP layer's AppError, with an error number and a message
 * that names the host or path concerned. The server's last reply is added in parentheses only for
 * refused logins, missing or refused paths, refused uploads and codes that have no case of their
 * own; those last ones use curl's own text.
 */
#include "platform/ftp/Errors.h"

#include <curl/curl.h>

#include "platform/ftp/CurlLibrary.h"

namespace ftp::error {

AppError fromCurl(int curlCode, const QString& host, const QString& path,
                  const QString& lastReply) {
    const auto code = static_cast<CURLcode>(curlCode);
    // An empty reply adds nothing; otherwise reply "550 Denied" with path "/a" on a missing file
    // gives "Not found or refused: /a (550 Denied)".
    const QString reply = lastReply.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(lastReply);
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return AppError(HostNotFound, QStringLiteral("Host not found: %1").arg(host));
        case CURLE_COULDNT_CONNECT:
            return AppError(ConnectFailed, QStringLiteral("Cannot connect to %1").arg(host));
        case CURLE_LOGIN_DENIED:
            return AppError(LoginRefused, QStringLiteral("Login refused by %1%2").arg(host, reply));
        case CURLE_REMOTE_FILE_NOT_FOUND:
        case CURLE_REMOTE_ACCESS_DENIED:
        case CURLE_FTP_COULDNT_RETR_FILE:
            return AppError(NotFound,
                            QStringLiteral("Not found or refused: %1%2").arg(path, reply));
        case CURLE_UPLOAD_FAILED:
            return AppError(UploadRefused, QStringLiteral("Upload refused: %1%2").arg(path, reply));
        case CURLE_OPERATION_TIMEDOUT:
        case CURLE_FTP_ACCEPT_TIMEOUT:
            return AppError(Timeout, QStringLiteral("The server did not answer in time"));
        case CURLE_ABORTED_BY_CALLBACK:
            return AppError(Aborted, QStringLiteral("Transfer aborted"));
        // Client::get replaces this message with the output file's own error when that file failed
        // and no abort was requested.
        case CURLE_WRITE_ERROR:
        case CURLE_READ_ERROR:
            return AppError(LocalFile, QStringLiteral("Cannot read or write the local file"));
        default:
            return AppError(Protocol, QStringLiteral("%1%2").arg(
                                          QString::fromUtf8(curl().easy_strerror(code)), reply));
    }
}

}  // namespace ftp::error
