#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "platform/db/Database.h"

namespace db {

class Recordset;

// Copies every row of a static recordset, in its current sort and filter, into a new table
// of a database file in one INSERT ... SELECT inside the engine, instead of reading and
// binding each value: for a recordset over plain columns of one table whose stored values a
// row-by-row copy would keep as they are (text, whole and fractional numbers; not dates or
// Yes/No, which the layer reads into another form).
class EngineCopy {
  public:
    // Creates `table` with `fields` (the recordset's columns in order) in the database file at
    // `targetHostPath` (an existing empty file, as a temporary output file is) and copies the rows;
    // the rows copied. None, with the target left for the caller to throw away, when the recordset
    // cannot be copied so or the rows its query gives now differ in number from those it holds.
    // `pump` is called now and then while the engine copies (the window's events). Engine errors
    // throw AppError.
    static std::optional<qint64> run(const Recordset& rs, const QString& targetHostPath,
                                     const QString& table, const QList<FieldDef>& fields,
                                     const std::function<void()>& pump = {});
};

}  // namespace db
