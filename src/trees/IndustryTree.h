#pragma once

#include <QString>

#include "platform/ui/tree/TreeLoader.h"

// The NAICS industry trees: a root, the sectors (level '2') under it and under each code the
// codes whose parent it is. fieldName is the edition's code column and tableName its table
// (DD_NAICS2002 on the 2002 connection, any other name on the 1997 one). A node's code is its
// NAICS code; the root has none.

// The prepare and fetch steps. prepare answers whether parent has children (parent nullptr: the
// top level, which gets the root) and keeps them in state, the node's loader slot.
bool IndustryPrepare(const ui::TreeNode* parent, std::any& state, const QString& fieldName,
                     const QString& tableName, bool allSectors);
void IndustryFetch(ui::FetchBuffer& buffer, const QString& rootText, const QString& tableName,
                   bool useRootText);
bool ReportIndustryPrepare(const ui::TreeNode* parent, std::any& state, const QString& fieldName,
                           const QString& tableName, bool allSectors);
void ReportIndustryFetch(ui::FetchBuffer& buffer, const QString& tableName, bool ownerSurvey);

// The loaders a window hosts.
// The chooser's trees (allSectors true) and the quick reports' industry topic (false: no
// sectors 00 and 11). The root's caption is rootText when useRootText is true.
ui::TreeLoader IndustryLoader(const QString& fieldName, const QString& tableName, bool allSectors,
                              const QString& rootText, bool useRootText);

// The quick reports' owners topic (ownerSurvey and allSectors true) and products-by-industry
// topic (both false: no sectors 00, 11, 21, 23 nor any manufacturing row).
ui::TreeLoader ReportIndustryLoader(const QString& fieldName, const QString& tableName,
                                    bool allSectors, bool ownerSurvey);
