#pragma once

#include <QString>
#include <memory>

namespace db {
class Connection;
}

// One read-only connection per data-dictionary database of the Auxil folder, open from
// start-up to shutdown (and reopened after a change of data drive). A database that cannot be
// opened costs one error box and leaves only its own connection closed.
using DDConnection = std::shared_ptr<db::Connection>;

// The dictionary connections: one of the context objects (core/AppContext.h).
struct DDConnections {
    DDConnection gConnDDCDQpxFileFld;
    DDConnection gConnDDCDQpxFile;
    DDConnection gConnDDFootnotes;
    DDConnection gConnDDGeoRef;
    DDConnection gConnHelpFile;
    DDConnection gConnDDValidVal;
    DDConnection gConnDDNaics2002;
    DDConnection gConnDDNaics2002Bdg;
    DDConnection gConnDDNaics1997;
    DDConnection gConnDDNaics1997Bdg;
    DDConnection gConnDDValSyn;
    DDConnection gConnDDProdServ;
    DDConnection gConnQuickRpt;  // the report database, read and write
    DDConnection gConnDDSymbols;
    DDConnection gConnDDSurvInstSect;
    DDConnection gConnDDPubSer;
    DDConnection gConnDDField;  // DD_VALIDVAL is linked in as it opens
    DDConnection gConnDDUnits;
    DDConnection gConnDDSurvInstPar;  // only while the start-up caches load
};

// The current context's connections.
DDConnections& ddConnections();

// The report database: "QuickRpt.mdb" of the Auxil folder, or, when that is a published Jet
// file (never written) or this user cannot write it or its folder (read-only media), the
// user's copy of it, "QuickRpt.mdb" of the per-user data folder, which start-up's upkeep makes
// (UpdateReportCopy). Only answers: nothing is made or read on the disk but what tells the two
// apart.
QString ReportDatabasePath();
// The Auxil folder's "QuickRpt.mdb", the source of the user's copy.
QString AuxilReportDatabasePath();
// False when there is no report database this run can use: the Auxil folder's cannot be
// written and the per-user folder for a copy cannot be made. Start-up then leaves it alone;
// the reports say why when they are asked for.
bool ReportDatabaseHasPlace();

// Opens the report database's connection again when it is not open (a window that needs it
// after start-up could not open it), after the upkeep of the user's copy (UpdateReportCopy);
// raises what either raised.
void OpenReportDatabase();

// Opens the 18 connections above gConnDDSurvInstPar, in their order, from gAuxilDir; with
// Later the report database's is left to OpenReportConnection (after its compaction), and
// without a place for it (ReportDatabaseHasPlace) it stays closed without a word.
enum class ReportConnection { Now, Later };
void OpenDDConnections(ReportConnection report = ReportConnection::Now);
// Opens the report database's connection as OpenDDConnections does, unless it is open.
void OpenReportConnection();
// Opens gConnDDSurvInstPar and a fresh gConnDDPubSer in place of the earlier one.
void OpenDDStartupConnections();
// Closes and releases gConnDDSurvInstPar.
void CloseSurvInstParConnection();
// Closes and releases every connection of OpenDDConnections, silently.
void CloseDDConnections();

// True when conn exists and is open.
bool IsOpen(const DDConnection& conn);
