#include "platform/fs/CdDoor.h"

#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <cerrno>

#include "platform/fs/Mounts.h"

namespace fs {

namespace {

// The device node behind `device` when it is an optical drive, else empty: the same request
// would power down a USB stick.
QString opticalDevice(const QString& device) {
    const QString real = QFileInfo(device).canonicalFilePath();
    const bool optical =
        real.startsWith(QLatin1String("/dev/sr")) || real.startsWith(QLatin1String("/dev/scd"));
    return optical ? real : QString();
}

}  // namespace

void ejectCD() {
    QStringList candidates;
    for (const MountEntry& m : mountedRemovableMedia()) {
        candidates.append(m.device);
    }
    candidates << QStringLiteral("/dev/cdrom") << QStringLiteral("/dev/sr0");
    QStringList devices;
    for (const QString& candidate : candidates) {
        const QString device = opticalDevice(candidate);
        if (!device.isEmpty() && !devices.contains(device)) {
            devices.append(device);
        }
    }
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
