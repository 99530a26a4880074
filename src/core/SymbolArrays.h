#pragma once

#include <QString>
#include <array>

#include "core/LookupCaches.h"

// Loaders of gSymbols, gSymbolTexts, gFieldHeadings and gDataFieldNames (LookupCaches.h).

// Clears all 53 entries, then fills them from the symbol table. Rows past the 53rd are left
// out and reported once in the error box; loading goes on. A failing query raises AppError.
void LoadSymbolArrays();

// Fills gFieldHeadings and gDataFieldNames from the field table. A failing query shows the
// error box and keeps what was loaded.
void LoadFieldHeadings();
