#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace db {
class Connection;
}

// What a change of data drive runs before the open is tried again: the dictionary connections
// closed and the application initialised anew for gDriveLetter.
void ReinitialiseForDataDrive();

// The data file an open settled on: its trimmed path on the drive where it was found, and its
// table name.
struct OpenedFile {
    QString path;
    QString shortName;
};

// Opens a published data table file on `connection` (a new, closed connection). When the file
// is missing it is looked up in the file catalogue: a file on no CD is reported, one on a CD is
// searched on the other data drives (each try re-initialises the program for that drive) and
// then asked for by CD number. On success the connection is open, the path is in the
// recent-file list. Nothing: the user has been told why, or cancelled. Either way the status line
// is idle afterwards. `changeDrive` runs before each try on another drive (ReinitialiseForDataDrive
// by default).
std::optional<OpenedFile> OpenDataFile(
    const QString& path, db::Connection& connection,
    const std::function<void()>& changeDrive = ReinitialiseForDataDrive);

// The short name of a data file path: the file name up to its first "."; empty when the file
// name has no ".".
QString DataFileShortName(const QString& path);
