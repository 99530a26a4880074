/*
 * Builds the rows of a report as a snapshot. ReadReport opens every table of the design through
 * one read connection per file and registers each table's fields in a shared FieldIndex, so a
 * record is all tables' fields laid end to end in design order. The tables other than the detail
 * table are read whole and indexed by join key. The detail table is then streamed row by row: each
 * row gets its joined rows filled in, is tested against the selection, and has its kept fields
 * packed as UTF-8 into a RowStore, which is sorted last. FillReferences later expands
 * "{reference}" texts against those stored texts.
 */
#include "platform/report/ReportData.h"

#include <QRegularExpression>
#include <algorithm>
#include <cstring>
#include <map>

#include "platform/base/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/report/Selection.h"

namespace report {

namespace {

// The case-folded lookup key makes "Orders.Id" and "ORDERS.ID" the same field.
QString key(const QString& table, const QString& field) {
    return (table + QLatin1Char('.') + field).toUpper();
}

const QRegularExpression& referencePattern() {
    // Matches a brace pair with no brace inside and captures what lies between. For "{a{b}}" only
    // "b" is captured. It is static, so it is compiled once.
    static const QRegularExpression pattern(QStringLiteral("\\{([^{}]*)\\}"));
    return pattern;
}

struct TableRows {
    int offset = 0;  // of its first field in a record
    int width = 0;
    std::vector<Record> rows;
};

// A table's recordset opened: its fields are known, its rows not yet read.
struct OpenTable {
    std::unique_ptr<db::Recordset> rs;
    TableRows rows;
};

// Opens a forward-only "select *" and adds each field to `fields` at once, so the table's offset
// is the field count before it. With tables of 3 and 5 fields, the second starts at offset 3 and
// spans fields 3..7. Its rows are read later by ReadRows or ReadDetailRows.
OpenTable OpenTableRows(const TableRef& ref, db::Connection& cn, FieldIndex& fields) {
    OpenTable table{std::make_unique<db::Recordset>(), {}};
    table.rs->openForwardOnly(QStringLiteral("select * from ") + cn.checkedTable(ref.name), {}, cn);
    table.rows.offset = fields.size();
    table.rows.width = table.rs->fieldCount();
    for (const QString& name : table.rs->fieldNames()) {
        fields.add(ref.name, name);
    }
    return table;
}

// False when stopped.
bool ReadRows(OpenTable& table, const std::function<bool()>& stop) {
    db::Recordset& rs = *table.rs;
    const int width = table.rows.width;
    while (!rs.eof()) {
        // The stop is checked before each row, so stopping keeps the rows read so far.
        if (stop && stop()) {
            return false;
        }
        // A row here holds only this table's fields, indexed from 0. The table's offset applies
        // only when it is copied into a detail record.
        Record row(static_cast<size_t>(width));
        for (int i = 0; i < width; ++i) {
            row[size_t(i)] = rs.field(i).value();
        }
        table.rows.rows.push_back(std::move(row));
        rs.moveNext();
    }
    return true;
}

// The fields `text` names in braces; 3265 for one the report lacks.
std::vector<int> ReferencedFields(const ReportData& data, const QString& text) {
    std::vector<int> fields;
    for (auto it = referencePattern().globalMatch(text); it.hasNext();) {
        // Each reference is trimmed, so "{ Name }" is the same as "{Name}". An unknown one throws
        // through data.field.
        fields.push_back(data.field(it.next().captured(1).trimmed()));
    }
    return fields;
}

}  // namespace

int FieldIndex::add(const QString& table, const QString& field) {
    // Indices follow the order of addition. Adding the same table and field again gives a new
    // index; the hash then points to the newer one while the name list keeps both.
    const int index = int(m_names.size());
    m_names.push_back(table + QLatin1Char('.') + field);
    m_index.insert(key(table, field), index);
    return index;
}

int FieldIndex::find(const QString& reference, const QString& defaultTable) const {
    // A reference with a dot is taken whole as TABLE.FIELD, and one without is qualified with
    // defaultTable. For example, "name" with default "Orders" looks up "ORDERS.NAME".
    const QString ref =
        reference.contains(QLatin1Char('.')) ? reference.toUpper() : key(defaultTable, reference);
    return m_index.value(ref, -1);
}

namespace {

// 4 << 20 bytes, i.e. 4 MiB per block.
constexpr qsizetype kBlockBytes = qsizetype(4) << 20;

// Writes a variable-length prefix of seven bits a byte, low bits first, with the high bit set on
// every byte but the last. For example, 300 is written as 0xAC then 0x02.
void putLength(QByteArray& out, quint32 length) {
    while (length >= 0x80) {
        out += char(0x80 | (length & 0x7f));
        length >>= 7;
    }
    out += char(length);
}

// Decodes a prefix written by putLength and moves `at` past it. `at` must point at such a prefix
// inside a stored row.
quint32 takeLength(const char*& at) {
    quint32 length = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = quint8(*at++);
        length |= quint32(byte & 0x7f) << shift;
        if ((byte & 0x80) == 0) {
            return length;
        }
    }
}

}  // namespace

