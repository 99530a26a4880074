#include "platform/ftp/Client.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUrl>
#include <cstdio>

#include "platform/ftp/BinaryList.h"
#include "platform/ftp/CurlLibrary.h"
#include "platform/ftp/Errors.h"
#include "platform/ftp/RemotePath.h"
#include "platform/output/OutputFile.h"

namespace ftp {
namespace {

using Sink = std::function<void(const char*, qsizetype)>;

size_t feedSink(char* data, size_t size, size_t count, void* target) {
    (*static_cast<const Sink*>(target))(data, static_cast<qsizetype>(size * count));
    return size * count;
}

size_t writeTo(char* data, size_t size, size_t count, void* target) {
    auto* file = static_cast<output::OutputFile*>(target);
    const qint64 n = file->device().write(data, static_cast<qint64>(size * count));
    // A short count makes curl stop with a write error.
    return n < 0 || file->failed() ? 0 : static_cast<size_t>(n);
}

size_t readFrom(char* buffer, size_t size, size_t count, void* source) {
    const qint64 n = static_cast<QFile*>(source)->read(buffer, static_cast<qint64>(size * count));
    return n < 0 ? CURL_READFUNC_ABORT : static_cast<size_t>(n);
}

bool hasControl(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    return false;
}

// Control characters in a path would end the FTP command early and start another.
void checkPath(const QString& path) {
    if (hasControl(path))
        throw AppError(error::InvalidPath,
                       QStringLiteral("Invalid remote path: %1").arg(path.simplified()));
}

// The same for the login texts; the message names neither of them, so no part of a
// password reaches a message box.
void checkLogin(const Settings& s) {
    if (hasControl(s.user) || hasControl(s.password) || hasControl(s.proxyUser) ||
        hasControl(s.proxyPassword))
        throw AppError(error::InvalidText,
                       QStringLiteral("The user name or password holds a control character"));
}

QString fileNameOf(const QString& path) {
    return path.mid(path.lastIndexOf(u'/') + 1);
}

}  // namespace

Client::Client() = default;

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
        m_curl.reset(curl().easy_init());
        if (!m_curl)
            throw AppError(error::Protocol, QStringLiteral("Cannot start the FTP client"));
    }
    const auto& s = m_settings;
    checkLogin(s);
    CURL* c = m_curl.get();
    curl().easy_reset(c);  // keeps the open connection
    curl().easy_setopt(c, CURLOPT_URL, url.toUtf8().constData());
    if (!s.user.isEmpty()) {
        curl().easy_setopt(c, CURLOPT_USERNAME, s.user.toUtf8().constData());
        curl().easy_setopt(c, CURLOPT_PASSWORD, s.password.toUtf8().constData());
    }
    curl().easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl().easy_setopt(c, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
    const long timeoutMs = s.timeoutMs > 0 ? s.timeoutMs : 60000;
    const long timeoutS = (timeoutMs + 999) / 1000;
    curl().easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl().easy_setopt(c, CURLOPT_FTP_RESPONSE_TIMEOUT, timeoutS);
    curl().easy_setopt(c, CURLOPT_ACCEPTTIMEOUT_MS, timeoutMs);
    curl().easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl().easy_setopt(c, CURLOPT_LOW_SPEED_TIME, timeoutS);
    if (!s.passive)
        curl().easy_setopt(c, CURLOPT_FTPPORT, "-");
    useProxy(c, s);
    curl().easy_setopt(c, CURLOPT_VERBOSE, 1L);  // the debug callback sees commands and replies
    curl().easy_setopt(c, CURLOPT_DEBUGFUNCTION, &Client::onDebug);
    curl().easy_setopt(c, CURLOPT_DEBUGDATA, this);
    curl().easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl().easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &Client::onProgress);
    curl().easy_setopt(c, CURLOPT_XFERINFODATA, this);
    m_uploading = false;
    m_lastReported = -1;
    m_lastReply.clear();
}

void Client::perform(const QString& path) {
    const CURLcode code = curl().easy_perform(m_curl.get());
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
    curl().easy_setopt(m_curl.get(), CURLOPT_NOBODY, 1L);
    perform(QStringLiteral("/"));
    char* entry = nullptr;
    curl().easy_getinfo(m_curl.get(), CURLINFO_FTP_ENTRY_PATH, &entry);
    return entry ? resolvePath(QStringLiteral("/"), QString::fromUtf8(entry)) : QStringLiteral("/");
}

