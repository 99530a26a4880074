#pragma once

#include <functional>
#include <string>
#include <vector>

// Copies the user tables of a Jet file, read through libmdb, into a new SQLite database with the
// declarations of the program's database layer, so that its queries, type codes and text rules
// apply unchanged.
namespace jetcopy {

// A table that is not in the copy, and why, in the program's words.
struct LeftOut {
    std::string table;
    std::string why;
};

struct Copied {
    std::vector<LeftOut> leftOut;
    // Why the file's list of tables is not whole (cut short or damaged): empty when it is.
    std::string incomplete;
};

class Log;

// What the copy tells as it goes, and the tables it is asked to copy first. Each may be empty.
struct CopyEvents {
    // The list of tables is read and the new file made, holding no table yet: `tables` are the
    // tables to copy, in the file's order; `known` the tables already left out and whether the
    // list is whole. Told once, before any table is copied.
    std::function<void(const std::vector<std::string>& tables, const Copied& known)> listed;
    // A table is in the new file, whole: a reader of the file may read it now.
    std::function<void(const std::string& table)> copied;
    // A table is left out, and why.
    std::function<void(const std::string& table, const std::string& why)> leftOut;
    // The tables asked for since the last call, in the order asked (letter case ignored): the
    // first of them still to copy is copied next, the others in the file's order. `first` when
    // no table has been copied yet: the call may wait a moment for one to be asked.
    std::function<std::vector<std::string>(bool first)> asked;
};

// Writes `targetHostPath` (which must not exist) from the Jet file `jetHostPath`. Each table is
// read in a process of its own, in one transaction under a name of its own, and takes its name
// only once read whole, so that a reader of the file (it is in WAL mode) sees a table whole or
// not at all: a table that the reader cannot read, or that ends or stalls it, is left out and
// the others are copied. Throws AppError err::DatabaseDamaged when the file as a whole cannot be
// read. What the tables' readers write goes to `log`.
Copied copyToSqlite(const std::string& jetHostPath, const std::string& displayPath,
                    const std::string& targetHostPath, Log& log, const CopyEvents& events = {});

}  // namespace jetcopy