RowStore::RowStore(const std::vector<int>& kept, int fieldCount)
    : m_slot(size_t(std::max(fieldCount, 0)), -1) {
    for (const int field : kept) {
        if (field >= 0 && field < fieldCount && m_slot[size_t(field)] < 0) {
            m_slot[size_t(field)] = m_width++;
        }
    }
}

void RowStore::append(const Record& record) {
    QByteArray bytes;
    // Texts are gathered by slot first, because m_slot runs in field order while a stored row runs
    // in slot order.
    std::vector<QString> texts(static_cast<size_t>(m_width));
    for (size_t field = 0; field < m_slot.size(); ++field) {
        if (m_slot[field] >= 0) {
            // A null QVariant gives an empty string, so a Null and an empty text are stored alike.
            texts[size_t(m_slot[field])] = record[field].toString();
        }
    }
    for (const QString& text : texts) {
        const QByteArray utf8 = text.toUtf8();
        putLength(bytes, quint32(utf8.size()));
        bytes += utf8;
    }
    // A new block starts when the row does not fit in the rest of the last one, and the unused
    // tail is left behind. A row larger than 4 MiB gets a block of exactly its own size.
    if (m_blocks.empty() || m_used + bytes.size() > m_blockSizes.back()) {
        const qsizetype size = std::max(kBlockBytes, bytes.size());
        m_blocks.push_back(std::make_unique<char[]>(size_t(size)));
        m_blockSizes.push_back(size);
        m_used = 0;
    }
    std::memcpy(m_blocks.back().get() + m_used, bytes.constData(), size_t(bytes.size()));
    // A row is located by 32-bit block number and offset within that block.
    m_rows.push_back({quint32(m_blocks.size() - 1), quint32(m_used)});
    m_used += bytes.size();
}

QByteArrayView RowStore::fieldBytes(const Locator& row, int slot) const {
    // Skips the first `slot` fields by decoding their prefixes, so reading slot k costs k+1 prefix
    // decodes.
    const char* at = m_blocks[row.block].get() + row.offset;
    for (int i = 0; i < slot; ++i) {
        const quint32 length = takeLength(at);
        at += length;
    }
    const quint32 length = takeLength(at);
    return QByteArrayView(at, qsizetype(length));
}

QString RowStore::text(qint64 row, int field) const {
    if (field < 0 || size_t(field) >= m_slot.size() || m_slot[size_t(field)] < 0) {
        return {};
    }
    // `row` is not range-checked here: it must lie in 0..size()-1.
    return QString::fromUtf8(fieldBytes(m_rows[size_t(row)], m_slot[size_t(field)]));
}

void RowStore::sort(const std::vector<int>& fields) {
    std::vector<int> places;
    for (const int field : fields) {
        // Sort fields that are not kept are ignored. If none is kept, the order stays as read.
        if (field >= 0 && size_t(field) < m_slot.size() && m_slot[size_t(field)] >= 0) {
            places.push_back(m_slot[size_t(field)]);
        }
    }
    if (places.empty()) {
        return;
    }
    // The stable sort keeps equal keys in read order. Each comparison decodes both texts again
    // rather than caching them.
    std::stable_sort(m_rows.begin(), m_rows.end(), [&](const Locator& a, const Locator& b) {
        for (const int place : places) {
            const int c =
                QString::fromUtf8(fieldBytes(a, place))
                    .compare(QString::fromUtf8(fieldBytes(b, place)), Qt::CaseInsensitive);
            if (c != 0) {
                return c < 0;
            }
        }
        return false;
    });
}

