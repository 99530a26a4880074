#pragma once

#include <QString>

// Upkeep of the Auxil folder's databases before the dictionary connections open.

// The user's copy of the report database, where the reports are built in one (see
// ReportDatabasePath): made when there is none, and made again from the Auxil file when that
// has changed since or the copy no longer opens as a database (it holds only reports that can
// be built again). Made again only while the program's own connection to it is closed and
// nothing else reads or writes it; until then the old copy serves. 75 naming the folder when
// the per-user folder cannot be made; a copy that cannot be made raises only when there is
// none to go on with.
void UpdateReportCopy();

// Compacts the report database QuickRpt.mdb in place under the engine's exclusive lock, so an
// interruption at any point leaves an intact report database and other connections to it lose
// nothing; skipped while anyone reads or writes it, or while the program holds it open.
// Scratch copies of interrupted earlier compactions are removed; a "Quick2Rpt.mdb" left by
// one is taken back when it is the only copy and removed otherwise. The user's copy is first
// brought up to date (UpdateReportCopy).
void CompactQuickReportDB();

// Links table of sourceDb into targetDb (names without folder and extension). Nothing is
// written into the dictionary files, which may lie on a read-only disc: the database layer
// keeps the link, and every connection later opened on the target sees the table, from the
// Auxil folder of this call.
void AttachDDTable(const QString& targetDb, const QString& sourceDb, const QString& table);
