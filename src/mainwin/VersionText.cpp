/*
 * Formats version information as "Version" with its first, second and fourth dot-separated
 * numbers; a part that is missing or no number counts 0.
 */
#include "mainwin/VersionText.h"

#include <QCoreApplication>
#include <QStringList>

QString versionText(const QString& versionInfo) {
    const QStringList parts = versionInfo.split(QLatin1Char('.'));
    auto part = [&parts](int i) { return i < parts.size() ? parts[i].toInt() : 0; };
    return QStringLiteral("Version %1.%2.%3").arg(part(0)).arg(part(1)).arg(part(3));
}

QString programVersionText() {
    return versionText(QCoreApplication::applicationVersion());
}
