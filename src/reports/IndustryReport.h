#pragma once

#include "reports/QuickReport.h"

// The industry report of the two industry topics: the chosen industry for the nation and each
// state (Kestrum: by owners' group, without the island areas) into IndSmallRpt or INDKSMRpt.
QuickReportResult BuildIndustryReport(const QuickReportRequest& request);
