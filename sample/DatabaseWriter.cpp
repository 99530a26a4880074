#include "DatabaseWriter.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace sample {
namespace {

QString quoted(const QString& name) {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

[[noreturn]] void fail(sqlite3* db, const QString& what) {
    throw std::runtime_error(
        QStringLiteral("%1: %2").arg(what, QString::fromUtf8(sqlite3_errmsg(db))).toStdString());
}

void bind(sqlite3* db, sqlite3_stmt* stmt, int index, const QVariant& value) {
    int rc = SQLITE_OK;
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(stmt, index);
    } else {
        switch (value.typeId()) {
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::UInt:
            case QMetaType::Bool:
                rc = sqlite3_bind_int64(stmt, index, value.toLongLong());
                break;
            case QMetaType::Double:
                rc = sqlite3_bind_double(stmt, index, value.toDouble());
                break;
            default: {
                const QByteArray utf8 = value.toString().toUtf8();
                rc = sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()),
                                       SQLITE_TRANSIENT);
            }
        }
    }
    if (rc != SQLITE_OK)
        fail(db, QStringLiteral("bind"));
}

}  // namespace

DatabaseWriter::DatabaseWriter(const QString& path) : m_path(path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        fail(m_db, QStringLiteral("open %1").arg(path));
    // A generated file is rebuilt from scratch on failure: no journal needed.
    execute(QStringLiteral("PRAGMA journal_mode=OFF"));
    execute(QStringLiteral("PRAGMA synchronous=OFF"));
}

DatabaseWriter::~DatabaseWriter() {
    sqlite3_close(m_db);
}

void DatabaseWriter::execute(const QString& sql) {
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        const QString text = QString::fromUtf8(message);
        sqlite3_free(message);
        throw std::runtime_error(QStringLiteral("%1 (%2)").arg(text, sql).toStdString());
    }
}

void DatabaseWriter::create(const Table& table) {
    QStringList cols;
    for (const Column& c : table.columns)
        cols << quoted(c.name) + QLatin1Char(' ') + c.type;
    execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(table.name), cols.join(", ")));
}

void DatabaseWriter::makeIndexes(const Table& table) {
    for (const QString& column : table.indexes)
        execute(QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                    .arg(quoted(table.name + QLatin1Char('_') + column), quoted(table.name),
                         quoted(column)));
}

void DatabaseWriter::write(const Table& table) {
    write(table, [&table](const RowSink& sink) {
        for (const Row& row : table.rows)
            sink(row);
    });
}

void DatabaseWriter::write(const Table& definition,
                           const std::function<void(const RowSink&)>& produce) {
    create(definition);
    QStringList marks;
    for (size_t i = 0; i < definition.columns.size(); ++i)
        marks << QStringLiteral("?");
    const QByteArray sql = QStringLiteral("INSERT INTO %1 VALUES (%2)")
                               .arg(quoted(definition.name), marks.join(','))
                               .toUtf8();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK)
        fail(m_db, QString::fromUtf8(sql));
    execute(QStringLiteral("BEGIN"));
    try {
        produce([&](const Row& row) {
            for (size_t i = 0; i < row.size(); ++i)
                bind(m_db, stmt, int(i) + 1, row[i]);
            if (sqlite3_step(stmt) != SQLITE_DONE)
                fail(m_db, QStringLiteral("insert into %1").arg(definition.name));
            sqlite3_reset(stmt);
        });
    } catch (...) {
        sqlite3_finalize(stmt);
        throw;
    }
    sqlite3_finalize(stmt);
    execute(QStringLiteral("COMMIT"));
    makeIndexes(definition);
}

void writeDatabase(const QString& path, const std::vector<Table>& tables) {
    DatabaseWriter writer(path);
    for (const Table& t : tables)
        writer.write(t);
}

}  // namespace sample
