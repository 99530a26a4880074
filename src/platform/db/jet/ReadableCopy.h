#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "platform/base/AppError.h"

// Jet files are read by a helper program of ours (on libmdb), never inside the program: a
// hostile file can at worst end the helper. It writes a SQLite copy into the run's private
// temporary folder, which the engine then opens read-only; the Jet file itself is never written.
namespace db::jet {

// The SQLite copy of a Jet file, made once per file version and run: a reader asking for a file
// being copied on another thread waits for that copy, readers of other files do not. Throws
// AppError err::DatabaseDamaged when the helper finds the file as a whole damaged or unsupported,
// or fails. A table the helper could not read is left out of the copy (see leftOutTable).
QString readableCopy(const QString& jetHostPath, const QString& displayPath);

// When `copyHostPath` is a copy made by readableCopy that left out `table` (letter case
// ignored), or whose file's list of tables was cut short, the error that opening that table
// gives: err::DatabaseDamaged naming it.
std::optional<AppError> leftOutTable(const QString& copyHostPath, const QString& table);

// err::DatabaseDamaged: "'<file>' is damaged or not a database this program can read: <why>."
AppError damagedFileError(const QString& displayPath, const QString& why);

// What a copy made on the window thread reports: `step` from its start and about every 50 ms,
// with the file's name as shown, the bytes of the copy written so far and the size of the Jet
// file (the copy may end larger); false stops the copy, and readableCopy then raises
// err::DialogCancelled. `done` when it has ended, made or not. Without it the windows keep
// painting during a copy but take no input.
struct CopyProgress {
    std::function<bool(const QString& displayPath, qint64 written, qint64 jetSize)> step;
    std::function<void()> done;
};
void setCopyProgress(CopyProgress progress);

// The helper program's file name, beside the program's executable.
QString helperPath();

}  // namespace db::jet
