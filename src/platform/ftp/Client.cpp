#include "platform/ftp/Client.h"

#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QUrl>
#include <mutex>

#include "platform/ftp/Errors.h"
#include "platform/ftp/RemotePath.h"

namespace ftp {
namespace {

void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t appendTo(char* data, size_t size, size_t count, void* target) {
    static_cast<QByteArray*>(target)->append(data, static_cast<qsizetype>(size * count));
    return size * count;
}

size_t writeTo(char* data, size_t size, size_t count, void* target) {
    const qint64 n =
        static_cast<QSaveFile*>(target)->write(data, static_cast<qint64>(size * count));
    return n < 0 ? 0 : static_cast<size_t>(n);  // a short count makes curl stop with a write error
}

size_t readFrom(char* buffer, size_t size, size_t count, void* source) {
    const qint64 n = static_cast<QFile*>(source)->read(buffer, static_cast<qint64>(size * count));
    return n < 0 ? CURL_READFUNC_ABORT : static_cast<size_t>(n);
}

// Control characters in a path would end the FTP command early and start another.
void checkPath(const QString& path) {
    for (const QChar c : path)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            throw AppError(error::InvalidPath,
                           QStringLiteral("Invalid remote path: %1").arg(path.simplified()));
}

QString fileNameOf(const QString& path) {
    return path.mid(path.lastIndexOf(u'/') + 1);
}

}  // namespace

Client::Client() {
    globalInit();
}

Client::~Client() = default;

QString Client::urlFor(const QString& path, bool directory) const {
    QUrl base;
    base.setScheme(QStringLiteral("ftp"));
    base.setHost(m_settings.host, QUrl::StrictMode);
    base.setPort(m_settings.port);
    if (m_settings.host.isEmpty() || !base.isValid() || m_settings.host.contains(u'/'))
        throw AppError(error::HostNotFound,
                       QStringLiteral("Host not found: %1").arg(m_settings.host));
    checkPath(path);
    // "%2F" makes the path absolute instead of relative to the login directory, and each
    // name is percent-encoded so blanks, "#" or "?" in names reach the server unchanged.
    QString url = QString::fromLatin1(base.toEncoded()) + QStringLiteral("/%2F");
    const QString absolute = resolvePath(QStringLiteral("/"), path);
    QStringList parts = absolute.split(u'/', Qt::SkipEmptyParts);
    for (QString& part : parts)
        part = QString::fromLatin1(QUrl::toPercentEncoding(part));
    url += parts.join(u'/');
    if (directory)
        url += u'/';
    return url;
}

void Client::prepare(const QString& url) {
    if (!m_curl) {
        m_curl.reset(curl_easy_init());
        if (!m_curl)
            throw AppError(error::Protocol, QStringLiteral("Cannot start the FTP client"));
    }
    CURL* c = m_curl.get();
    curl_easy_reset(c);  // keeps the open connection
    const auto& s = m_settings;
    curl_easy_setopt(c, CURLOPT_URL, url.toUtf8().constData());
    if (!s.user.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, s.user.toUtf8().constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, s.password.toUtf8().constData());
    }
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
    const long timeoutMs = s.timeoutMs > 0 ? s.timeoutMs : 60000;
    const long timeoutS = (timeoutMs + 999) / 1000;
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(c, CURLOPT_FTP_RESPONSE_TIMEOUT, timeoutS);
    curl_easy_setopt(c, CURLOPT_ACCEPTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, timeoutS);
    if (!s.passive)
        curl_easy_setopt(c, CURLOPT_FTPPORT, "-");
    if (s.proxyHost.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_PROXY, "");  // and no proxy from the environment either
    } else {
        curl_easy_setopt(c, CURLOPT_PROXY, s.proxyHost.toUtf8().constData());
        curl_easy_setopt(c, CURLOPT_PROXYPORT, static_cast<long>(s.proxyPort));
        curl_easy_setopt(c, CURLOPT_PROXYTYPE, static_cast<long>(CURLPROXY_SOCKS5_HOSTNAME));
        if (!s.proxyUser.isEmpty()) {
            curl_easy_setopt(c, CURLOPT_PROXYUSERNAME, s.proxyUser.toUtf8().constData());
            curl_easy_setopt(c, CURLOPT_PROXYPASSWORD, s.proxyPassword.toUtf8().constData());
        }
    }
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);  // the debug callback sees commands and replies
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, &Client::onDebug);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, this);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &Client::onProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, this);
    m_uploading = false;
    m_lastReported = -1;
    m_lastReply.clear();
}

void Client::perform(const QString& path) {
    const CURLcode code = curl_easy_perform(m_curl.get());
    if (code == CURLE_OK)
        return;
    // A callback may also stop curl through a failed write; the abort is what happened.
    throw error::fromCurl(m_abort ? CURLE_ABORTED_BY_CALLBACK : code, m_settings.host, path,
                          m_lastReply);
}

