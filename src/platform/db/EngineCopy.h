#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "platform/db/Database.h"
#include "platform/db/Sqlite.h"

namespace db {

class Recordset;

// Copies every row of a static recordset, in its current sort and filter, into a new table
// of a database file in one INSERT ... SELECT inside the engine, instead of reading and
// binding each value: for a recordset over plain columns of one table whose stored values a
// row-by-row copy would keep as they are (text, whole and fractional numbers; not dates or
// Yes/No, which the layer reads into another form).
//
//   std::optional<db::EngineCopy> copy = db::EngineCopy::of(rs, fields);  // rs's thread
//   if (copy) rows = copy->run(target, table, pump);                       // any one thread
class EngineCopy {
  public:
    // Made on the recordset's thread: what the copy selects, and a connection of its own to
    // the recordset's file (`fields` are the recordset's columns in order). None when the
    // recordset cannot be copied so. Engine errors throw AppError.
    static std::optional<EngineCopy> of(const Recordset& rs, const QList<FieldDef>& fields);

    // Creates `table` in the database file at `targetHostPath` (an existing empty file, as a
    // temporary output file is) and copies the rows; the rows copied. None, with the target
    // left for the caller to throw away, when the rows the query gives now differ in number
    // from those the recordset held. `pump` is called every few rows while the engine copies
    // (cheap work only: a Stop to ask); what it throws interrupts the copy, which then throws
    // AppError. Runs once, on the thread that made the copy or on one other; the recordset is not
    // read.
    std::optional<qint64> run(const QString& targetHostPath, const QString& table,
                              const std::function<void()>& pump = {});

  private:
    EngineCopy() = default;

    QList<FieldDef> m_fields;
    QString m_select;
    qint64 m_rows = 0;
    sqlite::Handle m_source;
};

}  // namespace db
