#pragma once

#include <QString>
#include <any>

#include "platform/ui/tree/TreeLoader.h"

// The quick reports' product-line trees: a root and one flat list of product lines of
// DD_PRODSERV (tableName, on the product connection) under it; a line's code is its product
// code. mfgMining chooses the 6-digit product lines over the commodity and merchandise lines.
ui::TreeLoader ProductLineLoader(const QString& tableName, bool mfgMining);
// The revenue lines of the remaining sectors.
ui::TreeLoader RevenueLineLoader(const QString& tableName);

// Their steps: prepare answers whether parent (nullptr: the top level, which gets the root) has
// children and keeps the root's lines in state, the node's loader slot.
bool ProductLinePrepare(const ui::TreeNode* parent, std::any& state, const QString& tableName,
                        bool mfgMining);
void ProductLineFetch(ui::FetchBuffer& buffer, bool mfgMining);
bool RevenueLinePrepare(const ui::TreeNode* parent, std::any& state, const QString& tableName);
void RevenueLineFetch(ui::FetchBuffer& buffer);
