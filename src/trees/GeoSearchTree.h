#pragma once

#include <QString>

#include "platform/db/Query.h"
#include "platform/ui/tree/TreeLoader.h"

// The geographic-area dialog's keyword search tree: the root "Geography" (key "ROOT"), the six
// search groups ("2" States ... "7" Regions (Construction Only)) with their number as code, and
// under each group the DD_GEOREF areas of its summary levels whose TITLE1 contains the keyword,
// in title order. Each group keeps its own rows, so opening or scrolling one never shows
// another's.
ui::TreeLoader GeoSearchLoader(const QString& keyword);

// The LIKE condition on TITLE1 for a keyword, which is bound as a value: contained anywhere,
// "%" and "_" keeping their pattern meaning.
db::Query GeoKeywordCondition(const QString& keyword);

// The geotypes a search group looks in, as an SQL list ("'02'"); empty for no group.
QString GeoSearchGroupTypes(const QString& groupNo);
