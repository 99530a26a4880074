#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

#include "reports/ReportLookups.h"

namespace db {
class Recordset;
class RowWalk;
}  // namespace db
class ReportRow;

// The finished text of one report cell: a value with its flag. An empty or one-blank flag
// leaves the number, rounded and grouped by thousands; "p", "q", "r" and "s" follow it; any
// other flag stands in its place, unchanged or, with useClasses, as the label of the
// employment-size class whose letter is the flag in upper case (one blank for none). The flag
// decides first, so a Null value under such a flag is no error; a Null value that is shown
// raises 94, a text that is no number 13.
QString CleanData(const QVariant& value, const QString& flag, bool useClasses);

// The value cells of a report row from a source query that names its value columns
// "fldData1" ... and their flag columns "flgData1" ...: the columns are looked up once (3265
// for a missing one), then each row writes its cell texts as CleanData makes them.
class ValueCells {
  public:
    ValueCells(const db::Recordset& source, int count, bool useClasses);

    // The report columns the cells go to: "fldData1" ... "fldDataN".
    QStringList columns() const;
    // Writes the cells of the walk's current row.
    void append(const db::RowWalk& walk, ReportRow& row);

  private:
    std::vector<std::pair<int, int>> m_fields;  // value and flag column of each cell
    bool m_useClasses;
    CodeMemo<QByteArray> m_labels;  // the text shown for each flag that replaces the value
    QByteArray m_flagBuffer;
};
