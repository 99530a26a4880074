#pragma once

#include "trees/GridTreeRows.h"

// The grid window's coded-value filter tree (stub tables DD_VALIDVAL, DD_FOOTNOTES): the
// category's root and under it the field's distinct values in the table, each titled from the
// field's value list.
ui::TreeLoader GridValueLoader(const GridTreeSource& source);
