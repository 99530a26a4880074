#include "platform/db/ScratchRows.h"

#include <QFile>
#include <QStringList>
#include <QUuid>

#include "platform/db/FieldType.h"
#include "platform/db/ScratchFolder.h"

namespace db::detail {

ScratchRows::ScratchRows(std::vector<FieldInfo>& fields)
    : m_path(scratchFolder() + QStringLiteral("/rows-") +
             QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".db")),
      m_handle(sqlite::createFile(m_path)) {
    QStringList columns, names;
    for (size_t i = 0; i < fields.size(); ++i) {
        FieldInfo& f = fields[i];
        const QString column = QStringLiteral("c%1").arg(i);
        QString affinity;
        switch (f.type.code) {
            case type::Text:
            case type::Memo:
                affinity = QStringLiteral(" TEXT COLLATE NOCASE");
                break;
            case -1:
                // A computed field: no affinity, but text it holds compares without case.
                affinity = QStringLiteral(" COLLATE NOCASE");
                break;
            case type::Single:
            case type::Double:
            case type::Currency:
                affinity = QStringLiteral(" REAL");
                break;
            case type::Date:
            case type::Decimal:
                affinity = QStringLiteral(" NUMERIC");
                break;
            default:
                affinity = QStringLiteral(" INTEGER");
        }
        columns << column + affinity;
        names << column;
        f.expression = column;
    }
    m_columns = names.join(QStringLiteral(", "));
    // WAL lets a background copy commit while this handle reads. The file is private and goes
    // with the rows, so nothing of it is synced: not even the change to WAL, which comes after.
    sqlite::exec(m_handle.get(), QStringLiteral("PRAGMA synchronous = OFF; PRAGMA journal_mode = "
                                                "WAL; CREATE TABLE data (%1)")
                                     .arg(columns.join(", ")));
}

ScratchRows::~ScratchRows() {
    m_handle.reset();
    QFile::remove(m_path);
    QFile::remove(m_path + QStringLiteral("-wal"));
    QFile::remove(m_path + QStringLiteral("-shm"));
}

}  // namespace db::detail
