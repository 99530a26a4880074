#pragma once

#include <QString>
#include <array>
#include <memory>

#include "core/GeoRecCols.h"
#include "platform/base/Collection.h"

struct HeadCols;

// The data symbols (letters in a value's flag field) and their meanings, in symbol order.
constexpr int kSymbolCount = 53;

// Employment-size classes: a flag letter in an employment column names a class whose range
// the quick reports show in place of the value. Row k (1 to 14) holds the letter in column 0
// and its range in column 1; row 0 and column 2 are unused.
using EmpSizeTable = std::array<std::array<QString, 15>, 3>;

// The lookup caches and symbols: one of the context objects (core/AppContext.h).
//
// Code tables of the data dictionary read once into memory, so that a cell or tree node turns
// a code into its title without a query. Start-up makes each one empty and runs its loader
// (HashMod.h); they are read-only until the next start-up run. A loader keeps the first entry
// under a key and skips a row whose key is Null.
struct LookupCaches {
    Collection<QString> gNaicsTitles;      // NAICS 2002 code -> long title
    GeoRecCols gGeoRecs;                   // GEO_ID -> record (none in the TARVOTRQ mode)
    bool gGeoRecsPending = false;          // start-up left them to load after the first paint
    Collection<QString> gSectorTitles;     // sector code -> sector name
    Collection<QString> gSeriesTitles;     // series code -> series title
    Collection<QString> gProgTitles;       // programme code -> survey name
    Collection<QString> gSymbolTitles;     // SymbolKey(symbol) -> the symbol's meaning
    Collection<QString> gUnitTitles;       // unit-of-measure code -> text
    Collection<QString> gRaceGroupTitles;  // owner-group value -> text
    Collection<QString> gGeoTypeTitles;    // geography type "01".."14" -> text
    Collection<QString> gProdTitles;       // product code -> code, blank and title
    Collection<QString> gFieldValues;      // the coded-value tree prepared last

    // The symbols and their meanings (SymbolArrays.h).
    std::array<QString, kSymbolCount> gSymbols;
    std::array<QString, kSymbolCount> gSymbolTexts;
    // Field name -> short heading and heading -> field name, in one case-blind collection (the
    // first entry under a key wins); and the names of all fields that are not flag fields.
    Collection<QString> gFieldHeadings;
    Collection<QString> gDataFieldNames;

    // Every grid and browse window's column records, each under its short heading and under
    // its field name (the same record twice). Created by the main window's start-up; only
    // grows (HeadCols.h).
    Collection<std::shared_ptr<HeadCols>> gHeadCols;

    // The employment-size classes (EmpSize.h).
    EmpSizeTable gEmpSize;
    int gEmpSizeCount = 0;
};

// The current context's caches.
LookupCaches& lookups();
