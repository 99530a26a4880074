/*
 * Reads the FTP window's connection settings from a fixed application name and section of the
 * settings store, and reads and rewrites the window placement in its subsection. Each key goes
 * through a small parser that turns an absent or unreadable value into the caller's default, so
 * loading never stops on bad data. Passwords are tried in the desktop secret store first, with the
 * plain setting as the fallback. Saving the placement deletes the subsection first, so any key
 * that is not written again disappears.
 */
#include "update/FtpSettings.h"

#include <QProcess>
#include <QStandardPaths>
#include <cmath>

#include "platform/registry/Settings.h"
#include "update/FtpTexts.h"

namespace {

const QString kApp = QStringLiteral("Tarvo02");
const QString kSection = QStringLiteral("SetFTP");
const QString kPosSection = QStringLiteral("SetFTP\\Pos");

QString text(const QString& key, const QString& defaultValue = {}) {
    return registry::getSetting(kApp, kSection, key, defaultValue);
}

// A value that is no number gives the key's default instead of stopping the window.
qint64 number(const QString& key, qint64 defaultValue) {
    bool ok = false;
    // The value is parsed as a double, so "21.6" gives 22, and halves round to even, so "20.5"
    // gives 20. The bound keeps the callers' int casts in range: "abc", "inf" or "3e9" give the
    // default.
    const double value = registry::getSetting(kApp, kSection, key).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || std::abs(value) > 2147483647.0)
        return defaultValue;
    return static_cast<qint64>(std::nearbyint(value));
}

// "True" and "False" are matched in any case, then any number: "0" is false, "-1" or "2" true.
// Other text, such as "yes", gives the default.
bool flag(const QString& key, bool defaultValue) {
    const QString value = text(key).trimmed();
    if (value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (value.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double n = value.toDouble(&ok);
    return ok ? n != 0 : defaultValue;
}

// The desktop's secret store through its command-line client, when there is one.
QString secret(const QString& key) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("secret-tool"));
    if (tool.isEmpty())
        return {};
    QProcess lookup;
    lookup.start(tool, {QStringLiteral("lookup"), QStringLiteral("application"), kApp,
                        QStringLiteral("setting"), kSection + u'\\' + key});
    // The lookup gets up to 2 s. A client that hangs is killed and briefly waited for, and the
    // plain setting is used instead.
    if (!lookup.waitForFinished(2000)) {
        lookup.kill();
        lookup.waitForFinished(500);
        return {};
    }
    if (lookup.exitStatus() != QProcess::NormalExit || lookup.exitCode() != 0)
        return {};
    return QString::fromUtf8(lookup.readAllStandardOutput());
}

QString password(const QString& key) {
    const QString stored = secret(key);
    // An empty result falls back to the plain key, whether the client is missing, the lookup
    // failed or nothing is stored.
    return stored.isEmpty() ? text(key) : stored;
}

int posNumber(const QString& key, int defaultValue) {
    const QString value = registry::getSetting(kApp, kPosSection, key);
    if (value.isNull())
        return defaultValue;
    // Only the leading number counts: "120px" gives 120 and "abc" gives 0, not the default. Only a
    // null value gives the default.
    const double n = LeadingNumber(value);
    return std::abs(n) > 2147483647.0 ? defaultValue : static_cast<int>(std::nearbyint(n));
}

}  // namespace

FtpRegistry LoadFtpRegistry() {
    FtpRegistry r;
    r.Host = text(QStringLiteral("Host"));
    r.Port = static_cast<int>(number(QStringLiteral("Port"), 21));
    r.Username = text(QStringLiteral("Username"));
    r.Password = password(QStringLiteral("Password"));
    r.ProxyHost = text(QStringLiteral("ProxyHost"));
    r.ProxyPort = static_cast<int>(number(QStringLiteral("ProxyPort"), 1080));
    r.ProxyUser = text(QStringLiteral("ProxyUser"));
    r.ProxyPass = password(QStringLiteral("ProxyPass"));
    r.RemoteDir = text(QStringLiteral("RemoteDir"));
    r.PASV = flag(QStringLiteral("PASV"), true);
    r.ManualPort = flag(QStringLiteral("ManualPort"), false);
    r.Timeout = static_cast<int>(number(QStringLiteral("Timeout"), 60));
    r.MaxDataPort = static_cast<int>(number(QStringLiteral("MaxDataPort"), 65535));
    r.MinDataPort = static_cast<int>(number(QStringLiteral("MinDataPort"), 30000));
    r.AvgSpeedRate = number(QStringLiteral("AvgSpeedRate"), 125000);
    return r;
}

FtpPlacement LoadFtpPlacement(int screenWidth, int screenHeight) {
    FtpPlacement p;
    p.WindowState = posNumber(QStringLiteral("WindowState"), 0);
    // A maximised window needs no bounds, so the other fields keep the struct's defaults and
    // Placed stays false.
    if (p.WindowState == 2)
        return p;
    p.Placed = !registry::getSetting(kApp, kPosSection, QStringLiteral("LastTop")).isNull() ||
               !registry::getSetting(kApp, kPosSection, QStringLiteral("LastLeft")).isNull();
    // On a screen 11520 twips high, the default top is (11520 - 8000) / 2 = 1760.
    p.LastTop = posNumber(QStringLiteral("LastTop"), (screenHeight - 8000) / 2);
    p.LastLeft = posNumber(QStringLiteral("LastLeft"), (screenWidth - 10000) / 2);
    p.LastWidth = posNumber(QStringLiteral("LastWidth"), 10000);
    p.LastHeight = posNumber(QStringLiteral("LastHeight"), 8000);
    return p;
}

void SaveFtpPlacement(const FtpPlacement& p, bool writeState) {
    // Because the section is deleted first, a save without writeState drops "WindowState", and the
    // next load reads state 0.
    registry::deleteSetting(kApp, kPosSection);
    registry::saveSetting(kApp, kPosSection, QStringLiteral("LastTop"), QString::number(p.LastTop));
    registry::saveSetting(kApp, kPosSection, QStringLiteral("LastLeft"),
                          QString::number(p.LastLeft));
    registry::saveSetting(kApp, kPosSection, QStringLiteral("LastWidth"),
                          QString::number(p.LastWidth));
    registry::saveSetting(kApp, kPosSection, QStringLiteral("LastHeight"),
                          QString::number(p.LastHeight));
    if (writeState)
        registry::saveSetting(kApp, kPosSection, QStringLiteral("WindowState"),
                              QString::number(p.WindowState));
}
