#include "platform/fs/CdDoor.h"

#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QStringList>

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
        ::close(fd);
        if (opened) {
            return;
        }
    }
}

}  // namespace fs
