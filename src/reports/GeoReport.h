#pragma once

#include "reports/QuickReport.h"

// The geography report of the two geography topics: the chosen area's figures industry by
// industry, at the detail of the chosen table, from VL0200A1 (Velmar) or KS0200A1 (Kestrum,
// by owners' group), into GeoRpt or GeoKSMRpt with the Struct header row.
QuickReportResult BuildGeoReport(const QuickReportRequest& request);
