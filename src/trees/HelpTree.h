#pragma once

#include <QString>

#include "platform/ui/tree/TreeLoader.h"

// The reference browser's tree of rootDir: the folder as the root, under each folder its
// subfolders, then its pages (*.htm, *.html) titled from their HTML title. A folder's data key
// is its path; a page's key is its path and its data key its folder. A folder that cannot be
// listed says so once it is opened and shows nothing.
ui::TreeLoader HelpTreeLoader(const QString& rootDir);

// name inside folder, with one separator between them.
QString HelpFolderPath(const QString& folder, const QString& name);
