#pragma once

#include "trees/GridTreeRows.h"

// The grid window's industry filter tree (stub tables DD_NAICS2002, DD_NAICS1997): the
// dictionary's codes that occur in the table, from the first level the table carries down,
// headed by a whole-level node for each code length the table's flags name.
ui::TreeLoader GridIndustryLoader(const GridTreeSource& source);

// The whole-level nodes of the industry tree: caption per code length.
struct WholeLevel {
    int digits;
    const char* text;
};
inline constexpr WholeLevel kWholeLevels[] = {
    {2, "All Sectors (2-digit)"},         {3, "All Subsectors (3-digit)"},
    {4, "All Industry Groups (4-digit)"}, {5, "All Industries (5-digit)"},
    {6, "All US Industries (6-digit)"},
};
// A whole-level node's data key: one "_" per digit; the filter takes the codes of that many
// digits (FilterCondition).
QString WholeLevelPattern(int digits);
// Whether a data key of the industry tree is a whole-level node's.
bool IsWholeLevelPattern(const QString& key);
