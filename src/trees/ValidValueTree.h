#pragma once

#include <QString>

#include "platform/ui/tree/TreeLoader.h"

// The coded values of one dictionary field (DD_VALIDVAL's FLDNAME) as leaves under a root
// captioned rootText; a value's code is the value. The field's "TITLE" row is no value.
ui::TreeLoader ValidValueLoader(const QString& fieldName, const QString& rootText);
