#pragma once

#include <QString>
#include <array>

// Employment-size classes: a flag letter in an employment column names a class whose range
// the quick reports show in place of the value. Row k (1 to 14) holds the letter in column 0
// and its range in column 1; row 0 and column 2 are unused.
using EmpSizeTable = std::array<std::array<QString, 15>, 3>;

extern EmpSizeTable gEmpSize;
extern int gEmpSizeCount;

// Writes the 14 classes "A" to "N" and sets gEmpSizeCount to 14.
void FillEmpSizeTable();

// The range text of the first of rows 1..rowCount whose letter equals letter exactly (case
// counts); one blank when none does.
QString LookupEmpSize(const EmpSizeTable& table, int rowCount, const QString& letter);
