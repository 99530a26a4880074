#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "platform/report/ReportDesign.h"

// The rows of a report as read when it is set: a snapshot that later writes to the tables
// do not change.
namespace report {

using Record = std::vector<QVariant>;  // a null QVariant for Null

// The fields of a record, "TABLE.FIELD" without regard to letter case.
class FieldIndex {
  public:
    int add(const QString& table, const QString& field);
    // -1 when absent; a reference without a table names `defaultTable`'s field.
    int find(const QString& reference, const QString& defaultTable) const;
    int size() const { return int(m_names.size()); }
    const QString& name(int index) const { return m_names[size_t(index)]; }

  private:
    QHash<QString, int> m_index;
    std::vector<QString> m_names;
};

// The texts of the fields a report shows or names, row after row, packed in blocks of a few
// megabytes: a report of millions of rows keeps a few dozen bytes a row, with no allocation
// per row or per value.
class RowStore {
  public:
    // `kept`: the fields (by index of the record) whose texts are stored.
    explicit RowStore(const std::vector<int>& kept = {}, int fieldCount = 0);

    void append(const Record& record);
    qint64 size() const { return qint64(m_rows.size()); }
    // Empty for a Null and for a field not kept.
    QString text(qint64 row, int field) const;
    // Stable sort on the texts of `fields`, letter case ignored.
    void sort(const std::vector<int>& fields);
    // Bytes held.
    qint64 footprint() const;

  private:
    struct Locator {
        quint32 block;
        quint32 offset;
    };
    QByteArrayView fieldBytes(const Locator& row, int slot) const;

    std::vector<int> m_slot;  // per field of the record: its place in a stored row, or -1
    int m_width = 0;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    std::vector<qsizetype> m_blockSizes;
    qsizetype m_used = 0;  // of the last block
    std::vector<Locator> m_rows;
};

struct ReportData {
    FieldIndex fields;
    QString detailTable;
    RowStore rows;  // selected and sorted detail rows, joins filled in

    // The field of a reference; 3265 with the reference named when there is no such field.
    int field(const QString& reference) const;
    qint64 rowCount() const { return rows.size(); }
    // The text of a field of row `row` (0-based); empty for a row of -1 (no row).
    QString text(qint64 row, int field) const {
        return row < 0 ? QString() : rows.text(row, field);
    }
};

// Reads the design's tables from their files (read-only), joins, selects and sorts the
// detail rows, keeping the texts of the fields the design shows or names. Throws AppError:
// the database layer's errors for a missing file or table, 3265 for a field the design names
// that its table lacks, 3075 for a bad selection formula.
//
// `control.snapshotTaken` is called once every table is open inside its file's read
// transaction: later writes no longer reach the rows. `control.stop` returning true ends the
// reading early (the rows so far are returned), so a stop that is true at once checks the
// design without reading rows.
struct ReadControl {
    std::function<bool()> stop;
    std::function<void()> snapshotTaken;
};
ReportData ReadReport(const ReportDesign& design, const ReadControl& control = {});

// `text` with each "{reference}" replaced by the field's value in row `row` (-1: none, every
// value empty); 3265 for an unknown field.
QString FillReferences(const QString& text, const ReportData& data, qint64 row);

}  // namespace report
