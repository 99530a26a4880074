#pragma once

#include <QString>
#include <QVariant>
#include <optional>

#include "core/LookupCaches.h"

// The loaders of the lookup caches (LookupCaches.h) and what reads them.

// Replaces every cache, gFieldHeadings and gDataFieldNames by a new, empty collection.
void NewLookupCaches();

// Loaders; each expects its cache empty. A database that failed to open (reported then)
// leaves its cache empty; a failing query raises AppError to the caller.
void LoadNaicsTitles();
void LoadGeoRecords();
// Loads the geography records when start-up left them pending; raises as LoadGeoRecords.
void LoadPendingGeoRecords();
// The geography records: those start-up left pending are loaded first (a failure reported).
const GeoRecCols& GeoRecords();
void LoadSectorTitles();  // reports nothing: a failing query leaves the cache empty
void LoadSeriesTitles();
void LoadProgTitles();    // reads the programme-names connection of the start-up
void LoadSymbolTitles();  // a failing query shows the error box; start-up goes on
void LoadUnitTitles();
void LoadRaceGroupTitles();
void LoadGeoTypeTitles();
void LoadProdTitles();

// Rebuilds gFieldValues for one coded field: "NA" under the empty key first, then each value
// of the field (of the sector, unless sector is empty or "00") under its code. A field without
// values leaves it empty. table is the field's stub table (DD_VALIDVAL, or DD_FOOTNOTES for
// the field FOOTID). Raises 3078 for a table, 3265 for a sector column the dictionary lacks.
void LoadFieldValueList(const QString& fieldName, const QString& sector, const QString& table);

// The title of a coded value in gFieldValues; "NA" for the empty value (a Null cell) when the
// list has entries. None when the list has no entry for it. The empty key cannot be stored in a
// collection, so the "NA" entry stands first without a key.
std::optional<QString> FieldValueTitle(const QString& value);

// The condition that keeps the valid values flagged for one sector: "" for "" and "00",
// otherwise " and Sector31 <> 0". A sector that is not letters and digits raises 5.
QString SectorCondition(const QString& sector);

// gSymbolTitles' key of a symbol: its first character's code in the Windows-1252 code page,
// in decimal ("D" -> "68", "(" -> "40"); empty for an empty symbol.
QString SymbolKey(const QString& symbol);

// A population as the geography records show it: digits grouped by commas ("1,000"); zero,
// Null and empty give an empty text.
QString FormatPopulation(const QVariant& value);