qint64 RowStore::footprint() const {
    // Counts the locator vector's capacity and every block's full size, unused tails included, not
    // just the bytes written.
    qint64 bytes = qint64(m_rows.capacity() * sizeof(Locator));
    for (const qsizetype size : m_blockSizes) {
        bytes += size;
    }
    return bytes;
}

int ReportData::field(const QString& reference) const {
    // A bare reference is qualified with detailTable.
    const int index = fields.find(reference, detailTable);
    if (index < 0) {
        throw AppError(err::ItemNotFound,
                       QStringLiteral("The report has no field {%1}.").arg(reference));
    }
    return index;
}

namespace {

// The report's tables opened, every table of one file read from one snapshot.
struct OpenedTables {
    std::map<QString, db::Connection> connections;  // one per file
    std::vector<OpenTable> tables;                  // in the design's order
    int detail = -1;
};

// One connection per distinct location, opened read-only and put in a transaction when the
// location first appears, before any of its tables opens. An exception drops `opened` along with
// its connections.
OpenedTables OpenReportTables(const ReportDesign& design, FieldIndex& fields) {
    OpenedTables opened;
    for (const TableRef& ref : design.tables) {
        if (ref.location.isEmpty()) {
            // An empty location throws before connecting for this table or any after it.
            throw AppError(err::DbFileNotFound,
                           QStringLiteral("No database file is set for the report's table '%1'.")
                               .arg(ref.name));
        }
        auto [it, added] = opened.connections.try_emplace(ref.location);
        if (added) {
            it->second.setMode(db::ConnectMode::Read);
            it->second.open(QStringLiteral("Data Source=") +
                            db::quoteConnectionValue(ref.location));
            it->second.beginTrans();
        }
        // The detail table is matched by name ignoring case; if it appears twice, the later one
        // wins.
        if (ref.name.compare(design.detailTable, Qt::CaseInsensitive) == 0) {
            opened.detail = int(opened.tables.size());
        }
        opened.tables.push_back(OpenTableRows(ref, it->second, fields));
    }
    return opened;
}

// A table joined to the detail rows, indexed by its key.
struct Joined {
    // Points into an OpenTable's rows, so the tables vector must stay unchanged while the joins
    // are used.
    const TableRows* table;
    int detailField = -1;  // -1: the table's first row joins every row
    QHash<QString, const Record*> byKey;
};

std::vector<Joined> JoinTables(const ReportDesign& design, const ReportData& data,
                               const std::vector<OpenTable>& tables) {
    std::vector<Joined> joins;
    for (const Join& join : design.joins) {
        const auto pos = std::find_if(design.tables.begin(), design.tables.end(), [&](auto& t) {
            return t.name.compare(join.table, Qt::CaseInsensitive) == 0;
        });
        if (pos == design.tables.end()) {
            throw AppError(err::TableNotFound,
                           QStringLiteral("The report has no table '%1'.").arg(join.table));
        }
        // The position in design.tables equals the position in `tables`, because OpenReportTables
        // pushes one OpenTable per TableRef in order.
        Joined j{&tables[size_t(pos - design.tables.begin())].rows, -1, {}};
        if (!join.detailField.isEmpty()) {
            j.detailField = data.field(join.detailField);
            // The key field is made relative to the joined table, whose rows hold only its own
            // fields.
            const int keyField =
                data.field(join.table + QLatin1Char('.') + join.tableField) - j.table->offset;
            for (const Record& row : j.table->rows) {
                j.byKey.insert(row[size_t(keyField)].toString().toUpper(), &row);  // first wins
            }
        }
        joins.push_back(std::move(j));
    }
    return joins;
}

// The fields whose texts are kept: those shown, grouped and sorted on, and those the texts of
// the pages name.
std::vector<int> KeptFields(const ReportDesign& design, const ReportData& data,
                            const std::vector<int>& sortBy) {
    // Repeated fields do no harm: RowStore gives each only one slot.
    std::vector<int> kept;
    for (const Column& column : design.columns) {
        kept.push_back(data.field(column.field));
    }
    // The title, header and group lines are scanned for references here, so an unknown one throws
    // before any detail row is read.
    QStringList named = design.headerLines;
    named << design.groupLine << design.title;
    for (const QString& text : named) {
        for (const int field : ReferencedFields(data, text)) {
            kept.push_back(field);
        }
    }
    if (!design.groupField.isEmpty()) {
        kept.push_back(data.field(design.groupField));
    }
    kept.insert(kept.end(), sortBy.begin(), sortBy.end());
    return kept;
}

void JoinRow(Record& row, const std::vector<Joined>& joins) {
    for (const Joined& j : joins) {
        const Record* other = nullptr;
        if (j.detailField < 0) {
            other = j.table->rows.empty() ? nullptr : &j.table->rows.front();
        } else {
            other = j.byKey.value(row[size_t(j.detailField)].toString().toUpper(), nullptr);
        }
        if (other) {
            // The joined row is copied into its offset range. With no match, those fields stay
            // null.
            std::copy(other->begin(), other->end(), row.begin() + j.table->offset);
        }
    }
}

// The detail rows go by one at a time, so only the kept texts of the selected rows stay in
// memory.
void ReadDetailRows(OpenTable& source, const std::vector<Joined>& joins, const Selection& selection,
                    const ReadControl& control, ReportData& data) {
    db::Recordset& rs = *source.rs;
    // One record is reused for every row and cleared first, so no value from an earlier row or
    // join survives.
    Record row(size_t(data.fields.size()));
    while (!rs.eof()) {
        if (control.stop && control.stop()) {
            break;
        }
        std::fill(row.begin(), row.end(), QVariant());
        for (int i = 0; i < source.rows.width; ++i) {
            row[size_t(source.rows.offset + i)] = rs.field(i).value();
        }
        JoinRow(row, joins);
        if (selection.matches(row)) {
            data.rows.append(row);
        }
        rs.moveNext();
    }
    // The recordset is closed once the detail rows are read or the reading stopped.
    source.rs.reset();
}

}  // namespace

