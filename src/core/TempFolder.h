#pragma once

#include <QString>

// The program's temporary folder: a private per-user folder (mode 0700) under the system's
// temporary location, so the fixed names written there cannot be planted by another user.
// Host path; empty when no private folder could be made. A fresh unique folder, taken when the
// fixed name is refused, is removed when the program ends.
QString privateTempFolder();

// True when `path` is a real folder (not a link) that we own and no one else may enter.
bool isClosedFolder(const QString& path);

// True when `path` is a private folder of ours: a real folder (not a link) that we own, its
// access closed to everyone else (tightened when it was open); made with mode 0700 when absent.
bool ensurePrivateFolder(const QString& path);

// The private folder under `base`: "tarvo02-<uid>" when that is ours or can be made, else a
// fresh unique one; empty when neither works.
QString makePrivateFolder(const QString& base);

// The same folder as a Windows-style path on its drive, ending in "\"; empty when none.
QString GetTempFolder();
