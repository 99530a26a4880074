#pragma once

#include <QString>

// The FTP window's settings: section "SetFTP" (read only; never written) and the placement
// in "SetFTP\Pos", under the fixed application name "Tarvo02".

// What "SetFTP" holds, each key's default where it is absent or not a number.
struct FtpRegistry {
    QString Host;
    int Port = 21;
    QString Username;
    QString Password;
    QString ProxyHost;
    int ProxyPort = 1080;
    QString ProxyUser;
    QString ProxyPass;
    QString RemoteDir;
    bool PASV = true;
    bool ManualPort = false;
    int Timeout = 60;
    int MaxDataPort = 65535;
    int MinDataPort = 30000;
    qint64 AvgSpeedRate = 125000;
};

// The passwords come from the desktop's secret store when it holds them (attributes
// "application" "Tarvo02" and "setting" "SetFTP\Password" or "SetFTP\ProxyPass"), otherwise
// from the plain keys.
FtpRegistry LoadFtpRegistry();

// The window's placement in twips; state 0 normal, 1 minimised, 2 maximised.
struct FtpPlacement {
    int WindowState = 0;
    bool Placed = false;  // a place is stored (its top or its left)
    int LastTop = 0;
    int LastLeft = 0;
    int LastWidth = 10000;
    int LastHeight = 8000;
};

// Defaults centre a window 10000 x 8000 twips on a screen of the given size in twips (the window
// itself, while no place is stored, opens over its owner).
FtpPlacement LoadFtpPlacement(int screenWidth, int screenHeight);
// Rewrites the section; "WindowState" only when `writeState`.
void SaveFtpPlacement(const FtpPlacement& placement, bool writeState);

// The agency's public FTP server and the anonymous password, by form an e-mail address.
inline const QString DefaultFtpHost = QStringLiteral("ftp.harnwick.example");
inline const QString DefaultFtpPassword = QStringLiteral("tarvo02-user@harnwick.example");
