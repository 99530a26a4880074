/*
 * Steps one prepared statement forward and holds only the current row, turning a cell into a
 * QVariant of its field's type only when value() asks and caching it until the next row. The
 * constructor prepares the statement, reads the field list and sizes both caches, then calls
 * restart, which binds the stored parameters again and reads the first row. Whether that first
 * read reached the end decides isEmpty. A computed column (type code -1) takes the type of the
 * first row's value, or Text 255 when there is no row.
 */
#include "platform/db/Stream.h"

namespace db::detail {

Stream::Stream(std::shared_ptr<Session> session, const QString& sqliteStatement,
               const QVariantList& parameters)
    : m_session(std::move(session)),
      m_query(preparedInStoredOrder(m_session->handle(), sqliteStatement)) {
    m_parameters = parameters;
    m_fields = fieldsOf(m_query, sqliteStatement);
    m_row.resize(m_fields.size());
    m_read.resize(m_fields.size());
    restart();
    m_empty = m_atEnd;
}

void Stream::readRow() {
    std::fill(m_read.begin(), m_read.end(), false);
    if (!m_query.step()) {
        m_atEnd = true;
        m_query.reset();
        std::fill(m_row.begin(), m_row.end(), QVariant());
        // Marking every cell as read makes value() return a null QVariant at the end without
        // touching the reset statement.
        std::fill(m_read.begin(), m_read.end(), true);
        return;
    }
    if (!m_typesKnown) {
        // A computed column takes the type of its first value.
        for (size_t c = 0; c < m_fields.size(); ++c) {
            if (m_fields[c].type.code == -1) {
                m_fields[c].type = fieldTypeOfValue(m_query.value(int(c)));
            }
        }
        m_typesKnown = true;
    }
}

const QVariant& Stream::value(int column) const {
    const size_t c = size_t(column);
    if (!m_read[c]) {
        m_row[c] = valueOfType(m_fields[c].type.code, m_query.value(column));
        m_read[c] = true;
    }
    return m_row[c];
}

void Stream::next() {
    if (m_atEnd) {
        return;
    }
    ++m_position;
    readRow();
}

void Stream::restart() {
    m_query.reset();  // clears the bindings too
    m_query.bindAll(m_parameters);
    m_atEnd = false;
    m_position = 0;
    readRow();
    for (FieldInfo& f : m_fields) {
        if (f.type.code == -1) {
            f.type = {type::Text, 255};  // no row to tell
        }
    }
}

}  // namespace db::detail
