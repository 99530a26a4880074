/*
 * Holds what a connection's recordsets share: the engine handle, attached files, temporary views
 * for linked tables and a prepared-statement cache. rewrite sends each file reference in a
 * statement to attachFile, which attaches each distinct file once under a numbered schema.
 * applyLinks turns the process-wide link table into views. readerSpec records the attachments and
 * view statements so that openReader can replay them on another handle.
 */
#include "platform/db/Session.h"

#include <QFileInfo>
#include <QUrl>
#include <map>

#include "platform/base/AppError.h"
#include "platform/base/PlatformState.h"
#include "platform/db/JetSql.h"
#include "platform/db/SqlText.h"
#include "platform/fs/Paths.h"

namespace db::detail {

namespace {

// The most prepared statements kept; adding a seventeenth drops the least recently used one.
constexpr size_t CacheSize = 16;

struct LinkTable {
    std::mutex mutex;
    std::map<QString, std::vector<Link>> byTarget;  // by the target's canonical path
};

LinkTable& linkTable() {
    return platformState().of<LinkTable>();
}

}  // namespace

// canonicalFilePath is empty for a file that does not exist, so such a path falls back to its
// absolute form and still works as a map key.
QString canonicalPath(const QString& hostPath) {
    const QString canonical = QFileInfo(hostPath).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(hostPath).absoluteFilePath() : canonical;
}

std::vector<Link> linksOf(const QString& targetHostPath) {
    LinkTable& table = linkTable();
    std::lock_guard lock(table.mutex);
    const auto it = table.byTarget.find(canonicalPath(targetHostPath));
    return it == table.byTarget.end() ? std::vector<Link>() : it->second;
}

// Names are compared without case, so "Orders" and "ORDERS" cannot both be linked into one target;
// the first one added stays.
bool addLink(const QString& targetHostPath, const Link& link) {
    LinkTable& table = linkTable();
    std::lock_guard lock(table.mutex);
    auto& links = table.byTarget[canonicalPath(targetHostPath)];
    for (const Link& l : links) {
        if (l.name.compare(link.name, Qt::CaseInsensitive) == 0) {
            return false;
        }
    }
    links.push_back(link);
    return true;
}

Session::Session(sqlite::Handle handle, QString dataSource, QString hostPath, bool readOnly,
                 QString table)
    : m_handle(std::move(handle)),
      m_dataSource(std::move(dataSource)),
      m_hostPath(std::move(hostPath)),
      m_readOnly(readOnly),
      m_table(std::move(table)) {}

QString Session::rewrite(const QString& statement) {
    return sql::rewriteDialect(statement, [this](const QString& ref) { return attachFile(ref); });
}

// Kept in most-recently-used order. A hit is moved to the front and reset. A miss is prepared and
// put at the front, and past CacheSize the back entry is dropped.
sqlite::Statement& Session::cached(const QString& sqliteStatement) {
    for (auto it = m_cache.begin(); it != m_cache.end(); ++it) {
        if (it->first == sqliteStatement) {
            m_cache.splice(m_cache.begin(), m_cache, it);
            m_cache.front().second.reset();
            return m_cache.front().second;
        }
    }
    sqlite::Statement statement(handle(), sqliteStatement);
    m_cache.emplace_front(sqliteStatement, std::move(statement));
    if (m_cache.size() > CacheSize) {
        m_cache.pop_back();
    }
    return m_cache.front().second;
}

// The path is bound as a parameter inside a file URI asking for mode=ro, so only the schema name
// is quoted into the statement text.
void Session::attachOn(sqlite3* h, const Attachment& a) {
    QUrl url = QUrl::fromLocalFile(sqlite::engineFile(a.hostPath, a.hostPath));
    url.setQuery(QStringLiteral("mode=ro"));
    sqlite::Statement attach(h,
                             QStringLiteral("ATTACH DATABASE ?1 AS ") + quoteIdentifier(a.schema));
    attach.bind(1, url.toString(QUrl::FullyEncoded));
    attach.step();
}

// Tries the ".mdb" extension when the bare reference is no file. The session's own file maps to
// "main", and a file already attached maps to its schema. A new file gets "ext" plus the new
// count, e.g. ext1 then ext2.
QString Session::attachFile(const QString& fileReference) {
    QString host = fs::hostPath(fileReference);
    if (!QFileInfo(host).isFile()) {
        // The engine supplies the extension of a file named without one.
        const QString withExtension = fs::hostPath(fileReference + QStringLiteral(".mdb"));
        if (QFileInfo(withExtension).isFile()) {
            host = withExtension;
        }
    }
    QString display = fileReference;
    if (!QFileInfo(host).isFile() &&
        !fileReference.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive)) {
        display += QStringLiteral(".mdb");
    }
    sqlite::checkDatabaseFile(host, display);
    const QString canonical = canonicalPath(host);
    if (canonical == canonicalPath(m_hostPath)) {
        return QStringLiteral("main");
    }
    for (const Attachment& a : m_attachments) {
        if (a.hostPath == canonical) {
            return a.schema;
        }
    }
    Attachment a{QStringLiteral("ext%1").arg(m_attachments.size() + 1), canonical};
    attachOn(handle(), a);
    m_attachments.push_back(a);
    clearCache();
    return a.schema;
}

// Each view statement is kept so openReader can run it again on a reader handle.
void Session::applyLinks() {
    for (const Link& link : linksOf(m_hostPath)) {
        try {
            const QString schema = attachFile(link.sourceHostPath);
            const QString view = QStringLiteral("CREATE TEMP VIEW %1 AS SELECT * FROM %2.%3")
                                     .arg(quoteIdentifier(link.name), quoteIdentifier(schema),
                                          quoteIdentifier(link.sourceTable));
            sqlite::exec(handle(), view);
            m_viewStatements << view;
        } catch (const AppError&) {
            // A link whose source is gone shows as a missing table to the queries that use it.
        }
    }
}

Session::ReaderSpec Session::readerSpec() const {
    return {m_hostPath, m_dataSource, m_attachments, m_viewStatements, m_table};
}

// Attachments are replayed in their stored order before the views, so the ext schema names, and
// the views that refer to them, match the owner's.
sqlite::Handle Session::openReader(const ReaderSpec& spec) {
    sqlite::Handle reader = sqlite::openFile(spec.hostPath, true, spec.dataSource, spec.table);
    for (const Attachment& a : spec.attachments) {
        attachOn(reader.get(), a);
    }
    for (const QString& view : spec.viewStatements) {
        sqlite::exec(reader.get(), view);
    }
    return reader;
}

}  // namespace db::detail
