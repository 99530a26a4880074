#pragma once

#include <QString>
#include <array>

#include "platform/base/Collection.h"

// The data symbols (letters in a value's flag field) and their meanings, in symbol order.
constexpr int kSymbolCount = 53;
extern std::array<QString, kSymbolCount> gSymbols;
extern std::array<QString, kSymbolCount> gSymbolTexts;

// Field name -> short heading and heading -> field name, in one case-blind collection (the
// first entry under a key wins); and the names of all fields that are not flag fields.
extern Collection<QString> gFieldHeadings;
extern Collection<QString> gDataFieldNames;

// Clears all 53 entries, then fills them from the symbol table. Rows past the 53rd are left
// out and reported once in the error box; loading goes on. A failing query raises AppError.
void LoadSymbolArrays();

// Fills gFieldHeadings and gDataFieldNames from the field table. A failing query shows the
// error box and keeps what was loaded.
void LoadFieldHeadings();
