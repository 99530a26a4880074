#pragma once

#include <QString>
#include <vector>

// Copies the user tables of a Jet file, read through libmdb, into a new SQLite database with the
// declarations of the program's database layer, so that its queries, type codes and text rules
// apply unchanged.
namespace jetcopy {

// A table that is not in the copy, and why, in the program's words.
struct LeftOut {
    QString table;
    QString why;
};

struct Copied {
    std::vector<LeftOut> leftOut;
    // Why the file's list of tables is not whole (cut short or damaged): empty when it is.
    QString incomplete;
};

class Log;

// Writes `targetHostPath` (which must not exist) from the Jet file `jetHostPath`. Each table is
// read in a process of its own, in one transaction: a table that the reader cannot read, or
// that ends or stalls it, is left out and the others are copied. Throws AppError
// err::DatabaseDamaged when the file as a whole cannot be read. What the tables' readers write
// goes to `log`.
Copied copyToSqlite(const QString& jetHostPath, const QString& displayPath,
                    const QString& targetHostPath, Log& log);

}  // namespace jetcopy
