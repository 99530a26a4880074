#include "reports/ReportRow.h"

#include "platform/db/Connection.h"
#include "platform/db/FieldType.h"
#include "platform/db/RowWalk.h"

namespace {

// A text field's stored text reads as itself; anything else goes through the field's type.
bool storedAsText(const db::RowWalk& walk, int column) {
    const int type = walk.type(column);
    return (type == db::type::Text || type == db::type::Memo) &&
           walk.stored(column) == db::RowWalk::Stored::Text;
}

}  // namespace

QByteArrayView CellText(const db::RowWalk& walk, int column, QByteArray& buffer) {
    if (walk.isNull(column)) {
        return {};
    }
    if (storedAsText(walk, column)) {
        return walk.utf8(column);
    }
    buffer = walk.value(column).toString().toUtf8();
    return buffer;
}

void ReportRow::text(QByteArrayView utf8) {
    m_insert.bindText(++m_column, utf8);
}

void ReportRow::null() {
    m_insert.bindNull(++m_column);
}

void ReportRow::value(const QVariant& value) {
    m_insert.bind(++m_column, value);
}

void ReportRow::cell(const db::RowWalk& walk, int column) {
    if (walk.isNull(column)) {
        null();
    } else if (storedAsText(walk, column)) {
        text(walk.utf8(column));
    } else {
        value(walk.value(column));
    }
}

void ReportRow::write() {
    m_insert.executeKeepingValues();  // every column is bound again for the next row
    m_column = 0;
}
