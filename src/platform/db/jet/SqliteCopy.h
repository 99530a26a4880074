#pragma once

#include <QString>
#include <functional>

// Copies the user tables of a Jet file into a new SQLite database with this layer's
// declarations, so that the program's queries, type codes and text rules apply unchanged.
namespace db::jet {

// Writes `targetHostPath` (which must not exist) from the Jet file `jetHostPath`, one row held
// at a time; `tableDone` is called after each table. Throws AppError (err::DatabaseDamaged for a
// damaged Jet file).
void copyToSqlite(const QString& jetHostPath, const QString& displayPath,
                  const QString& targetHostPath,
                  const std::function<void(const QString&)>& tableDone = {});

}  // namespace db::jet
