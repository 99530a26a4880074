#include "core/DDConnections.h"

#include <QFile>
#include <QFileInfo>

#include "core/ErrorBox.h"
#include "core/Tarvo2002.h"
#include "platform/base/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"
#include "platform/fs/UserData.h"
#include "platform/output/OutputFile.h"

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

QString auxilReportDatabase() {
    return folders().gAuxilDir + QStringLiteral("QuickRpt.mdb");
}

// Whether the reports are built in the Auxil folder's file itself: one of ours this user may
// write, in a folder where the engine can make its rollback journal beside it; or there is
// none to copy.
bool buildsInAuxil(const QString& auxil) {
    return (!db::isJetDatabase(auxil) && fs::canWrite(auxil) &&
            fs::canWrite(folders().gAuxilDir)) ||
           !fs::fileExists(auxil);
}

// What tells the Auxil file a copy was made from: its place, size and time of change.
QByteArray sourceRecord(const QString& auxil) {
    const QFileInfo info(fs::hostPath(auxil));
    return QStringLiteral("%1\n%2\n%3\n")
        .arg(info.canonicalFilePath())
        .arg(info.size())
        .arg(info.lastModified().toMSecsSinceEpoch())
        .toUtf8();
}

QByteArray readRecord(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes the user's copy of the Auxil file, first or again, as a new file put in the place of
// the old one once nothing reads or writes that. A failure, or a reader of the old copy, keeps
// the old copy, to be made again at a later opening; only a first copy that fails is an error.
void makeOwnCopy(const QString& auxil, const QString& own, const QString& record) {
    // Taken before the copy: a file changed while it is copied is copied again next time.
    const QByteArray source = sourceRecord(auxil);
    const QString fresh = own + QStringLiteral(".new");
    QFile::remove(fresh);
    try {
        db::copyDatabase(auxil, fresh);
        db::replaceDatabase(fresh, own);
    } catch (const AppError&) {
        QFile::remove(fresh);
        if (fs::fileExists(own)) {
            return;
        }
        throw;
    }
    try {
        output::OutputFile file(record);
        file.device().write(source);
        file.commit();
    } catch (const AppError&) {
        // A record that is not written costs one more copy next time.
    }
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
    if (writable && path != auxilReportDatabase()) {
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

QString ReportDatabasePath() {
    const QString auxil = auxilReportDatabase();
    if (buildsInAuxil(auxil)) {
        return auxil;
    }
    const QString folder = fs::userDataFolder();
    if (folder.isEmpty()) {
        throw AppError(err::PathFileAccess,
                       QStringLiteral("The report database %1 cannot be written here, and the "
                                      "folder for this user's copy of it, %2, cannot be made.")
                           .arg(auxil, fs::userDataFolderName()));
    }
    const QString own = folder + QStringLiteral("/QuickRpt.mdb");
    const QString record = folder + QStringLiteral("/QuickRpt.source");
    // The copy follows its source: it holds only reports that can be built again. It is made
    // again only while the program's own connection is closed (start-up, a change of data
    // drive), which would otherwise go on with the old file.
    if (!fs::fileExists(own) ||
        (!IsOpen(ddConnections().gConnQuickRpt) && readRecord(record) != sourceRecord(auxil))) {
        makeOwnCopy(auxil, own, record);
    }
    return own;
}

bool ReportDatabaseHasPlace() {
    return buildsInAuxil(auxilReportDatabase()) || !fs::userDataFolder().isEmpty();
}

bool IsOpen(const DDConnection& conn) {
    return conn && conn->isOpen();
}

void OpenReportDatabase() {
    DDConnection& slot = ddConnections().gConnQuickRpt;
    if (!IsOpen(slot)) {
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
