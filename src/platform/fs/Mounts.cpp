/*
 * Reads the host mount table. parseMounts splits /proc/mounts text into device, folder and type,
 * decoding escapes in the first two fields. isRemovableMedia picks disc file systems and
 * desktop-mounted entries, and mountedRemovableMedia applies it to the live table.
 */
#include "platform/fs/Mounts.h"

#include <QFile>

namespace fs {

namespace {

// Blanks and the like in /proc/mounts fields are written as three-digit octal escapes.
QString decodeField(const QByteArray& field) {
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            // Three octal digits give the byte: "\040" is octal 40, which is 32, a blank. Anything
            // else after a backslash, including a value of 256 or more, is copied as it stands.
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok && code < 256) {
                out += static_cast<char>(code);
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return QString::fromUtf8(out);
}

}  // namespace

QList<MountEntry> parseMounts(const QByteArray& text) {
    QList<MountEntry> entries;
    for (const QByteArray& line : text.split('\n')) {
        // simplified() collapses runs of blanks and tabs, which is safe because blanks inside
        // fields are escaped. Lines with fewer than three fields, such as the empty last one, are
        // skipped.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 3) {
            continue;
        }
        entries.append(MountEntry{decodeField(fields[0]), decodeField(fields[1]),
                                  QString::fromUtf8(fields[2])});
    }
    return entries;
}

bool isRemovableMedia(const MountEntry& entry) {
    if (entry.type == QLatin1String("iso9660") || entry.type == QLatin1String("udf")) {
        return true;
    }
    return entry.folder.startsWith(QLatin1String("/media/")) ||
           entry.folder.startsWith(QLatin1String("/run/media/"));
}

QList<MountEntry> mountedRemovableMedia() {
    QFile file(QStringLiteral("/proc/mounts"));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    // /proc files report no size: read until the end.
    QList<MountEntry> media;
    for (const MountEntry& e : parseMounts(file.readAll())) {
        if (isRemovableMedia(e)) {
            media.append(e);
        }
    }
    return media;
}

}  // namespace fs
