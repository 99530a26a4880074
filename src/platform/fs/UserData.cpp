/*
 * Gives the per-user data folder under the generic data location: userDataFolder makes every
 * missing level of userDataFolderName's path and then limits it to its owner.
 */
#include "platform/fs/UserData.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace fs {

QString userDataFolder() {
    const QString folder = userDataFolderName();
    if (!QDir().mkpath(folder)) {
        return QString();
    }
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
}

QString userDataFolderName() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Tarvo02");
}

}  // namespace fs
