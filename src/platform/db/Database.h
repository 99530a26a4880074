#pragma once

#include <QList>
#include <QString>

#include "platform/db/FieldType.h"

struct sqlite3;

// Managing database files: create, define tables, list them, link, compact. Paths are
// Windows-style paths or host paths (resolved through fs::hostPath).
namespace db {

struct FieldDef {
    QString name;
    int type = type::Text;  // a type code of FieldType.h
    int size = 255;         // the defined size of a text field
    QString declared = {};  // the source's declaration to keep (FieldType::declared), if any
};

// Creates an empty database file; -2147467259 when the file exists or cannot be written.
void createDatabase(const QString& path);

// Creates a table in a database file with the declarations of FieldType.h (text columns
// COLLATE NOCASE). 3012 when a table of that name exists.
void createTable(const QString& databasePath, const QString& table, const QList<FieldDef>& fields);
// The same on an open connection, inside its transaction if one is open.
void createTable(sqlite3* h, const QString& table, const QList<FieldDef>& fields);
// The column list of the table createTable makes: quoted names and their declarations.
QString columnDeclarations(const QList<FieldDef>& fields);

// The tables of a database file (not the system tables), in name order.
QStringList tableNames(const QString& databasePath);
// The fields of a table with their type codes and sizes, in column order; 3078 when there is no
// such table.
QList<FieldDef> tableFields(const QString& databasePath, const QString& table);

// Links `sourceTable` of the file `sourcePath` into the database `targetPath` under `name`:
// connections opened on the target afterwards see it as a table of that name. The link is kept
// by this layer, not written into the target file, so the target may be on read-only media;
// it lasts for the program's run. Raises 3012 "Object '<name>' already exists." when the target
// has a table or link of that name, and the open errors of Connection for missing files.
void linkTable(const QString& targetPath, const QString& name, const QString& sourcePath,
               const QString& sourceTable);

// Rewrites a database file without its free space, in place under the engine's exclusive lock:
// connections open on it elsewhere see the compacted file. -2147467259 when someone is reading
// or writing it at that moment (nothing is done then), or when it cannot be written; on any
// failure the file stays as it was.
void compactDatabase(const QString& path);
// True when the file is a Jet database: read through its copy, never written. False, never an
// error, when the path cannot be resolved.
bool isJetDatabase(const QString& path);
// Writes a new database file of ours at `targetPath` with the tables and rows of `sourcePath`
// (one of ours or a Jet file); an existing target is an error.
void copyDatabase(const QString& sourcePath, const QString& targetPath);

// Puts the database file `newPath` in the place of `targetPath` (a rename in one folder), only
// while no connection, of this process or another, has the target open: -2147467259 when one
// has, without a wait (nothing is done then). A target that no connection can open as a
// database is replaced as it is, with the engine's files beside it. Connections of this process
// that have the target open but hold no lock on it at this moment (outside a transaction, without a
// write-ahead log) are not seen: the caller closes its own first.
void replaceDatabase(const QString& newPath, const QString& targetPath);

// Removes the scratch copies ".<name>.compact-*" that interrupted compactions of earlier
// versions left beside the file.
void removeCompactionLeftovers(const QString& path);

}  // namespace db
