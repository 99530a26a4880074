#pragma once

#include <any>

#include "platform/ui/tree/TreeLoader.h"

// The geography picker tree: the United States and its island areas, row nodes read from
// DD_GEOREF when a list node opens and fixed nodes (lists and whole-level summaries) made here.
// A node's code is the chosen geography; an empty code cannot be chosen. showAll gives the
// geographic-area dialog's larger lists: the nationwide and "All ..." summary nodes and every
// island area, where the maps and quick-reports windows show the areas alone and Puerto Rico.
ui::TreeLoader GeoPickLoader(bool showAll);

// Its two steps: prepare answers whether parent (nullptr: the top level) has children and keeps
// its rows in state, the node's loader slot; fetch adds them, or the node's fixed list.
bool GeoPickPrepare(const ui::TreeNode* parent, std::any& state);
void GeoPickFetch(ui::FetchBuffer& buffer, bool showAll);
