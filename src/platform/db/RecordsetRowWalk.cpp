/*
 * Describes a static recordset's fields as an output table and walks its rows through an
 * engine-side db::RowWalk. The constructor records every field's name, type code, size, declared
 * type, precision, scale and nullability, plus the row count and whether walks may run off thread.
 * Each walk takes the RowWalk the object holds: the first uses the one made in the constructor,
 * and any later walk makes a fresh one on the window thread. walk hands each row's values to the
 * visitor, while walkAsText packs each row into one byte buffer and hands out views into it.
 */
#include "platform/db/RecordsetRowWalk.h"

#include <charconv>

#include "platform/base/AppendBytes.h"
#include "platform/base/OffThread.h"
#include "platform/db/FieldType.h"
#include "platform/db/Recordset.h"
#include "platform/db/RowWalk.h"

namespace db {

// m_rows is built in the initializer, before the body reads the fields, so the row walk exists
// from the start; every column is left-aligned.
RecordsetRowWalk::RecordsetRowWalk(Recordset& recordset)
    : m_recordset(recordset), m_rows(std::make_unique<db::RowWalk>(recordset)) {
    for (int i = 0; i < m_recordset.fieldCount(); ++i) {
        const Field field = m_recordset.field(i);
        const FieldType type = field.fieldType();
        m_table.columns.push_back({field.name(), field.type(), field.definedSize(), Qt::AlignLeft,
                                   type.declared, type.precision, type.scale, field.nullable()});
    }
    // recordCount() waits for the whole fetch, so the count and the fields are those of the
    // complete rows.
    m_rowCount = m_recordset.recordCount();
    m_offThread = m_rows->runsOffThread();
}

RecordsetRowWalk::~RecordsetRowWalk() = default;

// A RowWalk is used up by one walk, so a second walk needs a new one, and that one must be built
// on the window thread.
std::unique_ptr<db::RowWalk> RecordsetRowWalk::takeRows() {
    if (!m_rows) {
        onWindowThread([this] { m_rows = std::make_unique<db::RowWalk>(m_recordset); });
    }
    // After the move m_rows is null, which is what makes the next call build a new walk.
    return std::move(m_rows);
}

bool RecordsetRowWalk::walk(const Visitor& visit) {
    // The taken walk lives only for this call and is destroyed on return, including when the
    // visitor stops early.
    const std::unique_ptr<db::RowWalk> taken = takeRows();
    db::RowWalk& rows = *taken;  // the engine-side walk, not the base class
    // One row buffer is reused for every row, so a visitor that keeps values must copy them.
    output::OutputRow row(static_cast<size_t>(rows.columnCount()));
    while (rows.next()) {
        for (int c = 0; c < rows.columnCount(); ++c) {
            row[static_cast<size_t>(c)] = rows.value(c);
        }
        // A visitor returning false ends the walk at once, and false is passed back to the caller.
        if (!visit(row)) {
            return false;
        }
    }
    return true;
}

bool RecordsetRowWalk::walkAsText(const TextOf& textOf, const TextVisitor& visit) {
    const std::unique_ptr<db::RowWalk> taken = takeRows();
    db::RowWalk& rows = *taken;
    const auto columns = static_cast<size_t>(rows.columnCount());
    // What a cell reads as directly: the stored text of a text field, the digits of a whole
    // number of a whole-number field; anything else goes through textOf.
    std::vector<bool> text(columns), whole(columns);
    for (size_t c = 0; c < columns; ++c) {
        const int type = rows.type(int(c));
        text[c] = type == type::Text || type == type::Memo;
        whole[c] = type == type::Integer || type == type::SmallInt || type == type::TinyInt ||
                   type == type::BigInt;
    }
    // All cells of a row are appended to one buffer, and ends[c] holds where cell c stops; for
    // cells "AL" and "01", line is "AL01" with ends {2, 4}.
    QByteArray line;
    std::vector<qsizetype> ends(columns);
    std::vector<bool> null(columns);
    std::vector<QByteArrayView> cells(columns);
    while (rows.next()) {
        line.resize(0);
        for (size_t c = 0; c < columns; ++c) {
            const int column = int(c);
            const db::RowWalk::Stored storage = rows.stored(column);
            null[c] = storage == db::RowWalk::Stored::Null;
            // A null cell adds no bytes, so its end equals the previous one; it later gets a
            // default (null) view, which tells it apart from empty text.
            if (null[c]) {
            } else if (storage == db::RowWalk::Stored::Text && text[c]) {
                appendBytes(line, rows.utf8(column));
            } else if (storage == db::RowWalk::Stored::Integer && whole[c]) {
                // 24 bytes hold any 64-bit integer in decimal, including the sign (at most 20
                // characters).
                char digits[24];
                const auto end = std::to_chars(digits, digits + sizeof digits, rows.int64(column));
                appendBytes(line, QByteArrayView(digits, end.ptr - digits));
            } else {
                const QString value = textOf(column, rows.value(column));
                // A null QString from textOf marks the cell as null, just as a stored Null does.
                null[c] = value.isNull();
                line += value.toUtf8();
            }
            ends[c] = line.size();
        }
        // The views are made only after the whole row is appended, because growing line may move
        // its data and leave earlier pointers dangling.
        qsizetype start = 0;
        for (size_t c = 0; c < columns; ++c) {
            cells[c] = null[c] ? QByteArrayView()
                               : QByteArrayView(line.constData() + start, ends[c] - start);
            start = ends[c];
        }
        // The views point into line, which is rewritten for the next row, so they hold only during
        // this call.
        if (!visit(cells)) {
            return false;
        }
    }
    return true;
}

}  // namespace db
