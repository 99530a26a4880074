#pragma once

#include <QString>

#include "reports/QuickReport.h"
#include "support/SampleDisc.h"

// The national and product files the quick reports read, added before the disc starts.
inline void AddQuickReportFiles(SampleDisc& disc) {
    disc.addDataFile(QStringLiteral("Sector00"), QStringLiteral("VL0200A1"));
    disc.addDataFile(QStringLiteral("KSM"), QStringLiteral("KS0200A1"));
    disc.addDataFile(QStringLiteral("Sector00"), QStringLiteral("VL0200SL1"));
}

// A build request as the dialog makes it for the chosen table and tree node.
inline QuickReportRequest QuickRequest(const QString& table, const QString& dir, int index,
                                       const QString& code, const QString& text) {
    QuickReportRequest r;
    r.CRRptName = table;
    r.DirName = dir;
    r.tableIndex = index;
    r.tableText = QStringLiteral("Table %1: chosen").arg(index + 1);
    r.nodeCode = code;
    r.nodeText = text;
    return r;
}
