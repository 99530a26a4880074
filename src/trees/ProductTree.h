#pragma once

#include <QString>

#include "platform/ui/tree/TreeLoader.h"

namespace ui {
class TreeNode;
}

// The industry and product chooser's products-by-sector tree: the root "PRODUCTS", a node per
// sector and one for the island areas, and under each the products flagged for it in
// DD_PRODSERV. Only products carry a code.
ui::TreeLoader ProductLoader();

// The DD_PRODSERV flag column of a sector node: "Sector" and its data key, or "IA" itself.
QString ProductColumn(const ui::TreeNode& sectorNode);