ReportData ReadReport(const ReportDesign& design, const ReadControl& control) {
    ReportData data;
    data.detailTable = design.detailTable;
    OpenedTables opened = OpenReportTables(design, data.fields);
    if (control.snapshotTaken) {
        // Runs after every table is open inside its file's transaction, before any row is read.
        control.snapshotTaken();
    }
    if (opened.detail < 0) {
        throw AppError(err::TableNotFound,
                       QStringLiteral("The report has no table '%1'.").arg(design.detailTable));
    }
    // The joined tables are read whole (header and code tables).
    bool stopped = false;
    for (size_t i = 0; i < opened.tables.size(); ++i) {
        if (int(i) != opened.detail) {
            // Once one table stops, the short-circuit skips reading the rest; they are only
            // closed.
            stopped = stopped || !ReadRows(opened.tables[i], control.stop);
            opened.tables[i].rs.reset();
        }
    }
    const std::vector<Joined> joins = JoinTables(design, data, opened.tables);
    std::vector<int> sortBy;
    for (const QString& field : design.sortFields) {
        sortBy.push_back(data.field(field));
    }
    const Selection selection = Selection::parse(design.selection, data.fields, design.detailTable);
    // The record width is data.fields.size(), which includes every table's fields.
    data.rows = RowStore(KeptFields(design, data, sortBy), data.fields.size());
    OpenTable& source = opened.tables[size_t(opened.detail)];
    if (stopped) {
        // After a stop, no detail row is read, so the store stays empty and the sort does nothing.
        source.rs.reset();
    } else {
        ReadDetailRows(source, joins, selection, control, data);
    }
    data.rows.sort(sortBy);
    return data;
}

// Text between matches is copied unchanged. Each reference is replaced by the row's text: empty
// for row -1, a throw for an unknown field.
QString FillReferences(const QString& text, const ReportData& data, qint64 row) {
    QString result;
    qsizetype last = 0;
    for (auto it = referencePattern().globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        result += text.mid(last, match.capturedStart() - last);
        result += data.text(row, data.field(match.captured(1).trimmed()));
        last = match.capturedEnd();
    }
    result += text.mid(last);
    return result;
}

}  // namespace report
