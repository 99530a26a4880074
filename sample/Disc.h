#pragma once

#include <QString>

#include "Dictionary.h"

// Lays out a data root and a program folder.
namespace sample {

// Writes disc `number`: the data root at `root` (marker, Data, Help/Maps, Help/Html,
// Help/Program) and the program folder's parts, `auxil` (dictionary, pictures, page parts)
// and `help` (help topics). The catalogue says what every file holds, whichever disc has it.
void writeDisc(const QString& root, int number, const QString& auxil, const QString& help);

// The data files of disc `number` under `root`; returns what every catalogued file holds.
Contents writeDataFiles(const QString& root, int number);

// Writes a large data file for the benchmarks into `folder`; returns its path.
QString writeLargeFile(const QString& folder, qint64 rows);

// Removes a generated folder before it is written again.
void clearFolder(const QString& folder);

}  // namespace sample
