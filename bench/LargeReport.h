#pragma once

#include <QtGlobal>

#include "platform/report/ReportData.h"

// The rows of the large report: TARVO02_BENCH_REPORT_ROWS, 1,600,000 when it is not set.
qint64 reportRows();

// A report of reportRows() rows in the shape of the product report: grouped by area (400 rows
// an area), a wrapping description and two figures. Its table is made once in the temporary
// folder.
report::ReportDesign LargeReportDesign();