void Client::receive(const QString& directory, bool namesOnly, const Sink& sink) {
    prepare(urlFor(directory, true));
    CURL* c = m_curl.get();
    if (namesOnly)
        curl().easy_setopt(c, CURLOPT_DIRLISTONLY, 1L);
    curl().easy_setopt(c, CURLOPT_WRITEFUNCTION, &feedSink);
    curl().easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    perform(directory);
}

Listing Client::list(const QString& directory) {
    ListingParser parser;
    const auto feed = [&parser](const char* data, qsizetype size) { parser.feed(data, size); };
    if (!m_settings.passive) {
        receive(directory, false, feed);
        return parser.finish();
    }
    urlFor(directory, true);  // the same checks of host and path
    checkLogin(m_settings);
    BinaryList binary{m_settings, &m_trace, m_onReply, {}, &m_abort};
    binary.onProgress = [this](qint64 done) {
        if (m_onProgress)
            m_onProgress(done, 0);
    };
    binary.run(directory, feed);
    return parser.finish();
}

void Client::checkDirectory(const QString& directory) {
    prepare(urlFor(directory, true));
    curl().easy_setopt(m_curl.get(), CURLOPT_NOBODY, 1L);
    perform(directory);
}

void Client::get(const QString& remotePath, const QString& localPath) {
    const QFileInfo info(localPath);
    if (info.isSymLink() || info.isDir())
        throw AppError(error::LocalFile,
                       QStringLiteral("Cannot write %1: it is a link or a folder").arg(localPath));
    prepare(urlFor(remotePath, false));
    // A fresh name beside the target, renamed over it only when the whole file has arrived and
    // reached the disk; on a throw it goes. rename(2) replaces the directory entry: a link
    // planted meanwhile is replaced, not followed.
    output::OutputFile part(localPath);
    curl().easy_setopt(m_curl.get(), CURLOPT_WRITEFUNCTION, &writeTo);
    curl().easy_setopt(m_curl.get(), CURLOPT_WRITEDATA, &part);
    try {
        perform(remotePath);
    } catch (const AppError&) {
        // A write the disk did not take stopped curl: the disk's reason is what happened.
        if (part.failed() && !m_abort)
            throw part.deviceError();
        throw;
    }
    part.commit();
}

QString Client::uniqueName(const QString& directory, const QString& name) {
    // Only the names that a candidate could take are kept, so a long listing costs no memory.
    QSet<QString> taken;
    LineSplitter lines([&](const QByteArray& line, qint64 fullLength) {
        if (fullLength > kMaxLineBytes || taken.size() >= kMaxEntries)
            return;
        const QString entry = fileNameOf(QString::fromUtf8(line));
        if (entry.startsWith(name))
            taken.insert(entry);
    });
    receive(directory, true,
            [&lines](const char* data, qsizetype size) { lines.feed(data, size); });
    lines.finish();
    QString candidate = name;
    for (int n = 1; taken.contains(candidate); ++n)
        candidate = QStringLiteral("%1.%2").arg(name).arg(n);
    return candidate;
}

QString Client::put(const QString& remotePath, const QString& localPath, StoreMode mode,
                    qint64 remoteSize) {
    QFile source(localPath);
    if (!source.open(QIODevice::ReadOnly))
        throw AppError(error::LocalFile,
                       QStringLiteral("Cannot read %1: %2").arg(localPath, source.errorString()));
    QString target = resolvePath(QStringLiteral("/"), remotePath);
    checkPath(target);
    const qint64 offset = mode == StoreMode::Append ? qMax<qint64>(remoteSize, 0) : 0;
    if (offset > source.size())
        throw AppError(error::UploadRefused,
                       QStringLiteral("The remote file %1 is larger than the local file %2")
                           .arg(target, localPath));
    if (!source.seek(offset))
        throw AppError(error::LocalFile, QStringLiteral("Cannot read %1").arg(localPath));
    // The protocol's own unique store gives no name back on every server, so the name is
    // chosen here from the directory's names.
    if (mode == StoreMode::Unique) {
        const QString directory = parentPath(target);
        target = resolvePath(directory, uniqueName(directory, fileNameOf(target)));
    }
    prepare(urlFor(target, false));
    CURL* c = m_curl.get();
    curl().easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl().easy_setopt(c, CURLOPT_APPEND, mode == StoreMode::Append ? 1L : 0L);
    curl().easy_setopt(c, CURLOPT_READFUNCTION, &readFrom);
    curl().easy_setopt(c, CURLOPT_READDATA, &source);
    curl().easy_setopt(c, CURLOPT_INFILESIZE_LARGE,
                       static_cast<curl_off_t>(source.size() - offset));
    m_uploading = true;
    perform(target);
    return target;
}

void Client::close() {
    m_curl.reset();
}  // curl sends QUIT as it closes the connection

}  // namespace ftp
