#pragma once

#include <QString>

#include "platform/db/Query.h"

// The quick reports' statements over a national data table (its name already checked against
// the connection). What the user picked goes in as bound values only.

// The geography reports: the industries of one area (geoId); kestrum gives the owner-group
// survey's columns by group. tableIndex is the chosen table, deciding the industry detail.
db::Query GeoReportQuery(const QString& table, bool kestrum, int tableIndex, const QString& geoId);

// The industry reports: one industry code across the nation and the states.
db::Query IndustryReportQuery(const QString& table, bool kestrum, const QString& code);

// The product reports: the rows of one industry (prodByInd) or one product line (code);
// manufacturing gives the quantity and value columns. tableIndex 0 reads the nation, 1 the
// nation and the states, any other every area.
db::Query ProductReportQuery(const QString& table, bool manufacturing, bool prodByInd,
                             int tableIndex, const QString& code);
