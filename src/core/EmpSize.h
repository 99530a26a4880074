#pragma once

#include <QString>

#include "core/LookupCaches.h"

// Writes the 14 classes "A" to "N" and sets gEmpSizeCount to 14.
void FillEmpSizeTable();

// The range text of the first of rows 1..rowCount whose letter equals letter exactly (case
// counts); one blank when none does.
QString LookupEmpSize(const EmpSizeTable& table, int rowCount, const QString& letter);
