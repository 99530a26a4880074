#pragma once

#include <QString>
#include <QStringList>

// Windows-style paths ("D:\Data\EC0200A1\EC0200A1.mdb") kept as the program builds them,
// turned into host paths only when a file is touched. Absolute host paths ("/tmp/x.mdb")
// pass through unchanged, for tools and tests.
namespace fs {

// A path that names its drive ("D:\Data\x.mdb", "d:x"): already full, never to be joined onto
// a folder.
bool hasDrive(const QString& path);

// Host path for a Windows-style path: the drive letter through the drive table, "\" and "/"
// both separate, every existing component matched without regard to letter case (an exact
// match first); components that do not exist yet keep their spelling. "." is dropped; ".."
// goes up, but never above the drive's folder. "D:x" means "D:\x"; a path without a drive
// resolves against the current folder, and one starting with "\" against the root of the
// current folder's drive. An empty path stays empty. Throws AppError 68 when the letter is
// not mapped or its folder is absent, 76 when ".." would leave the drive's folder, and 52 for
// a path holding a NUL (the system would read a shorter name).
QString hostPath(const QString& path);

// The host path of `relative` ("\" or "/" separated) below the host folder `folder`, each
// existing component matched as hostPath() matches it. Throws AppError 76 when ".." would
// leave the folder, 52 for a NUL in either.
QString hostPathBelow(const QString& folder, const QString& relative);

// The Windows-style path of a host path, on the drive whose folder holds it (the longest
// such folder), as spelled or through symbolic links, with "\" separators and a trailing "\"
// kept when given; empty if none.
QString windowsPath(const QString& hostPath);

// False, never an error, when the path cannot be resolved.
// The folder path with one trailing "\", as every folder value of the program ends.
QString withBackslash(const QString& folder);

bool fileExists(const QString& path);
bool folderExists(const QString& path);

}  // namespace fs
