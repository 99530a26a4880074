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

// This running copy's own folder inside the private folder, "run-XXXXXX": the files it writes
// there (the not-found page, the seal picture, the FTP scratch file) never meet those of another
// copy run by the same user with other settings. Made on first use, removed when the copy
// ends; host path, empty when none could be made.
QString copyTempFolder();

// Removes from the private folder the folders of copies that have ended without removing
// theirs (a crash, a kill); the folders of running copies stay. The number removed.
int removeEndedCopyFolders();

// This copy's folder as a Windows-style path on its drive, ending in "\"; empty when none.
QString GetTempFolder();
