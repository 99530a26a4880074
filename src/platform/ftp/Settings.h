#pragma once

#include <QString>

namespace ftp {

// Where and how to connect. Passwords are held here only; nothing writes them out.
struct Settings {
    QString host;
    int port = 21;
    QString user;  // empty: anonymous, with curl's own anonymous password
    QString password;
    bool passive = true;
    // A SOCKS5 proxy is used when a proxy host is given; the proxy resolves the server's name.
    QString proxyHost;
    int proxyPort = 1080;
    QString proxyUser;
    QString proxyPassword;
    int timeoutMs = 60000;  // connect, each reply, and a stalled data connection
};

// How a file is sent to the server.
enum class StoreMode { Overwrite = 0, Unique = 1, Append = 2 };

}  // namespace ftp
