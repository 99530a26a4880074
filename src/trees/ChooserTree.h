#pragma once

#include <QString>

#include "platform/ui/tree/TreeLoader.h"

// The industry-or-product chooser's tree of one classification, chosen by its dictionary
// table: the products by sector (DD_PRODSERV), a construction value list (DD_VALIDVAL, its
// column naming the list) or a NAICS edition (its table and code column). rootText is the
// classification as the chooser lists it.
ui::TreeLoader ChooserLoader(const QString& table, const QString& column, const QString& rootText);
