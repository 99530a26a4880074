#include "platform/fs/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <utility>

#include "platform/base/AppError.h"
#include "platform/base/PathName.h"
#include "platform/fs/Drives.h"

namespace fs {

namespace {

bool isSeparator(QChar c) {
    return c == u'\\' || c == u'/';
}

QString joined(const QString& root, const QStringList& parts) {
    if (parts.isEmpty()) {
        return root;
    }
    return (root.endsWith(u'/') ? root : root + u'/') + parts.join(u'/');
}

// The entry of `folder` named `name` up to letter case: the exact spelling when it exists,
// else the first in name order that matches without regard to case; empty when none.
QString matchEntry(const QString& folder, const QString& name) {
    if (QFileInfo::exists(joined(folder, {name}))) {
        return name;
    }
    const QStringList entries = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) {
            return entry;
        }
    }
    return {};
}

// `root` with the components of `rest` resolved below it; ".." may not rise above `root`.
QString resolveBelow(const QString& root, const QStringList& start, const QString& rest) {
    QStringList parts = start;
    QList<bool> exists(parts.size(), true);
    const QStringList given = QString(rest).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts);
    for (const QString& part : given) {
        if (part == u'.') {
            continue;
        }
        if (part == QLatin1String("..")) {
            if (parts.isEmpty()) {
                throw AppError(err::PathNotFound);
            }
            parts.removeLast();
            exists.removeLast();
            continue;
        }
        // Below a component that does not exist nothing can exist: no need to look.
        const bool parentExists = exists.isEmpty() || exists.last();
        const QString spelled = parentExists ? matchEntry(joined(root, parts), part) : QString();
        parts.append(spelled.isEmpty() ? part : spelled);
        exists.append(!spelled.isEmpty());
    }
    QString host = joined(root, parts);
    if (!rest.isEmpty() && isSeparator(rest.back()) && !host.endsWith(u'/')) {
        host += u'/';
    }
    return host;
}

// The clean absolute `path` with its symbolic links resolved as far as it exists, the rest as
// given.
QString withLinksResolved(const QString& path) {
    QString existing = path;
    QString rest;
    for (;;) {
        const QString canonical = QFileInfo(existing).canonicalFilePath();
        if (!canonical.isEmpty()) {
            return canonical == QLatin1String("/") && !rest.isEmpty() ? rest : canonical + rest;
        }
        const qsizetype slash = existing.lastIndexOf(u'/');
        if (slash < 0 || existing == QLatin1String("/")) {
            return path;
        }
        rest.prepend(existing.mid(slash));
        existing = slash == 0 ? QStringLiteral("/") : existing.left(slash);
    }
}

}  // namespace

bool hasDrive(const QString& path) {
    return path.size() >= 2 && path[1] == u':' && path[0].isLetter() && path[0].unicode() < 0x80;
}

QString hostPath(const QString& path) {
    refuseNulInPath(path);
    if (path.isEmpty() || path.startsWith(u'/')) {
        return path;
    }
    if (hasDrive(path)) {
        const QString folder = driveFolder(path[0]);
        if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
            throw AppError(err::DeviceUnavailable);
        }
        return hostPathBelow(folder, path.mid(2));
    }
    if (path.startsWith(u'\\')) {
        // Rooted on the drive of the current folder, as on the original platform.
        const QString current = windowsPath(QDir::currentPath());
        if (current.isEmpty()) {
            throw AppError(err::PathNotFound);
        }
        return hostPath(current.left(2) + path);
    }
    // Relative to the current folder; ".." may climb to the host root.
    return resolveBelow(QStringLiteral("/"), QDir::currentPath().split(u'/', Qt::SkipEmptyParts),
                        path);
}

QString hostPathBelow(const QString& folder, const QString& relative) {
    refuseNulInPath(folder);
    refuseNulInPath(relative);
    return resolveBelow(folder, {}, relative);
}

QString windowsPath(const QString& hostPath) {
    if (hostPath.isEmpty()) {
        return {};
    }
    const bool trailing = hostPath.endsWith(u'/');
    const QString host = QDir::cleanPath(QFileInfo(hostPath).absoluteFilePath());
    const QString resolvedHost = withLinksResolved(host);
    // A drive holds the path as it is spelled or, through links, the folder it names; the
    // drive with the longest folder that holds it is the closest.
    QChar letter;
    QString rest;
    qsizetype closest = -1;
    for (const Drive& d : drives()) {
        for (const auto& [path, folder] :
             {std::pair{host, d.folder}, std::pair{resolvedHost, withLinksResolved(d.folder)}}) {
            const bool holds =
                folder == QLatin1String("/") || path == folder || path.startsWith(folder + u'/');
            if (holds && folder.size() > closest) {
                letter = d.letter;
                closest = folder.size();
                rest = path.mid(folder == QLatin1String("/") ? 0 : folder.size());
            }
        }
    }
    if (closest < 0) {
        return {};
    }
    rest.replace(u'/', u'\\');
    if (!rest.startsWith(u'\\')) {
        rest.prepend(u'\\');
    }
    if (trailing && !rest.endsWith(u'\\')) {
        rest += u'\\';
    }
    return QString(letter) + u':' + rest;
}

QString withBackslash(const QString& folder) {
    return folder.endsWith(u'\\') ? folder : folder + u'\\';
}

bool fileExists(const QString& path) {
    try {
        return QFileInfo(hostPath(path)).isFile();
    } catch (const AppError&) {
        return false;
    }
}

bool folderExists(const QString& path) {
    try {
        return QFileInfo(hostPath(path)).isDir();
    } catch (const AppError&) {
        return false;
    }
}

}  // namespace fs
