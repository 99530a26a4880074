#pragma once

#include <QString>

namespace db {

class Recordset;

// Saves every row (in the current sort and filter) and every field of a static recordset in the
// persisted XML rowset form: a schema of the fields with their types and sizes, then one
// z:row element per row whose attributes hold the non-Null values. The file is written under a
// temporary name and renamed over `path`, so a failure leaves any earlier file as it was. The
// current row does not move.
void saveXml(Recordset& rs, const QString& path);

}  // namespace db
