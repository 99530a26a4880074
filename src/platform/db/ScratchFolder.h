#pragma once

#include <QString>

// Where this layer keeps its temporary databases (the copied rows of queries, the readable
// copies of Jet files): a folder of this process, "db-XXXXXX" under a base folder, holding a
// lock file that the process keeps locked while it runs. The lock ends with the process however
// it ends, so a later start can tell which folders a crash or kill left behind.
namespace db {

// The base folder for this process's folder, a private folder of the program; set once at
// start-up, before the first query. Unset, the system's temporary folder is the base.
void setScratchBase(const QString& hostFolder);

// This process's folder, made on first use and removed when the process ends normally.
// Throws AppError (75) when it cannot be made.
QString scratchFolder();

// Removes the folders under `base` whose process no longer runs (their lock is free); folders
// of running processes and anything else under `base` are left alone. The number removed.
int removeStaleScratch(const QString& base);

}  // namespace db
