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

extern DDConnection gConnDDCDQpxFileFld;
extern DDConnection gConnDDCDQpxFile;
extern DDConnection gConnDDFootnotes;
extern DDConnection gConnDDGeoRef;
extern DDConnection gConnHelpFile;
extern DDConnection gConnDDValidVal;
extern DDConnection gConnDDNaics2002;
extern DDConnection gConnDDNaics2002Bdg;
extern DDConnection gConnDDNaics1997;
extern DDConnection gConnDDNaics1997Bdg;
extern DDConnection gConnDDValSyn;
extern DDConnection gConnDDProdServ;
extern DDConnection gConnQuickRpt;  // the report database, read and write
extern DDConnection gConnDDSymbols;
extern DDConnection gConnDDSurvInstSect;
extern DDConnection gConnDDPubSer;
extern DDConnection gConnDDField;  // DD_VALIDVAL is linked in as it opens
extern DDConnection gConnDDUnits;
extern DDConnection gConnDDSurvInstPar;  // only while the start-up caches load

// Opens the 18 connections above gConnDDSurvInstPar, in their order, from gAuxilDir.
void OpenDDConnections();
// Opens gConnDDSurvInstPar and a fresh gConnDDPubSer in place of the earlier one.
void OpenDDStartupConnections();
// Closes and releases gConnDDSurvInstPar.
void CloseSurvInstParConnection();
// Closes and releases every connection of OpenDDConnections, silently.
void CloseDDConnections();

// True when conn exists and is open.
bool IsOpen(const DDConnection& conn);
