#include "platform/db/Sqlite.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/base/AppError.h"
#include "platform/db/JetSql.h"
#include "platform/db/jet/JetHeader.h"
#include "platform/db/jet/ReadableCopy.h"

namespace db::sqlite {

namespace {

// Set before anything starts the engine. Counting every allocation (for sqlite3_memory_used)
// takes one lock of the whole process: a background reader's allocations would hold up the
// window thread's queries.
[[maybe_unused]] const int engineSetUp = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);

quint32 bigEndian(const unsigned char* p, int bytes) {
    quint32 v = 0;
    for (int i = 0; i < bytes; ++i) {
        v = (v << 8) | p[i];
    }
    return v;
}

[[noreturn]] void unrecognized(const QString& displayPath) {
    throw AppError(err::ProviderFailure,
                   QStringLiteral("Unrecognized database format '%1'.").arg(displayPath));
}

}  // namespace

FileHead readFileHead(const QString& hostPath, int count, const QString& displayPath) {
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    // Links resolved, as the engine resolves them before it opens a database: the layer opens
    // a main database without following a link, and the file is the one its connections lock.
    const QString canonical = QFileInfo(hostPath).canonicalFilePath();
    const QByteArray path = QFile::encodeName(canonical.isEmpty() ? hostPath : canonical);
    // The name in the form the layer expects of a main database file (URI parameters after it).
    const auto name = std::unique_ptr<const char, void (*)(const char*)>(
        sqlite3_create_filename(path.constData(), "", "", 0, nullptr),
        [](const char* n) { sqlite3_free_filename(n); });
    // The layer's file object, of the size it asks for; aligned for any of its members.
    std::vector<std::max_align_t> storage(size_t(vfs->szOsFile) / sizeof(std::max_align_t) + 1);
    auto* file = reinterpret_cast<sqlite3_file*>(storage.data());
    int flags = 0;
    errno = 0;
    int rc = vfs->xOpen(vfs, name.get(), file, SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB, &flags);
    const int openErrno = errno;
    const auto closed = qScopeGuard([file] {
        if (file->pMethods) {
            file->pMethods->xClose(file);  // kept open by the engine while it holds locks
        }
    });
    if (rc != SQLITE_OK) {
        throw AppError(err::ProviderFailure,
                       QStringLiteral("Cannot open file '%1': %2.")
                           .arg(displayPath, openErrno ? qt_error_string(openErrno)
                                                       : QString::fromUtf8(sqlite3_errstr(rc))));
    }
    FileHead head;
    sqlite3_int64 size = 0;
    rc = file->pMethods->xFileSize(file, &size);
    if (rc == SQLITE_OK) {
        head.size = size;
        head.bytes.resize(qsizetype(std::min<qint64>(count, size)));
        if (!head.bytes.isEmpty()) {
            rc = file->pMethods->xRead(file, head.bytes.data(), int(head.bytes.size()), 0);
        }
    }
    if (rc != SQLITE_OK) {
        throw AppError(
            err::ProviderFailure,
            QStringLiteral("Cannot read file '%1': %2.").arg(displayPath, sqlite3_errstr(rc)));
    }
    return head;
}

