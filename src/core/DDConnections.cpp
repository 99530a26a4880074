#include "core/DDConnections.h"

#include "core/ErrorBox.h"
#include "core/StartupUpkeep.h"
#include "core/Tarvo2002.h"
#include "platform/base/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"
#include "platform/fs/UserData.h"

namespace {

struct DictDatabase {
    DDConnection DDConnections::*conn;
    const char* file;
    bool writable;
    db::ConnectOption option;
};

constexpr auto kAsync = db::ConnectOption::Async;
constexpr auto kSync = db::ConnectOption::Unspecified;

// The order of opening and closing.
const DictDatabase kDatabases[] = {
    {&DDConnections::gConnDDCDQpxFileFld, "DD_CDQPXFILEFLD", false, kAsync},
    {&DDConnections::gConnDDCDQpxFile, "DD_CDQPXFILE", false, kAsync},
    {&DDConnections::gConnDDFootnotes, "DD_FOOTNOTES", false, kAsync},
    {&DDConnections::gConnDDGeoRef, "DD_GEOREF", false, kSync},
    {&DDConnections::gConnHelpFile, "HelpFile", false, kAsync},
    {&DDConnections::gConnDDValidVal, "DD_VALIDVAL", false, kAsync},
    {&DDConnections::gConnDDNaics2002, "DD_NAICS2002", false, kAsync},
    {&DDConnections::gConnDDNaics2002Bdg, "DD_NAICS2002BDG", false, kAsync},
    {&DDConnections::gConnDDNaics1997, "DD_NAICS1997", false, kAsync},
    {&DDConnections::gConnDDNaics1997Bdg, "DD_NAICS1997BDG", false, kAsync},
    {&DDConnections::gConnDDValSyn, "DD_VALSYN", false, kSync},
    {&DDConnections::gConnDDProdServ, "DD_PRODSERV", false, kAsync},
    {&DDConnections::gConnQuickRpt, "QuickRpt", true, kAsync},
    {&DDConnections::gConnDDSymbols, "DD_SYMBOLS", false, kSync},
    {&DDConnections::gConnDDSurvInstSect, "DD_SURVINSTSECT", false, kAsync},
    {&DDConnections::gConnDDPubSer, "DD_PUBSER", false, kAsync},
    {&DDConnections::gConnDDField, "DD_FIELD", false, kAsync},
    {&DDConnections::gConnDDUnits, "DD_UNITS", false, kAsync},
};

// Whether the reports are built in the Auxil folder's file itself: one of ours this user may
// write, in a folder where the engine can make its rollback journal beside it; or there is
// none to copy.
bool buildsInAuxil(const QString& auxil) {
    return (!db::isJetDatabase(auxil) && fs::canWrite(auxil) &&
            fs::canWrite(folders().gAuxilDir)) ||
           !fs::fileExists(auxil);
}

// A new connection to one database of the Auxil folder, read-only unless writable. Tables
// linked into the database (AttachDDTable) are seen through it from the moment it opens.
DDConnection openDictionary(const QString& name, bool writable, db::ConnectOption option) {
    const QString path = name == QLatin1String("QuickRpt")
                             ? ReportDatabasePath()
                             : folders().gAuxilDir + name + QStringLiteral(".mdb");
    auto conn = std::make_shared<db::Connection>();
    conn->setCursorLocation(db::CursorLocation::Client);
    if (!writable) {
        conn->setMode(db::ConnectMode::Read);
    }
    conn->open(QStringLiteral("PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=") +
                   db::quoteConnectionValue(path) + QLatin1Char(';'),
               option);
    if (writable && path != AuxilReportDatabasePath()) {
        // A report viewer reads its rows inside one read transaction; with the write-ahead
        // log a build meanwhile commits at once instead of waiting for that read to end. Only
        // in our own copy: the log's mode stays in the file, and the Auxil folder's file must
        // still open from read-only media, where the log's index cannot be made.
        try {
            conn->execute(QStringLiteral("PRAGMA journal_mode = WAL"));
        } catch (const AppError&) {
            // A medium that cannot hold the log: builds wait for readers as before.
        }
    }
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

QString AuxilReportDatabasePath() {
    return folders().gAuxilDir + QStringLiteral("QuickRpt.mdb");
}

QString ReportDatabasePath() {
    const QString auxil = AuxilReportDatabasePath();
    return buildsInAuxil(auxil) ? auxil
                                : fs::userDataFolderName() + QStringLiteral("/QuickRpt.mdb");
}

bool ReportDatabaseHasPlace() {
    return buildsInAuxil(AuxilReportDatabasePath()) || !fs::userDataFolder().isEmpty();
}

bool IsOpen(const DDConnection& conn) {
    return conn && conn->isOpen();
}

void OpenReportDatabase() {
    DDConnection& slot = ddConnections().gConnQuickRpt;
    if (!IsOpen(slot)) {
        UpdateReportCopy();
        slot = openDictionary(QStringLiteral("QuickRpt"), true, kAsync);
    }
}

void OpenDDConnections(ReportConnection report) {
    for (const DictDatabase& d : kDatabases) {
        if (d.conn == &DDConnections::gConnQuickRpt &&
            (report == ReportConnection::Later || !ReportDatabaseHasPlace())) {
            continue;
        }
        openInto(ddConnections().*d.conn, QLatin1String(d.file), d.writable, d.option);
    }
}

void OpenReportConnection() {
    if (!IsOpen(ddConnections().gConnQuickRpt) && ReportDatabaseHasPlace()) {
        openInto(ddConnections().gConnQuickRpt, QStringLiteral("QuickRpt"), true);
    }
}

void OpenDDStartupConnections() {
    openInto(ddConnections().gConnDDSurvInstPar, QStringLiteral("DD_SURVINSTPAR"), false);
    openInto(ddConnections().gConnDDPubSer, QStringLiteral("DD_PUBSER"), false);
}

void CloseSurvInstParConnection() {
    // A connection that never opened was reported when it failed; one box per database.
    if (IsOpen(ddConnections().gConnDDSurvInstPar)) {
        ddConnections().gConnDDSurvInstPar->close();
    }
    ddConnections().gConnDDSurvInstPar.reset();
}

void CloseDDConnections() {
    for (const DictDatabase& d : kDatabases) {
        DDConnection& conn = ddConnections().*d.conn;
        if (conn) {
            try {
                conn->close();
            } catch (...) {
            }
            conn.reset();
        }
    }
}
