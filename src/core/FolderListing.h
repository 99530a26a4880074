#pragma once

#include <QString>

#include "platform/base/Collection.h"

// Folder and file listings for the reference browser's tree. Both take and return
// Windows-style paths and return collections whose items are also their keys.

// File-attribute bits as the callers pass them.
namespace attr {
constexpr int Hidden = 2;
constexpr int System = 4;
constexpr int Directory = 16;
}  // namespace attr

// The subfolders of `folder` (names, or folder & name with fullPath), in name order; hidden
// ones only with attr::Hidden. A folder that does not exist has none; an unmapped drive
// throws.
Collection<QString> ListSubfolders(const QString& folder, int attributes = 0,
                                   bool fullPath = false);

// The full paths of the plain files of `folder` that match one of `patterns` ("*.htm;*.html",
// Windows rules: letter case ignored, "*.htm" also matches ".html"), each once, pattern by
// pattern; with `recurse`, then those of each subfolder tree in turn. Links to folders are
// not followed. Nothing here fails: what cannot be read is left out.
Collection<QString> FindFiles(const QString& folder, const QString& patterns, bool recurse);

// Whether `name` matches the Windows name pattern `pattern`.
bool MatchesWindowsPattern(const QString& pattern, const QString& name);
