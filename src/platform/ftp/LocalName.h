#pragma once

#include <QString>

namespace ftp {

// A local file name for a name the server listed: the text after its last "/" or "\",
// control characters replaced by "_", and "_" for a name that would be empty, "." or "..".
// The result never leaves the folder it is put in.
QString safeLocalName(const QString& remoteName);

}  // namespace ftp
