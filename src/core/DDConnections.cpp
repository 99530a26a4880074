#include "core/DDConnections.h"

#include "core/ErrorBox.h"
#include "core/Tarvo2002.h"
#include "platform/base/AppError.h"
#include "platform/db/Connection.h"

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
DDConnection gConnQuickRpt;
DDConnection gConnDDSymbols;
DDConnection gConnDDSurvInstSect;
DDConnection gConnDDPubSer;
DDConnection gConnDDField;
DDConnection gConnDDUnits;
DDConnection gConnDDSurvInstPar;

namespace {

struct DictDatabase {
    DDConnection* conn;
    const char* file;
    bool writable;
};

// The order of opening and closing.
const DictDatabase kDatabases[] = {
    {&gConnDDCDQpxFileFld, "DD_CDQPXFILEFLD", false},
    {&gConnDDCDQpxFile, "DD_CDQPXFILE", false},
    {&gConnDDFootnotes, "DD_FOOTNOTES", false},
    {&gConnDDGeoRef, "DD_GEOREF", false},
    {&gConnHelpFile, "HelpFile", false},
    {&gConnDDValidVal, "DD_VALIDVAL", false},
    {&gConnDDNaics2002, "DD_NAICS2002", false},
    {&gConnDDNaics2002Bdg, "DD_NAICS2002BDG", false},
    {&gConnDDNaics1997, "DD_NAICS1997", false},
    {&gConnDDNaics1997Bdg, "DD_NAICS1997BDG", false},
    {&gConnDDValSyn, "DD_VALSYN", false},
    {&gConnDDProdServ, "DD_PRODSERV", false},
    {&gConnQuickRpt, "QuickRpt", true},
    {&gConnDDSymbols, "DD_SYMBOLS", false},
    {&gConnDDSurvInstSect, "DD_SURVINSTSECT", false},
    {&gConnDDPubSer, "DD_PUBSER", false},
    {&gConnDDField, "DD_FIELD", false},
    {&gConnDDUnits, "DD_UNITS", false},
};

// A new connection to one database of the Auxil folder, read-only unless writable. Tables
// linked into the database (AttachDDTable) are seen through it from the moment it opens.
DDConnection openDictionary(const QString& name, bool writable) {
    auto conn = std::make_shared<db::Connection>();
    conn->setCursorLocation(db::CursorLocation::Client);
    if (!writable) {
        conn->setMode(db::ConnectMode::Read);
    }
    conn->open(QStringLiteral("PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=") + gAuxilDir + name +
               QStringLiteral(".mdb;"));
    return conn;
}

// Opens one connection into slot; a failure is reported once and leaves the slot closed.
void openInto(DDConnection& slot, const QString& name, bool writable) {
    slot.reset();
    try {
        slot = openDictionary(name, writable);
    } catch (const AppError& e) {
        ShowError(e);
    }
}

}  // namespace

bool IsOpen(const DDConnection& conn) {
    return conn && conn->isOpen();
}

void OpenDDConnections() {
    for (const DictDatabase& d : kDatabases) {
        openInto(*d.conn, QLatin1String(d.file), d.writable);
    }
}

void OpenDDStartupConnections() {
    openInto(gConnDDSurvInstPar, QStringLiteral("DD_SURVINSTPAR"), false);
    openInto(gConnDDPubSer, QStringLiteral("DD_PUBSER"), false);
}

void CloseSurvInstParConnection() {
    // A connection that never opened was reported when it failed; one box per database.
    if (IsOpen(gConnDDSurvInstPar)) {
        gConnDDSurvInstPar->close();
    }
    gConnDDSurvInstPar.reset();
}

void CloseDDConnections() {
    for (const DictDatabase& d : kDatabases) {
        if (*d.conn) {
            try {
                (*d.conn)->close();
            } catch (...) {
            }
            d.conn->reset();
        }
    }
}
