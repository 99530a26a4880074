#pragma once

#include <QString>

#include "Dictionary.h"

// Lays out a data root and a program folder.
namespace sample {

// Writes the data root of disc `number` (marker, Data, Help\Maps, Help\Html, Help\Program)
// and returns what every catalogued file holds, whichever disc it is on.
Contents writeDataRoot(const QString& root, int number);

// Writes the program folder's parts: Auxil (dictionary, pictures, page parts) and Help.
void writeProgramFolder(const QString& auxil, const QString& help, const Contents& contents);

// Writes a large data file for the benchmarks into `folder`; returns its path.
QString writeLargeFile(const QString& folder, qint64 rows);

// Removes a generated folder before it is written again.
void clearFolder(const QString& folder);

}  // namespace sample
