/*
 * Creates, inspects, links, compacts, copies and replaces database files. Each function resolves
 * its path through fs::hostPath and opens its own handle with sqlite::openFile, read-only where it
 * only reads. That handle closes when it leaves scope, so nothing is kept between calls. linkTable
 * stores its link through detail::addLink rather than in a file. compactDatabase and
 * replaceDatabase set a zero busy timeout, so a file in use fails at once instead of making them
 * wait.
 */
#include "platform/db/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>

#include "platform/base/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/JetSql.h"
#include "platform/db/Session.h"
#include "platform/db/Sqlite.h"
#include "platform/db/jet/JetHeader.h"
#include "platform/fs/Paths.h"

namespace db {

namespace {

// Being noreturn, it can end an if without an else branch.
[[noreturn]] void alreadyExists(const QString& name) {
    throw AppError(err::ObjectExists, QStringLiteral("Object '%1' already exists.").arg(name));
}

}  // namespace

void createDatabase(const QString& path) {
    const QString host = fs::hostPath(path);
    auto h = sqlite::createFile(host);
    // On failure the handle is closed before the file is removed, so no handle of ours still holds
    // the half-made file.
    try {
        // SQLite writes nothing until the first change; an empty file would not open again.
        sqlite::exec(h.get(), QStringLiteral("PRAGMA user_version = 1"));
    } catch (...) {
        h.reset();
        QFile::remove(host);
        throw;
    }
}

void createTable(const QString& databasePath, const QString& table, const QList<FieldDef>& fields) {
    auto h = sqlite::openFile(fs::hostPath(databasePath), false, databasePath);
    createTable(h.get(), table, fields);
}

void createTable(sqlite3* h, const QString& table, const QList<FieldDef>& fields) {
    // An empty field list is refused before the engine is asked.
    if (fields.isEmpty()) {
        throw AppError(err::ProviderFailure,
                       QStringLiteral("Table '%1' must have at least one field.").arg(table));
    }
    // The name is checked first, so a clash raises ObjectExists with the object's name rather than
    // the engine's own error.
    if (!sqlite::findTable(h, table).isEmpty()) {
        alreadyExists(table);
    }
    sqlite::exec(h, QStringLiteral("CREATE TABLE %1 (%2)")
                        .arg(quoteIdentifier(table), columnDeclarations(fields)));
}

QString columnDeclarations(const QList<FieldDef>& fields) {
    QStringList columns;
    for (const FieldDef& f : fields) {
        // Each column is its quoted name, a space, and declarationOf for its type, size and kept
        // declaration; ", " joins the columns.
        columns << quoteIdentifier(f.name) + QLatin1Char(' ') +
                       declarationOf(FieldType{f.type, f.size, 0, 0, f.declared});
    }
    return columns.join(QStringLiteral(", "));
}

QStringList tableNames(const QString& databasePath) {
    auto h = sqlite::openFile(fs::hostPath(databasePath), true, databasePath);
    // In LIKE, "_" matches any one character, so ESCAPE '!' makes it literal. "sqlite_sequence" is
    // left out, while a table named "sqlite1" is listed.
    sqlite::Statement list(h.get(), QStringLiteral("SELECT name FROM sqlite_master WHERE type = "
                                                   "'table' AND name NOT LIKE 'sqlite!_%' "
                                                   "ESCAPE '!' ORDER BY name COLLATE NOCASE"));
    QStringList names;
    while (list.step()) {
        names << list.value(0).toString();
    }
    return names;
}

QList<FieldDef> tableFields(const QString& databasePath, const QString& table) {
    auto h = sqlite::openFile(fs::hostPath(databasePath), true, databasePath);
    sqlite::Statement info(
        h.get(), QStringLiteral("SELECT name, type FROM pragma_table_info(?1) ORDER BY cid"));
    info.bind(1, sqlite::tableName(h.get(), table));
    QList<FieldDef> fields;
    while (info.step()) {
        const FieldType t = fieldTypeOfDeclared(info.value(1).toString());
        fields.append({info.value(0).toString(), t.code, t.definedSize});
    }
    return fields;
}

void linkTable(const QString& targetPath, const QString& name, const QString& sourcePath,
               const QString& sourceTable) {
    const QString target = fs::hostPath(targetPath);
    // The target is opened only to check its names, so read-only is enough.
    auto targetHandle = sqlite::openFile(target, true, targetPath);
    if (!sqlite::findTable(targetHandle.get(), name).isEmpty()) {
        alreadyExists(name);
    }
    const QString source = fs::hostPath(sourcePath);
    // Resolving the source table checks that both file and table exist, and gives the table's own
    // spelling for the link.
    auto sourceHandle = sqlite::openFile(source, true, sourcePath);
    const QString realSource = sqlite::tableName(sourceHandle.get(), sourceTable);
    // The source is kept by canonical path. false means a link of that name is already kept for
    // this target.
    if (!detail::addLink(target, {name, detail::canonicalPath(source), realSource})) {
        alreadyExists(name);
    }
}

void compactDatabase(const QString& path) {
    const QString host = fs::hostPath(path);
    auto h = sqlite::openFile(host, false, path);
    // The engine rewrites the file in place under its exclusive lock and its journal: other
    // connections, here or in another process, see the compacted file and lose nothing, and an
    // interrupted run is rolled back by the next open. Someone reading or writing it now
    // means no compaction this time rather than a wait.
    sqlite3_busy_timeout(h.get(), 0);
    const int rc = sqlite3_exec(h.get(), "VACUUM", nullptr, nullptr, nullptr);
    // Masking with 0xff reduces any busy or locked variant to its primary code; other failures go
    // to sqlite::fail with the path.
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) {
        throw AppError(err::ProviderFailure,
                       QStringLiteral("'%1' is in use and was not compacted.").arg(path));
    }
    if (rc != SQLITE_OK) {
        sqlite::fail(h.get(), rc, path);
    }
}