int Client::onDebug(CURL*, curl_infotype type, char* data, size_t size, void* self) {
    auto* client = static_cast<Client*>(self);
    if (type != CURLINFO_HEADER_IN && type != CURLINFO_HEADER_OUT)
        return 0;
    const QString text = QString::fromUtf8(data, static_cast<qsizetype>(size));
    for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        if (type == CURLINFO_HEADER_OUT) {
            client->m_trace.sent(line);
        } else {
            client->m_trace.received(line);
            client->m_lastReply = line;
            if (client->m_onReply)
                client->m_onReply(line);
        }
    }
    return 0;
}

int Client::onProgress(void* self, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal,
                       curl_off_t ulNow) {
    auto* client = static_cast<Client*>(self);
    if (client->m_abort)
        return 1;
    const qint64 done = client->m_uploading ? ulNow : dlNow;
    const qint64 total = client->m_uploading ? ulTotal : dlTotal;
    if (done != client->m_lastReported && client->m_onProgress) {
        client->m_lastReported = done;
        client->m_onProgress(done, total);
    }
    return 0;
}

QString Client::login() {
    prepare(urlFor(QStringLiteral("/"), false));
    curl_easy_setopt(m_curl.get(), CURLOPT_NOBODY, 1L);
    perform(QStringLiteral("/"));
    char* entry = nullptr;
    curl_easy_getinfo(m_curl.get(), CURLINFO_FTP_ENTRY_PATH, &entry);
    return entry ? resolvePath(QStringLiteral("/"), QString::fromUtf8(entry)) : QStringLiteral("/");
}

Listing Client::list(const QString& directory) {
    QByteArray raw;
    prepare(urlFor(directory, true));
    curl_easy_setopt(m_curl.get(), CURLOPT_WRITEFUNCTION, &appendTo);
    curl_easy_setopt(m_curl.get(), CURLOPT_WRITEDATA, &raw);
    perform(directory);
    return parseListing(QString::fromUtf8(raw));
}

void Client::checkDirectory(const QString& directory) {
    prepare(urlFor(directory, true));
    curl_easy_setopt(m_curl.get(), CURLOPT_NOBODY, 1L);
    perform(directory);
}

void Client::get(const QString& remotePath, const QString& localPath, TransferType type) {
    prepare(urlFor(remotePath, false));
    QSaveFile target(localPath);
    if (!target.open(QIODevice::WriteOnly))
        throw AppError(error::LocalFile,
                       QStringLiteral("Cannot write %1: %2").arg(localPath, target.errorString()));
    curl_easy_setopt(m_curl.get(), CURLOPT_TRANSFERTEXT, type == TransferType::Text ? 1L : 0L);
    curl_easy_setopt(m_curl.get(), CURLOPT_WRITEFUNCTION, &writeTo);
    curl_easy_setopt(m_curl.get(), CURLOPT_WRITEDATA, &target);
    perform(remotePath);  // on a throw QSaveFile drops the temporary file
    if (!target.commit())
        throw AppError(error::LocalFile,
                       QStringLiteral("Cannot write %1: %2").arg(localPath, target.errorString()));
}

QString Client::uniqueName(const QString& directory, const QString& name) {
    QByteArray raw;
    prepare(urlFor(directory, true));
    curl_easy_setopt(m_curl.get(), CURLOPT_DIRLISTONLY, 1L);
    curl_easy_setopt(m_curl.get(), CURLOPT_WRITEFUNCTION, &appendTo);
    curl_easy_setopt(m_curl.get(), CURLOPT_WRITEDATA, &raw);
    perform(directory);
    QSet<QString> taken;
    for (QString line : QString::fromUtf8(raw).split(u'\n', Qt::SkipEmptyParts)) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        taken.insert(fileNameOf(line));
    }
    QString candidate = name;
    for (int n = 1; taken.contains(candidate); ++n)
        candidate = QStringLiteral("%1.%2").arg(name).arg(n);
    return candidate;
}

QString Client::put(const QString& remotePath, const QString& localPath, StoreMode mode,
                    TransferType type) {
    QFile source(localPath);
    if (!source.open(QIODevice::ReadOnly))
        throw AppError(error::LocalFile,
                       QStringLiteral("Cannot read %1: %2").arg(localPath, source.errorString()));
    QString target = resolvePath(QStringLiteral("/"), remotePath);
    checkPath(target);
    // The protocol's own unique store gives no name back on every server, so the name is
    // chosen here from the directory's names.
    if (mode == StoreMode::Unique) {
        const QString directory = parentPath(target);
        target = resolvePath(directory, uniqueName(directory, fileNameOf(target)));
    }
    prepare(urlFor(target, false));
    CURL* c = m_curl.get();
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_APPEND, mode == StoreMode::Append ? 1L : 0L);
    curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, type == TransferType::Text ? 1L : 0L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, &readFrom);
    curl_easy_setopt(c, CURLOPT_READDATA, &source);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(source.size()));
    m_uploading = true;
    perform(target);
    return target;
}

void Client::close() {
    m_curl.reset();
}  // curl sends QUIT as it closes the connection

}  // namespace ftp
