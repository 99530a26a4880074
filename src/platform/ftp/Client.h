#pragma once

#include <curl/curl.h>

#include <QString>
#include <atomic>
#include <functional>
#include <memory>

#include "platform/ftp/CurlLibrary.h"
#include "platform/ftp/Listing.h"
#include "platform/ftp/Settings.h"
#include "platform/ftp/Trace.h"

namespace ftp {

// One FTP connection on libcurl, used from one thread at a time. Every call runs to its end
// and throws AppError (numbers in ftp::error) when it fails. Remote paths are absolute; the
// connection is reopened and logged in again by itself when the server has dropped it.
class Client {
  public:
    using Progress = std::function<void(qint64 done, qint64 total)>;
    using Reply = std::function<void(const QString& line)>;

    Client();
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    void setSettings(const Settings& settings) { m_settings = settings; }
    void setProgressHandler(Progress handler) { m_onProgress = std::move(handler); }
    void setReplyHandler(Reply handler) { m_onReply = std::move(handler); }
    Trace& trace() { return m_trace; }

    // Set from any thread: the running call stops with error::Aborted.
    void requestAbort() { m_abort = true; }
    void clearAbort() { m_abort = false; }

    // Connects and logs in; returns the directory the server starts in.
    QString login();
    Listing list(const QString& directory);
    // Throws error::NotFound when the server does not let us enter `directory`.
    void checkDirectory(const QString& directory);
    // Binary. The file is written under a fresh temporary name beside `localPath` and renamed
    // over it only when the whole file has arrived; a `localPath` that is a symbolic link is
    // refused, and the rename replaces names, never what a link points to.
    void get(const QString& remotePath, const QString& localPath);
    // Binary. Returns the remote path written, which differs from `remotePath` in
    // StoreMode::Unique. In StoreMode::Append the local bytes from `remoteSize` on are added
    // to the remote file (which holds the first `remoteSize` bytes already).
    QString put(const QString& remotePath, const QString& localPath, StoreMode mode,
                qint64 remoteSize = 0);
    // Logs out and closes the connection.
    void close();

  private:
    void prepare(const QString& url);
    // Feeds what the data connection brings to `sink`, in binary.
    void receive(const QString& directory, bool namesOnly,
                 const std::function<void(const char*, qsizetype)>& sink);
    void perform(const QString& path);
    QString urlFor(const QString& path, bool directory) const;
    QString uniqueName(const QString& directory, const QString& name);

    static int onDebug(CURL*, curl_infotype type, char* data, size_t size, void* self);
    static int onProgress(void* self, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal,
                          curl_off_t ulNow);

    CurlHandle m_curl;
    Settings m_settings;
    Trace m_trace;
    Progress m_onProgress;
    Reply m_onReply;
    std::atomic<bool> m_abort = false;
    bool m_uploading = false;
    qint64 m_lastReported = -1;
    QString m_lastReply;
};

}  // namespace ftp
