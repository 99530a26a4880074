#pragma once

#include <curl/curl.h>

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
};

// The library, loaded and set up once (thread-safe); throws AppError (error::Protocol)
// naming what is missing when it cannot be loaded.
const CurlLibrary& curl();

}  // namespace ftp
