// What a walk or an engine copy over every row of a row set needs.
#include "platform/db/RowSet.h"

namespace db::detail {

RowSet::WalkPlan RowSet::walkPlan() {
    waitComplete();
    WalkPlan plan;
    QString columns;
    if (m_base) {
        columns = m_selectList;
        plan.lookup = QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 = ?1")
                          .arg(m_keyExpr, m_selectList, m_from);
    } else {
        columns = m_scratch->columns();
        plan.lookup = QStringLiteral("SELECT rowid, %1 FROM data WHERE rowid = ?1").arg(columns);
        plan.scratchPath = m_scratch->path();
    }
    plan.stream = keyQuery(QString(), true, columns);
    plan.keys = m_keys;
    for (const FieldInfo& f : m_fields) {
        plan.types.push_back(f.type.code);
    }
    if (m_base && !sqlite3_get_autocommit(m_session->handle())) {
        plan.session = m_session;
    } else if (m_base) {
        plan.reader = m_session->readerSpec();
    }
    return plan;
}

std::optional<RowSet::CopyPlan> RowSet::copyPlan() {
    waitComplete();
    // A pending transaction is seen by this session only; attachments and links would have
    // to be set up again on the copy's connection.
    if (!m_base || !sqlite3_get_autocommit(m_session->handle())) {
        return std::nullopt;
    }
    const Session::ReaderSpec reader = m_session->readerSpec();
    if (!reader.attachments.empty() || !reader.viewStatements.empty()) {
        return std::nullopt;
    }
    CopyPlan plan;
    plan.select = baseQuery(m_selectList, QString(), true);
    plan.rows = qint64(m_keys.size());
    plan.hostPath = reader.hostPath;
    plan.dataSource = reader.dataSource;
    for (const FieldInfo& f : m_fields) {
        plan.types.push_back(f.type.code);
    }
    return plan;
}

}  // namespace db::detail