bool isJetDatabase(const QString& path) {
    try {
        // Any AppError, from resolving the path or from reading the file, gives false.
        return jet::isJetFile(fs::hostPath(path));
    } catch (const AppError&) {
        return false;
    }
}

void copyDatabase(const QString& sourcePath, const QString& targetPath) {
    const QString target = fs::hostPath(targetPath);
    if (QFileInfo::exists(target)) {
        throw AppError(err::ProviderFailure,
                       QStringLiteral("Database '%1' already exists.").arg(targetPath));
    }
    auto h = sqlite::openFile(fs::hostPath(sourcePath), true, sourcePath);
    // VACUUM INTO writes a compacted copy of the source to the bound path. A failed copy has its
    // partial target removed.
    sqlite::Statement copy(h.get(), QStringLiteral("VACUUM INTO ?1"));
    copy.bind(1, target);
    try {
        copy.step();
    } catch (...) {
        QFile::remove(target);
        throw;
    }
}

void replaceDatabase(const QString& newPath, const QString& targetPath) {
    const QString source = fs::hostPath(newPath);
    const QString target = fs::hostPath(targetPath);
    sqlite::Handle h;
    if (QFileInfo::exists(target)) {
        // A failure to open the target is tolerated unless another connection holds a lock. h then
        // stays empty, and the else branch clears the engine's files beside the target.
        try {
            h = sqlite::openFile(target, false, targetPath);
        } catch (const AppError& e) {
            if (isLockedByOthers(e)) {
                throw;
            }
        }
    }
    if (h) {
        // Leaving the write-ahead log needs every other connection closed, and removes the log,
        // which would otherwise be read as part of the new file; the exclusive lock then keeps
        // out readers of a file without it. Both are held until the rename is done.
        sqlite3_busy_timeout(h.get(), 0);
        // With the busy timeout at 0, a lock held elsewhere fails at once, and rc goes into the
        // error.
        const int rc = sqlite3_exec(h.get(), "PRAGMA journal_mode = DELETE; BEGIN EXCLUSIVE",
                                    nullptr, nullptr, nullptr);
        if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) {
            throw AppError(err::ProviderFailure,
                           QStringLiteral("'%1' is in use and was not replaced.").arg(targetPath),
                           rc);
        }
        if (rc != SQLITE_OK) {
            sqlite::fail(h.get(), rc, targetPath);
        }
    } else {
        // A target that does not open may leave a log or journal the new file would be read
        // with.
        for (const char* suffix : {"-wal", "-shm", "-journal"}) {
            QFile::remove(target + QLatin1String(suffix));
        }
    }
    // h is still open here, so the rename happens under the exclusive lock; errno gives the reason
    // for a failed rename.
    if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) !=
        0) {
        throw AppError(err::PathFileAccess, QStringLiteral("'%1' could not be replaced: %2")
                                                .arg(targetPath, qt_error_string(errno)));
    }
}

void removeCompactionLeftovers(const QString& path) {
    const QFileInfo info(fs::hostPath(path));
    QDir folder = info.absoluteDir();
    // The pattern matches names beginning with a dot, which QDir lists only with QDir::Hidden on
    // systems that hide such names.
    const QStringList names =
        folder.entryList({QStringLiteral(".") + info.fileName() + QStringLiteral(".compact-*")},
                         QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        // A file that cannot be removed is left in place without an error.
        folder.remove(name);
    }
}

}  // namespace db
