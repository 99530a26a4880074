#pragma once

#include <QString>
#include <list>
#include <mutex>
#include <vector>

#include "platform/db/Sqlite.h"

// What a connection shares with the recordsets opened on it: the engine handle, the files
// attached for external references and linked tables, and a cache of prepared statements.
// Recordsets keep the session alive, so their rows stay readable after the connection closes.
namespace db::detail {

struct Attachment {
    QString schema;
    QString hostPath;
};

class Session {
  public:
    // `table`: the table the session is opened for (see sqlite::openFile), or none.
    Session(sqlite::Handle handle, QString dataSource, QString hostPath, bool readOnly,
            QString table = {});

    sqlite3* handle() const { return m_handle.get(); }
    const QString& dataSource() const { return m_dataSource; }
    const QString& hostPath() const { return m_hostPath; }
    bool readOnly() const { return m_readOnly; }

    // The statement in SQLite's dialect, external database references attached.
    QString rewrite(const QString& statement);
    // A prepared statement kept for reuse, reset and cleared before it is handed out.
    sqlite::Statement& cached(const QString& sqliteStatement);
    void clearCache() { m_cache.clear(); }

    // Attaches the tables linked into this database (see linkTable) as temporary views.
    void applyLinks();
    // What a background reader needs to see what this session sees: taken on the owner's
    // thread, used on the reader's.
    struct ReaderSpec {
        QString hostPath;
        QString dataSource;
        std::vector<Attachment> attachments;
        QStringList viewStatements;
        QString table;
    };
    ReaderSpec readerSpec() const;
    // Opens another read-only handle on the same file with the same attachments and links.
    static sqlite::Handle openReader(const ReaderSpec& spec);

    int transactionLevel = 0;

  private:
    QString attachFile(const QString& fileReference);
    static void attachOn(sqlite3* h, const Attachment& a);

    sqlite::Handle m_handle;
    QString m_dataSource;
    QString m_hostPath;
    bool m_readOnly;
    QString m_table;
    std::vector<Attachment> m_attachments;
    QStringList m_viewStatements;
    std::list<std::pair<QString, sqlite::Statement>> m_cache;
};

// Tables linked into a database file, recorded here rather than in the file so that a file on
// read-only media can have them: target file -> (name, source file, source table).
struct Link {
    QString name;
    QString sourceHostPath;
    QString sourceTable;
};
std::vector<Link> linksOf(const QString& targetHostPath);
bool addLink(const QString& targetHostPath, const Link& link);  // false when the name is taken

QString canonicalPath(const QString& hostPath);

}  // namespace db::detail
