/*
 * Remote paths are resolved as plain text, with no call to the server, by splitting on "/" and
 * rebuilding an absolute path component by component.
 */
#include "platform/ftp/RemotePath.h"

#include <QStringList>

namespace ftp {

QString resolvePath(const QString& current, const QString& path) {
    // Example: current "/a/b" and path "../c/./d" join to "/a/b/../c/./d", which resolves to
    // "/a/c/d".
    const QString joined = path.startsWith(u'/') ? path : current + u'/' + path;
    QStringList parts;
    for (const QString& part : joined.split(u'/', Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            // An empty list means the path is at the root, where ".." has nothing to drop.
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        parts.append(part);
    }
    return u'/' + parts.join(u'/');
}

QString parentPath(const QString& path) {
    // Resolving ".." gives "/a" for "/a/b" and "/" for "/".
    return resolvePath(path, QStringLiteral(".."));
}

}  // namespace ftp
