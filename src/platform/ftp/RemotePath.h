#pragma once

#include <QString>

namespace ftp {

// `path` taken from the directory `current`: absolute, with "." and ".." resolved and no
// trailing "/" (the root is "/"). ".." at the root stays at the root.
QString resolvePath(const QString& current, const QString& path);

// The directory that holds `path` ("/" for the root and its children).
QString parentPath(const QString& path);

}  // namespace ftp
