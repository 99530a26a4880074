/*
 * Loads libcurl by name at run time on the first call to curl(), copies the entry points the
 * client uses into a CurlLibrary table and runs curl's global setup. The table, or the reason
 * loading failed, is kept for the life of the program, and every later call returns that same
 * table or throws with that same reason. useProxy sets a handle's proxy through the table.
 */
#include "platform/ftp/CurlLibrary.h"

#include <dlfcn.h>

#include <QString>
#include <mutex>
#include <optional>

#include "platform/ftp/Errors.h"

namespace ftp {
namespace {

// The library's name with the interface version its header describes.
constexpr const char* kSoname = "libcurl.so.4";

// Stores whatever dlsym returns, null included; only the first missing name is recorded, so after
// all the lookups the message names one function.
template <typename Call>
void bind(void* library, const char* name, Call& call, QString& missing) {
    call = reinterpret_cast<Call>(dlsym(library, name));
    if (call == nullptr && missing.isEmpty()) {
        missing = QString::fromLatin1(name);
    }
}

struct Loaded {
    std::optional<CurlLibrary> calls;
    QString problem;
};

// Every symbol is looked up before curl_global_init runs, so a library that lacks any call is
// never set up and calls stays empty.
Loaded load() {
    Loaded loaded;
    // Kept loaded to the end: curl's global state must not go while a handle may live.
    void* library = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        loaded.problem = QString::fromLocal8Bit(dlerror());
        return loaded;
    }
    CurlLibrary calls{};
    QString missing;
    // The global setup call is used only here, so it has no place in the table.
    decltype(&curl_global_init) globalInit = nullptr;
    bind(library, "curl_global_init", globalInit, missing);
    bind(library, "curl_easy_init", calls.easy_init, missing);
    bind(library, "curl_easy_reset", calls.easy_reset, missing);
    bind(library, "curl_easy_setopt", calls.easy_setopt, missing);
    bind(library, "curl_easy_perform", calls.easy_perform, missing);
    bind(library, "curl_easy_getinfo", calls.easy_getinfo, missing);
    bind(library, "curl_easy_cleanup", calls.easy_cleanup, missing);
    bind(library, "curl_easy_strerror", calls.easy_strerror, missing);
    bind(library, "curl_easy_send", calls.easy_send, missing);
    bind(library, "curl_easy_recv", calls.easy_recv, missing);
    if (!missing.isEmpty()) {
        loaded.problem = QStringLiteral("%1 has no %2").arg(QLatin1String(kSoname), missing);
        return loaded;
    }
    if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        loaded.problem = QStringLiteral("%1 could not be set up").arg(QLatin1String(kSoname));
        return loaded;
    }
    loaded.calls = calls;
    return loaded;
}

}  // namespace

const CurlLibrary& curl() {
    static std::once_flag once;
    static Loaded loaded;
    // call_once makes concurrent first callers wait for a single load; a failure is kept as well,
    // so each later call throws at once with the stored reason instead of trying dlopen again.
    std::call_once(once, [] { loaded = load(); });
    if (!loaded.calls) {
        throw AppError(error::Protocol,
                       QStringLiteral("Cannot start the FTP client: ") + loaded.problem);
    }
    return *loaded.calls;
}

void useProxy(CURL* handle, const Settings& s) {
    if (s.proxyHost.isEmpty()) {
        curl().easy_setopt(handle, CURLOPT_PROXY, "");  // and no proxy from the environment either
        return;
    }
    curl().easy_setopt(handle, CURLOPT_PROXY, s.proxyHost.toUtf8().constData());
    curl().easy_setopt(handle, CURLOPT_PROXYPORT, static_cast<long>(s.proxyPort));
    // With this type the proxy resolves the FTP host name itself, so this machine does no lookup
    // for it.
    curl().easy_setopt(handle, CURLOPT_PROXYTYPE, static_cast<long>(CURLPROXY_SOCKS5_HOSTNAME));
    if (!s.proxyUser.isEmpty()) {
        curl().easy_setopt(handle, CURLOPT_PROXYUSERNAME, s.proxyUser.toUtf8().constData());
        curl().easy_setopt(handle, CURLOPT_PROXYPASSWORD, s.proxyPassword.toUtf8().constData());
    }
}

}  // namespace ftp
