#include "platform/db/RecordsetRowWalk.h"

#include "platform/db/Recordset.h"
#include "platform/db/RowWalk.h"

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
    db::RowWalk rows(m_recordset);  // the engine-side walk, not the base class
    output::OutputRow row(static_cast<size_t>(rows.columnCount()));
    while (rows.next()) {
        for (int c = 0; c < rows.columnCount(); ++c) {
            row[static_cast<size_t>(c)] = rows.value(c);
        }
        if (!visit(row)) {
            return false;
        }
    }
    return true;
}

}  // namespace db
