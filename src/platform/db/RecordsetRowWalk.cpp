#include "platform/db/RecordsetRowWalk.h"

#include "platform/db/Recordset.h"

namespace db {

output::OutputTable RecordsetRowWalk::table() const {
    output::OutputTable table;
    for (int i = 0; i < m_recordset.fieldCount(); ++i) {
        const Field field = m_recordset.field(i);
        table.columns.push_back({field.name(), field.type(), field.definedSize(), Qt::AlignLeft});
    }
    return table;
}

qint64 RecordsetRowWalk::rowCount() const {
    return m_recordset.recordCount();
}

bool RecordsetRowWalk::walk(const Visitor& visit) {
    const qint64 rows = m_recordset.recordCount();
    const int fields = m_recordset.fieldCount();
    output::OutputRow row(static_cast<size_t>(fields));
    for (qint64 r = 0; r < rows; ++r) {
        for (int c = 0; c < fields; ++c) {
            row[static_cast<size_t>(c)] = m_recordset.valueAt(r, c);
        }
        if (!visit(row)) {
            return false;
        }
    }
    return true;
}

}  // namespace db
