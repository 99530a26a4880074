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
// being copied waits for that copy, readers of other files do not. The helper copies the file's
// tables one at a time in the background, each whole or not at all. Given a `table`, returns once
// that table is copied (the helper copies it first), or known left out, while the others are
// still being copied; without, once the whole file is copied. Throws AppError
// err::DatabaseDamaged when the helper finds the file as a whole damaged or unsupported, or
// fails. A table the helper could not read is left out of the copy (see awaitTable).
QString readableCopy(const QString& jetHostPath, const QString& displayPath,
                     const QString& table = {});

// For `copyHostPath`, a copy made by readableCopy that does not hold `table` (letter case
// ignored): waits while that table is still to be copied (the helper copies it next), then the
// error that opening it gives when the copy left it out, or when its file's list of tables was
// cut short (err::DatabaseDamaged naming it), or when the copy was stopped
// (err::DialogCancelled). Nothing for a file of ours, or once the table is in the copy.
std::optional<AppError> awaitTable(const QString& copyHostPath, const QString& table);

// Waits until the copy `copyHostPath` made by readableCopy holds every table of its file; false
// at once when it does or the path is no such copy.
bool awaitWholeCopy(const QString& copyHostPath);

// err::DatabaseDamaged: "'<file>' is damaged or not a database this program can read: <why>."
AppError damagedFileError(const QString& displayPath, const QString& why);

// What a copy waited for on the window thread reports: `step` from its start and about every
// 50 ms, with the file's name as shown, the bytes of the copy written so far and the size of the
// Jet file (the copy may end larger); false stops the copy, and readableCopy then raises
// err::DialogCancelled. `done` when the wait has ended. Without it the windows keep painting
// during a wait but take no input.
struct CopyProgress {
    std::function<bool(const QString& displayPath, qint64 written, qint64 jetSize)> step;
    std::function<void()> done;
};
void setCopyProgress(CopyProgress progress);

// The helper program's file name, beside the program's executable.
QString helperPath();

}  // namespace db::jet
