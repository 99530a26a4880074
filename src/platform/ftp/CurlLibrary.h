#pragma once

#include <curl/curl.h>

#include <memory>

#include "platform/ftp/Settings.h"

namespace ftp {

// The libcurl calls the client makes. The library is loaded as the first connection starts,
// not with the program: it and what it needs (TLS, Kerberos, LDAP, SSH) took 5 ms of every
// start, FTP or not.
struct CurlLibrary {
    decltype(&curl_easy_init) easy_init;
    decltype(&curl_easy_reset) easy_reset;
    decltype(&curl_easy_setopt) easy_setopt;
    decltype(&curl_easy_perform) easy_perform;
    decltype(&curl_easy_getinfo) easy_getinfo;
    decltype(&curl_easy_cleanup) easy_cleanup;
    decltype(&curl_easy_strerror) easy_strerror;
    decltype(&curl_easy_send) easy_send;
    decltype(&curl_easy_recv) easy_recv;
};

// The library, loaded and set up once (thread-safe); throws AppError (error::Protocol)
// naming what is missing when it cannot be loaded.
const CurlLibrary& curl();

// An easy handle, cleaned up when it goes.
struct CurlDeleter {
    void operator()(CURL* handle) const { curl().easy_cleanup(handle); }
};
using CurlHandle = std::unique_ptr<CURL, CurlDeleter>;

// The site's SOCKS5 proxy for `handle`'s connections, or none (not even the environment's).
void useProxy(CURL* handle, const Settings& settings);

}  // namespace ftp
