#pragma once

#include <QString>
#include <any>

#include "platform/ui/tree/TreeLoader.h"

namespace ui {
class TreeNode;
}

// The industry and product chooser's products-by-sector tree: the root "PRODUCTS", a node per
// sector and one for the island areas, and under each the products flagged for it in
// DD_PRODSERV. Only products carry a code.
ui::TreeLoader ProductLoader();

// Its two steps: prepare answers whether parent (nullptr: the top level) has children and keeps
// a sector's products in state, the node's loader slot; fetch adds the root, the sectors or them.
bool ProductPrepare(const ui::TreeNode* parent, std::any& state);
void ProductFetch(ui::FetchBuffer& buffer);

// The DD_PRODSERV flag column of a sector node: "Sector" and its data key, or "IA" itself.
QString ProductColumn(const ui::TreeNode& sectorNode);
