#include "platform/db/Database.h"

#include <fcntl.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <cstdio>

#include "platform/base/AppError.h"
#include "platform/db/JetSql.h"
#include "platform/db/Session.h"
#include "platform/db/Sqlite.h"
#include "platform/fs/Paths.h"

namespace db {

namespace {

[[noreturn]] void alreadyExists(const QString& name) {
    throw AppError(err::ObjectExists, QStringLiteral("Object '%1' already exists.").arg(name));
}

void syncFile(const QString& hostPath) {
    const int fd = ::open(QFile::encodeName(hostPath).constData(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

void createDatabase(const QString& path) {
    const QString host = fs::hostPath(path);
    auto h = sqlite::createFile(host);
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
    if (fields.isEmpty()) {
        throw AppError(err::ProviderFailure,
                       QStringLiteral("Table '%1' must have at least one field.").arg(table));
    }
    auto h = sqlite::openFile(fs::hostPath(databasePath), false, databasePath);
    if (!sqlite::findTable(h.get(), table).isEmpty()) {
        alreadyExists(table);
    }
    QStringList columns;
    for (const FieldDef& f : fields) {
        columns << quoteIdentifier(f.name) + QLatin1Char(' ') + declarationOf(f.type, f.size);
    }
    sqlite::exec(h.get(), QStringLiteral("CREATE TABLE %1 (%2)")
                              .arg(quoteIdentifier(table), columns.join(QStringLiteral(", "))));
}

QStringList tableNames(const QString& databasePath) {
    auto h = sqlite::openFile(fs::hostPath(databasePath), true, databasePath);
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
    auto targetHandle = sqlite::openFile(target, true, targetPath);
    if (!sqlite::findTable(targetHandle.get(), name).isEmpty()) {
        alreadyExists(name);
    }
    const QString source = fs::hostPath(sourcePath);
    auto sourceHandle = sqlite::openFile(source, true, sourcePath);
    const QString realSource = sqlite::tableName(sourceHandle.get(), sourceTable);
    if (!detail::addLink(target, {name, detail::canonicalPath(source), realSource})) {
        alreadyExists(name);
    }
}

void compactDatabase(const QString& path) {
    const QString host = fs::hostPath(path);
    QString copy;
    try {
        auto h = sqlite::openFile(host, true, path);
        const QFileInfo info(host);
        copy = info.absolutePath() + QStringLiteral("/.") + info.fileName() +
               QStringLiteral(".compact-") + QUuid::createUuid().toString(QUuid::Id128);
        sqlite::Statement vacuum(h.get(), QStringLiteral("VACUUM INTO ?1"));
        vacuum.bind(1, copy);
        vacuum.step();
        vacuum = sqlite::Statement();
        h.reset();
        syncFile(copy);
        if (std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(host).constData()) !=
            0) {
            throw AppError(err::ProviderFailure,
                           QStringLiteral("Cannot replace '%1' by its compacted copy.").arg(path));
        }
    } catch (...) {
        if (!copy.isEmpty()) {
            QFile::remove(copy);
        }
        throw;
    }
}

}  // namespace db
