#pragma once

#include <QString>

// Jet files are parsed by a helper program of our own, never inside the program: a hostile
// file can at worst end the helper. It writes a SQLite copy into the run's private temporary
// folder, which the engine then opens read-only; the Jet file itself is never written.
namespace db::jet {

// The SQLite copy of a Jet file, made once per file version and run. Throws AppError
// err::DatabaseDamaged when the helper finds the file damaged or unsupported, or fails.
QString readableCopy(const QString& jetHostPath, const QString& displayPath);

// The helper program's file name, beside the program's executable.
QString helperPath();

}  // namespace db::jet
