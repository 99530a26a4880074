#pragma once

#include <QRect>
#include <QString>

#include "platform/ftp/Settings.h"

class QWidget;

// The FTP window's connection settings: read from "SetFTP" at every opening (never written
// back), put right where a value is missing or out of range, and handed to the session before
// each command. The password stays here, in memory: never in a widget.
struct FtpSite {
    QString Host;
    int Port = 21;
    int MinDataPort = 0;
    int MaxDataPort = 0;
    QString Username;
    QString Password;
    QString ProxyHost;
    int ProxyPort = 1080;
    QString ProxyUsername;
    QString ProxyPassword;
    int ProxyType = 0;  // 0: SOCKS5, the only kind there is
    QString RemoteDir;
    bool PASV = true;
    bool ManualPort = false;
    int Timeout = 60;
    qint64 AvgSpeedRate = 125000;

    // The saved settings with the defaults applied.
    static FtpSite load();
    // The agency's site and anonymous login where none is set; ports and time-out in range;
    // always passive, with any data port.
    void applyDefaults();
    // What the session connects with; a time-out outside 1..999 s becomes 60 first.
    ftp::Settings sessionSettings();
};

// The window's placement, kept in twips in "SetFTP\Pos": the bounds of the normal state even
// while the window is maximised, and whether it is.
class FtpPlacementKeeper {
  public:
    // Gives the window its least size and its last placement, on screen.
    void apply(QWidget& window);
    // Remembers the window's bounds while it is in the normal state.
    void keep(const QWidget& window);
    void save(QWidget& window);

  private:
    QRect m_savedBounds;  // twips, of the normal state; empty until a normal-state resize
};
