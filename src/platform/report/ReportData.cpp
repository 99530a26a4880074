#include "platform/report/ReportData.h"

#include <QRegularExpression>
#include <algorithm>
#include <map>

#include "platform/base/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/report/Selection.h"

namespace report {

namespace {

QString key(const QString& table, const QString& field) {
    return (table + QLatin1Char('.') + field).toUpper();
}

const QRegularExpression& referencePattern() {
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
        if (stop && stop()) {
            return false;
        }
        Record row(static_cast<size_t>(width));
        for (int i = 0; i < width; ++i) {
            row[size_t(i)] = rs.field(i).value();
        }
        table.rows.rows.push_back(std::move(row));
        rs.moveNext();
    }
    return true;
}

void CheckReferences(const ReportData& data, const QString& text) {
    for (auto it = referencePattern().globalMatch(text); it.hasNext();) {
        data.field(it.next().captured(1).trimmed());
    }
}

}  // namespace

int FieldIndex::add(const QString& table, const QString& field) {
    const int index = int(m_names.size());
    m_names.push_back(table + QLatin1Char('.') + field);
    m_index.insert(key(table, field), index);
    return index;
}

int FieldIndex::find(const QString& reference, const QString& defaultTable) const {
    const QString ref =
        reference.contains(QLatin1Char('.')) ? reference.toUpper() : key(defaultTable, reference);
    return m_index.value(ref, -1);
}

int ReportData::field(const QString& reference) const {
    const int index = fields.find(reference, detailTable);
    if (index < 0) {
        throw AppError(err::ItemNotFound,
                       QStringLiteral("The report has no field {%1}.").arg(reference));
    }
    return index;
}

ReportData ReadReport(const ReportDesign& design, const ReadControl& control) {
    ReportData data;
    data.detailTable = design.detailTable;
    std::map<QString, db::Connection> connections;  // one per file
    std::vector<OpenTable> open;
    int detail = -1;
    for (const TableRef& ref : design.tables) {
        if (ref.location.isEmpty()) {
            throw AppError(err::DbFileNotFound,
                           QStringLiteral("No database file is set for the report's table '%1'.")
                               .arg(ref.name));
        }
        auto [it, added] = connections.try_emplace(ref.location);
        if (added) {
            it->second.setMode(db::ConnectMode::Read);
            it->second.open(QStringLiteral("Data Source=") +
                            db::quoteConnectionValue(ref.location));
            it->second.beginTrans();  // every table of the file from one snapshot
        }
        if (ref.name.compare(design.detailTable, Qt::CaseInsensitive) == 0) {
            detail = int(open.size());
        }
        open.push_back(OpenTableRows(ref, it->second, data.fields));
    }
    if (control.snapshotTaken) {
        control.snapshotTaken();
    }
    std::vector<TableRows> tables;
    bool stopped = false;
    for (OpenTable& table : open) {
        stopped = stopped || !ReadRows(table, control.stop);
        table.rs.reset();
        tables.push_back(std::move(table.rows));
    }
    if (detail < 0) {
        throw AppError(err::TableNotFound,
                       QStringLiteral("The report has no table '%1'.").arg(design.detailTable));
    }

    struct Joined {
        const TableRows* table;
        int detailField = -1;  // -1: the table's first row joins every row
        QHash<QString, const Record*> byKey;
    };
    std::vector<Joined> joins;
    for (const Join& join : design.joins) {
        const auto pos = std::find_if(design.tables.begin(), design.tables.end(), [&](auto& t) {
            return t.name.compare(join.table, Qt::CaseInsensitive) == 0;
        });
        if (pos == design.tables.end()) {
            throw AppError(err::TableNotFound,
                           QStringLiteral("The report has no table '%1'.").arg(join.table));
        }
        Joined j{&tables[size_t(pos - design.tables.begin())], -1, {}};
        if (!join.detailField.isEmpty()) {
            j.detailField = data.field(join.detailField);
            const int keyField =
                data.field(join.table + QLatin1Char('.') + join.tableField) - j.table->offset;
            for (const Record& row : j.table->rows) {
                j.byKey.insert(row[size_t(keyField)].toString().toUpper(), &row);  // first wins
            }
        }
        joins.push_back(std::move(j));
    }

    for (const Column& column : design.columns) {
        data.field(column.field);
    }
    for (const QString& text : design.headerLines) {
        CheckReferences(data, text);
    }
    CheckReferences(data, design.groupLine);
    CheckReferences(data, design.title);
    const Selection selection = Selection::parse(design.selection, data.fields, design.detailTable);

    const TableRows& rows = tables[size_t(detail)];
    for (const Record& source : rows.rows) {
        if (stopped || (control.stop && control.stop())) {
            break;
        }
        Record row(size_t(data.fields.size()));
        std::copy(source.begin(), source.end(), row.begin() + rows.offset);
        for (const Joined& j : joins) {
            const Record* other = nullptr;
            if (j.detailField < 0) {
                other = j.table->rows.empty() ? nullptr : &j.table->rows.front();
            } else {
                other = j.byKey.value(row[size_t(j.detailField)].toString().toUpper(), nullptr);
            }
            if (other) {
                std::copy(other->begin(), other->end(), row.begin() + j.table->offset);
            }
        }
        if (selection.matches(row)) {
            data.rows.push_back(std::move(row));
        }
    }

    std::vector<int> sortBy;
    for (const QString& field : design.sortFields) {
        sortBy.push_back(data.field(field));
    }
    if (!sortBy.empty()) {
        std::stable_sort(data.rows.begin(), data.rows.end(), [&](const Record& a, const Record& b) {
            for (const int f : sortBy) {
                const int c =
                    ReportData::text(a, f).compare(ReportData::text(b, f), Qt::CaseInsensitive);
                if (c != 0) {
                    return c < 0;
                }
            }
            return false;
        });
    }
    return data;
}

QString FillReferences(const QString& text, const ReportData& data, const Record& row) {
    QString result;
    qsizetype last = 0;
    for (auto it = referencePattern().globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        result += text.mid(last, match.capturedStart() - last);
        result += ReportData::text(row, data.field(match.captured(1).trimmed()));
        last = match.capturedEnd();
    }
    result += text.mid(last);
    return result;
}

}  // namespace report
