#pragma once

#include <QString>

// Upkeep of the Auxil folder's databases before the dictionary connections open.

// Compacts the report database QuickRpt.mdb through a temporary copy that replaces it in one
// rename, so an interruption at any point leaves an intact report database. A "Quick2Rpt.mdb"
// left by an interrupted earlier run is taken back when it is the only copy and removed
// otherwise. Skipped while the program holds the report database open.
void CompactQuickReportDB();

// Links table of sourceDb into targetDb (names without folder and extension). Nothing is
// written into the dictionary files, which may lie on a read-only disc: the database layer
// keeps the link, and every connection later opened on the target sees the table, from the
// Auxil folder of this call.
void AttachDDTable(const QString& targetDb, const QString& sourceDb, const QString& table);
