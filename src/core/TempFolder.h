#pragma once

#include <QString>

// The program's temporary folder: a private per-user folder (mode 0700) under the system's
// temporary location, so the fixed names written there cannot be planted by another user.
// Host path; empty when no private folder could be made.
QString privateTempFolder();

// The private folder under `base`: "tarvo02-<uid>" when that is ours or can be made, else a
// fresh unique one; empty when neither works.
QString makePrivateFolder(const QString& base);

// The same folder as a Windows-style path on its drive, ending in "\"; empty when none.
QString GetTempFolder();
