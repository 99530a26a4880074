#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The host's mount table, as far as the drive table and the CD door need it.
namespace fs {

struct MountEntry {
    QString device;  // "/dev/sr0"
    QString folder;  // "/media/user/DISC"
    QString type;    // "iso9660"
};

// Entries of a mount table in /proc/mounts form ("\040" and the like decoded); lines that do
// not parse are skipped.
QList<MountEntry> parseMounts(const QByteArray& text);

// Disc file systems, and anything the desktop mounted for removable media.
bool isRemovableMedia(const MountEntry& entry);

// The removable media mounted now, in mount-table order; empty when the table is unreadable.
QList<MountEntry> mountedRemovableMedia();

}  // namespace fs
