/*
 * Walks every row of a recordset for bulk output. A forward-only recordset is stepped through its
 * own stream. For a static one, the constructor takes a WalkPlan from the row set, which waits for
 * the fetch to end. It then prepares a stream statement and a by-key lookup on one connection: the
 * session's when it has a transaction open, else a reader of the walk's own. next() follows the
 * key snapshot, points m_current at whichever statement holds the row, and every cell read goes
 * through m_current.
 */
#include "platform/db/RowWalk.h"

#include "platform/base/AppError.h"
#include "platform/db/RowSet.h"
#include "platform/db/Stream.h"

namespace db {

RowWalk::RowWalk(const Recordset& recordset) {
    recordset.requireOpen();
    if (recordset.m_stream) {
        m_forward = recordset.m_stream.get();
        for (const detail::FieldInfo& f : m_forward->fields()) {
            m_types.push_back(f.type.code);
        }
        // Forward rows carry no leading key column, so cell 0 is column 0 of the stream.
        m_firstCell = 0;
        return;
    }
    const auto rows = recordset.m_rows;
    recordset.requireStatic();
    detail::RowSet::WalkPlan plan = rows->walkPlan();
    m_keys = std::move(plan.keys);
    m_keysAscending = m_keys.ascending();
    m_types = std::move(plan.types);
    if (plan.session) {
        m_session = std::move(plan.session);
    } else {
        // A base table's rows are read through a new reader on its data source; copied rows
        // through the scratch file.
        m_reader.open([&plan] {
            return plan.scratchPath.isEmpty()
                       ? detail::Session::openReader(plan.reader)
                       : sqlite::openFile(plan.scratchPath, true, plan.scratchPath);
        });
    }
    // Both statements share this connection, so m_current may switch between them from row to row.
    sqlite3* const h = m_session ? m_session->handle() : m_reader.handle();
    m_stream = sqlite::Statement(h, plan.stream);
    m_lookup = sqlite::Statement(h, plan.lookup);
}

RowWalk::~RowWalk() = default;

void RowWalk::cancel() {
    m_cancelled = true;
    // Only a connection of the walk's own: an interrupt would also stop the statements other
    // code runs on the recordset's connection.
    m_reader.cancel();
}

void RowWalk::stepStream() {
    // Once the stream has ended it is never stepped again.
    m_streamRow = !m_streamEnded && m_stream.step();
    m_streamEnded = !m_streamRow;
}

void RowWalk::lookUp(qint64 key) {
    m_lookup.reset();
    m_lookup.bindInt64(1, key);
    // A key whose row is not found leaves m_current null; the cell reads then give Null, 0 or
    // empty text.
    m_current = m_lookup.step() ? m_lookup.get() : nullptr;
}

void RowWalk::finish() {
    m_stream.reset();
    m_lookup.reset();
    m_current = nullptr;
}

bool RowWalk::nextForward() {
    if (m_cancelled || m_forward->atEnd()) {
        m_current = nullptr;
        return false;
    }
    // Not before the first row: the first call hands out the row the recordset already stands on.
    if (m_row >= 0) {
        m_forward->next();  // the row handed out last is used up
    }
    m_current = m_forward->current();
    if (!m_current) {
        return false;
    }
    ++m_row;
    return true;
}

bool RowWalk::next() {
    if (m_forward) {
        return nextForward();
    }
    if (m_cancelled) {
        finish();
        return false;
    }
    // Past the end m_row stays at rowCount(), so further calls return false without touching the
    // statements.
    if (m_row >= rowCount()) {
        return false;
    }
    ++m_row;
    if (m_row == rowCount()) {
        finish();
        return false;
    }
    const qint64 key = m_keys[m_row];
    try {
        // The stream steps only when the last row came from it. Example: keys 1, 3, 5 and stream
        // rows 1, 5. At key 3 the stream steps to 5, so 3 is looked up. At key 5 the stream is not
        // stepped and its waiting row matches.
        if (m_current == m_stream.get() || m_row == 0) {
            stepStream();  // the row handed out last is used up
        }
        // Rows the keys no longer hold (filtered since) are skipped in a walk in key order.
        while (m_streamRow && m_keysAscending && m_stream.int64(0) < key) {
            stepStream();
        }
        if (m_streamRow && m_stream.int64(0) == key) {
            m_current = m_stream.get();
        } else {
            lookUp(key);
        }
    } catch (const AppError&) {
        // An engine error once cancel() was called ends the walk as a cancel would; any other is
        // rethrown.
        if (m_cancelled) {
            finish();
            return false;
        }
        throw;
    }
    return true;
}

bool RowWalk::isNull(int column) const {
    return !m_current || sqlite3_column_type(m_current, column + m_firstCell) == SQLITE_NULL;
}

RowWalk::Stored RowWalk::stored(int column) const {
    switch (m_current ? sqlite3_column_type(m_current, column + m_firstCell) : SQLITE_NULL) {
        case SQLITE_INTEGER:
            return Stored::Integer;
        case SQLITE_FLOAT:
            return Stored::Real;
        case SQLITE_TEXT:
            return Stored::Text;
        case SQLITE_BLOB:
            return Stored::Blob;
        default:
            return Stored::Null;
    }
}

qint64 RowWalk::int64(int column) const {
    return m_current ? sqlite3_column_int64(m_current, column + m_firstCell) : 0;
}

double RowWalk::real(int column) const {
    return m_current ? sqlite3_column_double(m_current, column + m_firstCell) : 0.0;
}

QByteArrayView RowWalk::utf8(int column) const {
    if (!m_current) {
        return {};
    }
    // The size first: it makes the UTF-8 text as the text call would, and an empty or Null
    // cell, most flag cells, then needs no second call.
    const int size = sqlite3_column_bytes(m_current, column + m_firstCell);
    if (size == 0) {
        // An empty view with a non-null pointer, unlike the null view given when no row is
        // current.
        return QByteArrayView("", 0);
    }
    const auto* text =
        reinterpret_cast<const char*>(sqlite3_column_text(m_current, column + m_firstCell));
    return QByteArrayView(text, size);
}

QString RowWalk::text(int column) const {
    return QString::fromUtf8(utf8(column));
}

QVariant RowWalk::value(int column) const {
    // The raw cell is read as the field's type code turns it; no current row gives an invalid
    // QVariant.
    return m_current
               ? valueOfType(type(column), sqlite::columnValue(m_current, column + m_firstCell))
               : QVariant();
}

}  // namespace db
