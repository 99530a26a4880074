#pragma once

#include <QString>
#include <any>

#include "platform/ui/tree/TreeLoader.h"

// The coded values of one dictionary field (DD_VALIDVAL's FLDNAME) as leaves under a root
// captioned rootText; a value's code is the value. The field's "TITLE" row is no value.
ui::TreeLoader ValidValueLoader(const QString& fieldName, const QString& rootText);

// Its steps: prepare reads the field's values into state, the node's loader slot, for every
// node, and answers whether there are any; fetch adds the root, then the values.
bool ValidValuePrepare(const ui::TreeNode* parent, std::any& state, const QString& fieldName);
void ValidValueFetch(ui::FetchBuffer& buffer, const QString& rootText);
