/*
 * Turns the read-only FTP settings into a checked site and into the session's settings, and keeps
 * the window's placement. load copies the registry values field by field and then applies the
 * defaults. sessionSettings runs before each command and may narrow the time-out in place.
 * FtpPlacementKeeper is used in order: apply when the window opens, keep as it moves or resizes,
 * save when it closes. m_savedBounds carries the last normal-state bounds, in twips, between these
 * calls.
 */
#include "update/FtpSite.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "platform/ui/ScreenFit.h"
#include "platform/ui/Twips.h"
#include "update/FtpSettings.h"

FtpSite FtpSite::load() {
    const FtpRegistry r = LoadFtpRegistry();
    FtpSite site;
    site.Host = r.Host;
    site.Port = r.Port;
    site.Username = r.Username;
    site.Password = r.Password;
    site.ProxyHost = r.ProxyHost;
    site.ProxyPort = r.ProxyPort;
    site.ProxyUsername = r.ProxyUser;
    site.ProxyPassword = r.ProxyPass;
    site.RemoteDir = r.RemoteDir;
    site.PASV = r.PASV;
    site.ManualPort = r.ManualPort;
    site.Timeout = r.Timeout;
    site.MaxDataPort = r.MaxDataPort;
    site.MinDataPort = r.MinDataPort;
    site.AvgSpeedRate = r.AvgSpeedRate;
    site.applyDefaults();
    return site;
}

void FtpSite::applyDefaults() {
    if (Host.isEmpty())
        Host = DefaultFtpHost;
    if (Username.isEmpty())
        Username = QStringLiteral("anonymous");
    if (Password.isEmpty())
        Password = DefaultFtpPassword;
    if (Port < 1 || Port > 65535)
        Port = 21;
    // A low end of the data ports out of range becomes 1, and the high end is then never below it:
    // Min 30000 with Max 20000 gives Max 30000.
    if (MinDataPort < 1 || MinDataPort > 65535)
        MinDataPort = 1;
    if (MinDataPort > MaxDataPort || MaxDataPort > 65535)
        MaxDataPort = MinDataPort;
    if (Timeout < 1 || Timeout > 9999)
        Timeout = 60;
    // Passive mode and automatic data ports are forced, whatever was stored.
    PASV = true;
    ManualPort = false;
}

ftp::Settings FtpSite::sessionSettings() {
    // The time-out is checked again here because timeoutMs is the time-out times 1000; 999 s is
    // the longest accepted.
    if (Timeout < 1 || Timeout > 999)
        Timeout = 60;
    ftp::Settings s;
    s.host = Host;
    s.port = Port;
    s.user = Username;
    s.password = Password;
    s.passive = PASV;
    s.timeoutMs = Timeout * 1000;
    s.proxyHost = ProxyHost;
    s.proxyPort = ProxyPort;
    s.proxyUser = ProxyUsername;
    s.proxyPassword = ProxyPassword;
    return s;
}

void FtpPlacementKeeper::apply(QWidget& window) {
    const double dpi = window.logicalDpiX();
    // With 1440 twips to an inch, at 96 dpi the least size of 9000 by 8000 twips is 600 by about
    // 533 pixels.
    window.setMinimumSize(ui::twipsToPixels(9000, dpi), ui::twipsToPixels(8000, dpi));
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, the defaults are worked out for a 1024 x 768 area.
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const FtpPlacement p = LoadFtpPlacement(ui::pixelsToTwips(area.width(), dpi),
                                            ui::pixelsToTwips(area.height(), dpi));
    // A minimised modal window would hide the one window that takes input, so state 1 opens
    // in the normal state.
    if (p.WindowState == 2) {
        window.setWindowState(Qt::WindowMaximized);
        return;
    }
    QRect bounds(ui::twipsToPixels(p.LastLeft, dpi), ui::twipsToPixels(p.LastTop, dpi),
                 ui::twipsToPixels(p.LastWidth, dpi), ui::twipsToPixels(p.LastHeight, dpi));
    // Stored bounds smaller than the least size grow to it.
    bounds.setSize(bounds.size().expandedTo(window.minimumSize()));
    const QWidget* owner = window.parentWidget();
    if (!p.Placed && owner != nullptr) {
        // Never placed yet: over its owner, as every window of its own opens.
        window.resize(bounds.size());
        ui::centreOver(window, *owner->window());
        // keep records the centred bounds, so a save with no later move still has them.
        keep(window);
        return;
    }
    // The stored bounds are the inner area's, and so is the place given; the owner's frame
    // tells how much the window manager adds around it. A place from a larger screen comes
    // back whole, title bar and all.
    const QMargins frame = owner != nullptr ? ui::decoration(*owner->window()) : QMargins();
    const QRect outer = bounds.marginsAdded(frame);
    // fitInto works on the outer rectangle so the title bar lands on screen. The frame is then
    // taken off again because setGeometry takes the inner area.
    window.setGeometry(ui::fitInto(outer, ui::availableScreenArea(outer)).marginsRemoved(frame));
    keep(window);
}

void FtpPlacementKeeper::keep(const QWidget& window) {
    // Leaving m_savedBounds untouched in these states keeps the normal-state bounds, so they can
    // still be saved when the window closes maximised.
    if (window.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const double dpi = window.logicalDpiX();
    const QRect g = window.geometry();
    m_savedBounds = QRect(ui::pixelsToTwips(g.x(), dpi), ui::pixelsToTwips(g.y(), dpi),
                          ui::pixelsToTwips(g.width(), dpi), ui::pixelsToTwips(g.height(), dpi));
}

void FtpPlacementKeeper::save(QWidget& window) {
    keep(window);
    FtpPlacement p;
    p.LastTop = m_savedBounds.y();
    p.LastLeft = m_savedBounds.x();
    p.LastWidth = m_savedBounds.width();
    p.LastHeight = m_savedBounds.height();
    p.WindowState = (window.windowState() & Qt::WindowMaximized) ? 2 : 0;
    // A minimised window writes no state. Because SaveFtpPlacement deletes the section first, the
    // next opening then reads state 0.
    SaveFtpPlacement(p, !(window.windowState() & Qt::WindowMinimized));
}
