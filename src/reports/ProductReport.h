#pragma once

#include "reports/QuickReport.h"

// The product reports of the four product topics, from VL0200SL1: the products of the chosen
// industry (prodByInd) or the industries of the chosen product, for the nation (table 0) or the
// nation and the states (table 1), into the topic's table with the Struct header row.
QuickReportResult BuildProductReport(const QuickReportRequest& request, bool prodByInd);
