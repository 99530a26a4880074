#pragma once

#include <QString>

#include "BenchProgram.h"

// The generated table "T" the database figures read: rowCount() rows of 8 text codes, 6
// numbers and 6 one-letter flags, kept in the temporary folder and reused by later runs.
// The file, made first when it is not there yet.
QString dataFile();
