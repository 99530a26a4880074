#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>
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

struct ReportData {
    FieldIndex fields;
    QString detailTable;
    std::vector<Record> rows;  // selected and sorted detail rows, joins filled in

    // The field of a reference; 3265 with the reference named when there is no such field.
    int field(const QString& reference) const;
    static QString text(const Record& row, int field) { return row[size_t(field)].toString(); }
};

// Reads the design's tables from their files (read-only), joins, selects and sorts the
// detail rows. Throws AppError: the database layer's errors for a missing file or table,
// 3265 for a field the design names that its table lacks, 3075 for a bad selection formula.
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

// `text` with each "{reference}" replaced by the field's value in `row`; 3265 for an unknown
// field.
QString FillReferences(const QString& text, const ReportData& data, const Record& row);

}  // namespace report
