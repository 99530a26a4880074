#pragma once

#include <QString>
#include <optional>

#include "platform/report/ReportDesign.h"

// The built-in report designs, by key in upper case: the quick reports' "GEORPT",
// "GEOKSMRPT", "INDSMALLRPT", "INDKSMRPT", "INDPRODRPT", "INDPROD2RPT", "MANMINRPT",
// "MANMIN2RPT", "PRODINDRPT", "PRODIND2RPT", the drill-down "GEONAICS" and the dictionary
// reports "CONTACTS", "FILEINFO", "FILEDESC". A design's tables point at their usual files
// (the report database, or the Auxil folder's dictionary databases); its title is empty
// for the caller to set. No value for an unknown key.
std::optional<report::ReportDesign> DesignFor(const QString& key);

// The statement the contacts report is asked for with; its design reads DD_SURVINSTCOMM whole.
inline const QString kContactsSql = QStringLiteral("Select * from DD_SURVINSTCOMM");
