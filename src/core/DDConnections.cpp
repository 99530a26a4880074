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
    db::ConnectOption option;
};

constexpr auto kAsync = db::ConnectOption::Async;
constexpr auto kSync = db::ConnectOption::Unspecified;

// The order of opening and closing.
const DictDatabase kDatabases[] = {
    {&gConnDDCDQpxFileFld, "DD_CDQPXFILEFLD", false, kAsync},
    {&gConnDDCDQpxFile, "DD_CDQPXFILE", false, kAsync},
    {&gConnDDFootnotes, "DD_FOOTNOTES", false, kAsync},
    {&gConnDDGeoRef, "DD_GEOREF", false, kSync},
    {&gConnHelpFile, "HelpFile", false, kAsync},
    {&gConnDDValidVal, "DD_VALIDVAL", false, kAsync},
    {&gConnDDNaics2002, "DD_NAICS2002", false, kAsync},
    {&gConnDDNaics2002Bdg, "DD_NAICS2002BDG", false, kAsync},
    {&gConnDDNaics1997, "DD_NAICS1997", false, kAsync},
    {&gConnDDNaics1997Bdg, "DD_NAICS1997BDG", false, kAsync},
    {&gConnDDValSyn, "DD_VALSYN", false, kSync},
    {&gConnDDProdServ, "DD_PRODSERV", false, kAsync},
    {&gConnQuickRpt, "QuickRpt", true, kAsync},
    {&gConnDDSymbols, "DD_SYMBOLS", false, kSync},
    {&gConnDDSurvInstSect, "DD_SURVINSTSECT", false, kAsync},
    {&gConnDDPubSer, "DD_PUBSER", false, kAsync},
    {&gConnDDField, "DD_FIELD", false, kAsync},
    {&gConnDDUnits, "DD_UNITS", false, kAsync},
};

// A new connection to one database of the Auxil folder, read-only unless writable. Tables
// linked into the database (AttachDDTable) are seen through it from the moment it opens.
DDConnection openDictionary(const QString& name, bool writable, db::ConnectOption option) {
    auto conn = std::make_shared<db::Connection>();
    conn->setCursorLocation(db::CursorLocation::Client);
    if (!writable) {
        conn->setMode(db::ConnectMode::Read);
    }
    conn->open(QStringLiteral("PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=") +
                   db::quoteConnectionValue(gAuxilDir + name + QStringLiteral(".mdb")) +
                   QLatin1Char(';'),
               option);
    return conn;
}

// Opens one connection into slot; a failure is reported once and leaves the slot closed.
void openInto(DDConnection& slot, const QString& name, bool writable,
              db::ConnectOption option = kAsync) {
    slot.reset();
    try {
        slot = openDictionary(name, writable, option);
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
        openInto(*d.conn, QLatin1String(d.file), d.writable, d.option);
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
