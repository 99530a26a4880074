#pragma once

#include <QString>
#include <any>

#include "platform/ui/tree/TreeLoader.h"

// The quick reports' short geography tree: the nation, the states with their counties, places
// and places within a county, and the three statistical-area lists; no island areas, regions
// or summary nodes. rootText is the root's caption. Every node below the root carries a
// GEO_ID-shaped code.
ui::TreeLoader ShortGeoLoader(const QString& rootText);

// Its two steps, as the geography picker's.
bool ShortGeoPrepare(const ui::TreeNode* parent, std::any& state);
void ShortGeoFetch(ui::FetchBuffer& buffer, const QString& rootText);