// Refuses what SQLite would treat as an empty new database (a zero-length or foreign file)
// and files cut short, before the engine sees them.
bool checkDatabaseFile(const QString& hostPath, const QString& displayPath) {
    QFileInfo info(hostPath);
    if (!info.exists() || info.isDir()) {
        throw AppError(err::ProviderFailure,
                       QStringLiteral("Could not find file '%1'.").arg(displayPath));
    }
    // Opening a FIFO or a device waits for a writer or the device, possibly for ever.
    std::error_code error;
    if (std::filesystem::status(QFile::encodeName(hostPath).constData(), error).type() !=
        std::filesystem::file_type::regular) {
        throw AppError(err::PathFileAccess,
                       QStringLiteral("'%1' is not a regular file.").arg(displayPath));
    }
    const FileHead head = readFileHead(hostPath, 100, displayPath);
    if (head.size == 0) {
        // A published file emptied by a broken copy, not a new database.
        throw jet::damagedFileError(displayPath, QStringLiteral("the file is empty"));
    }
    const QByteArray& header = head.bytes;
    if (jet::hasJetHeader(header)) {
        return true;  // checked by its reader
    }
    static const QByteArray magic("SQLite format 3\0", 16);
    if (header.size() < 100 || !header.startsWith(magic)) {
        unrecognized(displayPath);
    }
    const auto* h = reinterpret_cast<const unsigned char*>(header.constData());
    quint32 pageSize = bigEndian(h + 16, 2);
    if (pageSize == 1) {
        pageSize = 65536;
    }
    const quint32 changeCounter = bigEndian(h + 24, 4);
    const quint32 pageCount = bigEndian(h + 28, 4);
    const quint32 validFor = bigEndian(h + 92, 4);
    const bool walMode = h[18] == 2 || QFileInfo::exists(hostPath + QStringLiteral("-wal"));
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) {
        unrecognized(displayPath);
    }
    if (!walMode && validFor == changeCounter && pageCount > 0 &&
        head.size < qint64(pageSize) * pageCount) {
        unrecognized(displayPath);
    }
    return false;
}

namespace {

void configure(sqlite3* h) {
    sqlite3_extended_result_codes(h, 1);
    sqlite3_busy_timeout(h, 5000);
    registerDialect(h);
}

}  // namespace

QString findTable(sqlite3* h, const QString& name) {
    Statement find(h, QStringLiteral("SELECT name FROM (SELECT name, type FROM sqlite_temp_master "
                                     "UNION ALL SELECT name, type FROM sqlite_master) WHERE type "
                                     "IN ('table', 'view') AND name = ?1 COLLATE NOCASE"));
    find.bind(1, name);
    return find.step() ? find.value(0).toString() : QString();
}

namespace {

QString mainFile(sqlite3* h) {
    const char* file = sqlite3_db_filename(h, "main");
    return file && *file ? QString::fromUtf8(file) : QString();
}

// Whether a statement failed for a table that a Jet file's copy, still being made, may not hold
// yet: then it has waited for the whole copy, and the statement may be prepared again.
bool waitedForCopy(sqlite3* h, int rc) {
    return (rc & 0xff) == SQLITE_ERROR &&
           std::string_view(sqlite3_errmsg(h)).starts_with("no such table") &&
           jet::awaitWholeCopy(mainFile(h));
}

}  // namespace

QString tableName(sqlite3* h, const QString& name) {
    QString found = findTable(h, name);
    if (found.isEmpty()) {
        const QString file = mainFile(h);
        // A table of a Jet file that its reader has not copied yet is waited for; one it left
        // out of the copy is damaged, not missing.
        if (!file.isEmpty()) {
            if (auto leftOut = jet::awaitTable(file, name)) {
                throw *leftOut;
            }
            found = findTable(h, name);
        }
    }
    if (found.isEmpty()) {
        throw AppError(err::TableNotFound,
                       QStringLiteral("Cannot find the input table or query '%1'.").arg(name));
    }
    return found;
}

QString errorText(sqlite3* h) {
    return QString::fromUtf8(sqlite3_errmsg(h));
}

void fail(sqlite3* h, int rc, const QString& context) {
    QString text = h ? errorText(h) : QString::fromUtf8(sqlite3_errstr(rc));
    long number = err::ProviderFailure;
    const int primary = rc & 0xff;
    if (primary == SQLITE_INTERRUPT) {
        text = QStringLiteral("Operation was canceled.");
    }
    // A full disk in the system's words, under a number of its own: an output that the
    // engine fills names its file with it, as for any write the file system refuses.
    const int system = h && primary == SQLITE_IOERR ? sqlite3_system_errno(h) : 0;
    if (primary == SQLITE_FULL || system == ENOSPC || system == EDQUOT) {
        number = err::DiskFull;
        text = qt_error_string(system != 0 ? system : ENOSPC);
    }
    if (!context.isEmpty()) {
        text = context + QStringLiteral(": ") + text;
    }
    throw AppError(number, text, rc);
}

