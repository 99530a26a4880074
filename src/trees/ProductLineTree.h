#pragma once

#include <QString>

#include "platform/ui/tree/TreeLoader.h"

// The quick reports' product-line trees: a root and one flat list of product lines of
// DD_PRODSERV (tableName, on the product connection) under it; a line's code is its product
// code. mfgMining chooses the 6-digit product lines over the commodity and merchandise lines.
ui::TreeLoader ProductLineLoader(const QString& tableName, bool mfgMining);
// The revenue lines of the remaining sectors.
ui::TreeLoader RevenueLineLoader(const QString& tableName);
