#include "platform/fs/CdDoor.h"

#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <cerrno>

#include "platform/fs/Mounts.h"

namespace fs {

void ejectCD() {
    QStringList devices;
    for (const MountEntry& m : mountedRemovableMedia()) {
        if (m.device.startsWith(QLatin1String("/dev/")) && !devices.contains(m.device)) {
            devices.append(m.device);
        }
    }
    devices << QStringLiteral("/dev/cdrom") << QStringLiteral("/dev/sr0");
    for (const QString& device : devices) {
        // Non-blocking, so an empty tray or a missing drive does not stall the caller.
        const int fd = ::open(device.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK);
        if (fd < 0) {
            continue;
        }
        const bool opened = ::ioctl(fd, CDROMEJECT, 0) == 0;
        const bool mounted = !opened && errno == EBUSY;
        ::close(fd);
        if (opened) {
            return;
        }
        // A mounted disc must be unmounted first, which the system's eject tool does; it
        // runs detached so that a slow drive never holds up the caller.
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("eject"));
        if (mounted && !tool.isEmpty() && QProcess::startDetached(tool, {device})) {
            return;
        }
    }
}

}  // namespace fs