QString engineFile(const QString& hostPath, const QString& displayPath, const QString& table) {
    return checkDatabaseFile(hostPath, displayPath)
               ? jet::readableCopy(hostPath, displayPath, table)
               : hostPath;
}

namespace {

Handle openEngineFile(const QByteArray& name, int flags, const QString& displayPath) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(name.constData(), &raw, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    Handle handle(raw);
    if (rc != SQLITE_OK) {
        throw AppError(
            err::ProviderFailure,
            QStringLiteral("Cannot open file '%1': %2.").arg(displayPath, errorText(raw)));
    }
    configure(raw);
    // Reading the schema makes a damaged file fail here rather than at its first query.
    const int check =
        sqlite3_exec(raw, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (check != SQLITE_OK) {
        const int primary = check & 0xff;
        if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) {
            unrecognized(displayPath);
        }
        fail(raw, check, displayPath);
    }
    return handle;
}

}  // namespace

Handle openFile(const QString& hostPath, bool readOnly, const QString& displayPath,
                const QString& table) {
    const QString file = engineFile(hostPath, displayPath, table);
    // A Jet file is read through its copy, which is never written either.
    readOnly = readOnly || file != hostPath;
    return openEngineFile(
        file.toUtf8(), (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_URI,
        displayPath);
}

Handle openToCopyFrom(const QString& hostPath, const QString& displayPath) {
    const QString file = QFileInfo(engineFile(hostPath, displayPath)).absoluteFilePath();
    // Read-only through the name, not the connection: a connection opened read-only could
    // attach its target read-only only.
    const QByteArray uri =
        QUrl::fromLocalFile(file).toEncoded(QUrl::FullyEncoded) + QByteArrayLiteral("?mode=ro");
    return openEngineFile(uri, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, displayPath);
}

Handle createFile(const QString& hostPath) {
    if (QFileInfo::exists(hostPath)) {
        throw AppError(err::ProviderFailure,
                       QStringLiteral("Database '%1' already exists.").arg(hostPath));
    }
    return openEmptyFile(hostPath);
}

Handle openEmptyFile(const QString& hostPath) {
    if (QFileInfo(hostPath).size() > 0) {
        throw AppError(err::ProviderFailure,
                       QStringLiteral("Database '%1' already exists.").arg(hostPath));
    }
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(hostPath.toUtf8().constData(), &raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    Handle handle(raw);
    if (rc != SQLITE_OK) {
        throw AppError(
            err::ProviderFailure,
            QStringLiteral("Cannot create database '%1': %2.").arg(hostPath, errorText(raw)));
    }
    configure(raw);
    return handle;
}

Handle openScratch() {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2("", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Handle handle(raw);
    if (rc != SQLITE_OK) {
        fail(raw, rc, QStringLiteral("scratch database"));
    }
    configure(raw);
    return handle;
}

void exec(sqlite3* h, const QString& sql) {
    char* message = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    int rc = sqlite3_exec(h, utf8.constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK && waitedForCopy(h, rc)) {
        sqlite3_free(message);
        message = nullptr;
        rc = sqlite3_exec(h, utf8.constData(), nullptr, nullptr, &message);
    }
    if (rc != SQLITE_OK) {
        sqlite3_free(message);
        fail(h, rc);
    }
}

Statement::Statement(sqlite3* h, const QString& sql) : m_db(h) {
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(h, utf8.constData(), int(utf8.size()), &raw, &tail);
    if (rc != SQLITE_OK && waitedForCopy(h, rc)) {
        rc = sqlite3_prepare_v2(h, utf8.constData(), int(utf8.size()), &raw, &tail);
    }
    m_stmt.reset(raw);
    if (rc != SQLITE_OK) {
        fail(h, rc);
    }
    // One statement per call: a second statement in the text would run unseen.
    if (tail && *tail) {
        sqlite3_stmt* extra = nullptr;
        const int more = sqlite3_prepare_v2(h, tail, -1, &extra, nullptr);
        const bool refused = more != SQLITE_OK || extra != nullptr;
        sqlite3_finalize(extra);
        if (refused) {
            throw AppError(err::ProviderFailure,
                           QStringLiteral("Characters found after end of SQL statement."));
        }
    }
    if (!raw) {
        throw AppError(err::ProviderFailure, QStringLiteral("Empty SQL statement."));
    }
}

void Statement::bind(int index, const QVariant& value) {
    sqlite3_stmt* s = m_stmt.get();
    int rc = SQLITE_OK;
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(s, index);
    } else {
        switch (value.typeId()) {
            case QMetaType::Bool:
                rc = sqlite3_bind_int(s, index, value.toBool() ? -1 : 0);
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Char:
            case QMetaType::SChar:
            case QMetaType::UChar:
            case QMetaType::Long:
            case QMetaType::LongLong:
            case QMetaType::ULong:
            case QMetaType::ULongLong:
                rc = sqlite3_bind_int64(s, index, value.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(s, index, value.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray bytes = value.toByteArray();
                rc = sqlite3_bind_blob64(s, index, bytes.constData(), bytes.size(),
                                         SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::QDateTime:
            case QMetaType::QDate: {
                const QByteArray text =
                    value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
                rc = sqlite3_bind_text64(s, index, text.constData(), text.size(), SQLITE_TRANSIENT,
                                         SQLITE_UTF8);
                break;
            }
            default: {
                const QByteArray text = value.toString().toUtf8();
                rc = sqlite3_bind_text64(s, index, text.constData(), text.size(), SQLITE_TRANSIENT,
                                         SQLITE_UTF8);
            }
        }
    }
    if (rc != SQLITE_OK) {
        fail(m_db, rc);
    }
}

namespace {

void bindUtf8(sqlite3* db, sqlite3_stmt* statement, int index, QByteArrayView utf8,
              sqlite3_destructor_type copy) {
    // The engine binds Null for a null pointer: empty text stays text.
    const int rc = sqlite3_bind_text64(statement, index, utf8.data() ? utf8.data() : "",
                                       sqlite3_uint64(utf8.size()), copy, SQLITE_UTF8);
    if (rc != SQLITE_OK) {
        fail(db, rc);
    }
}

}  // namespace

void Statement::bindText(int index, QByteArrayView utf8) {
    bindUtf8(m_db, m_stmt.get(), index, utf8, SQLITE_TRANSIENT);
}

void Statement::bindTextUntilStep(int index, QByteArrayView utf8) {
    bindUtf8(m_db, m_stmt.get(), index, utf8, SQLITE_STATIC);
}

void Statement::bindNull(int index) {
    const int rc = sqlite3_bind_null(m_stmt.get(), index);
    if (rc != SQLITE_OK) {
        fail(m_db, rc);
    }
}

void Statement::bindAll(const QVariantList& values) {
    const int expected = sqlite3_bind_parameter_count(m_stmt.get());
    if (values.size() != expected) {
        throw AppError(
            err::ProviderFailure,
            QStringLiteral("Expected %1 parameters, got %2.").arg(expected).arg(values.size()));
    }
    for (int i = 0; i < values.size(); ++i) {
        bind(i + 1, values[i]);
    }
}

bool Statement::step() {
    const int rc = sqlite3_step(m_stmt.get());
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        return false;
    }
    sqlite3_reset(m_stmt.get());
    fail(m_db, rc);
}

void Statement::reset() {
    sqlite3_reset(m_stmt.get());
    sqlite3_clear_bindings(m_stmt.get());
}

void Statement::rewind() {
    sqlite3_reset(m_stmt.get());
}

QVariant columnValue(sqlite3_stmt* s, int column) {
    switch (sqlite3_column_type(s, column)) {
        case SQLITE_INTEGER:
            return QVariant(qlonglong(sqlite3_column_int64(s, column)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(s, column));
        case SQLITE_TEXT:
            return QVariant(
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, column)),
                                  sqlite3_column_bytes(s, column)));
        case SQLITE_BLOB:
            return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(s, column)),
                                       sqlite3_column_bytes(s, column)));
        default:
            return QVariant();
    }
}

QVariant Statement::value(int column) const {
    return columnValue(m_stmt.get(), column);
}

}  // namespace db::sqlite
