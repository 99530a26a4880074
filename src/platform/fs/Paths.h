#pragma once

#include <QString>
#include <QStringList>

// Windows-style paths ("D:\Data\EC0200A1\EC0200A1.mdb") kept as the program builds them,
// turned into host paths only when a file is touched. Absolute host paths ("/tmp/x.mdb")
// pass through unchanged, for tools and tests.
namespace fs {

// Host path for a Windows-style path: the drive letter through the drive table, "\" to "/",
// every existing component matched without regard to letter case; components that do not
// exist yet keep their spelling. Throws AppError 68 when the letter is not mapped or its
// folder is absent, and 76 when ".." would leave the drive's folder.
QString hostPath(const QString& path);

// The Windows-style path of a host path, on the drive whose folder holds it; empty if none.
QString windowsPath(const QString& hostPath);

bool fileExists(const QString& path);
bool folderExists(const QString& path);

}  // namespace fs
