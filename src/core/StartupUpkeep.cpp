#include "core/StartupUpkeep.h"

#include <QFile>
#include <QFileInfo>

#include "core/DDConnections.h"
#include "core/ErrorBox.h"
#include "core/Tarvo2002.h"
#include "platform/base/AppError.h"
#include "platform/db/Database.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"
#include "platform/fs/UserData.h"
#include "platform/output/OutputFile.h"

namespace {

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

// Whether the file opens as a database and lists its tables (a copy whose first bytes were
// overwritten does not).
bool opensAsDatabase(const QString& path) {
    try {
        db::tableNames(path);
        return true;
    } catch (const AppError&) {
        return false;
    }
}

// Makes the user's copy of the Auxil file, first or again, as a new file put in the place of
// the old one once nothing reads or writes that. A failure, or a reader of the old copy, keeps
// the old copy, to be made again at a later start; only a first copy that fails is an error.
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

}  // namespace

void UpdateReportCopy() {
    const QString auxil = AuxilReportDatabasePath();
    if (ReportDatabasePath() == auxil || IsOpen(ddConnections().gConnQuickRpt)) {
        return;  // no copy; or one in use, which a change of data drive closes first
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
    if (!fs::fileExists(own) || readRecord(record) != sourceRecord(auxil) ||
        !opensAsDatabase(own)) {
        makeOwnCopy(auxil, own, record);
    }
}

void CompactQuickReportDB() {
    if (!ReportDatabaseHasPlace()) {
        return;  // said when the reports are asked for, not at every start
    }
    try {
        UpdateReportCopy();
        const QString live = fs::hostPath(ReportDatabasePath());
        db::removeCompactionLeftovers(live);
        if (IsOpen(ddConnections().gConnQuickRpt)) {
            return;  // compaction belongs to start-up, before the program uses the database
        }
        const QString leftOver = QFileInfo(live).absolutePath() + QStringLiteral("/Quick2Rpt.mdb");
        if (QFileInfo::exists(leftOver)) {
            if (QFileInfo::exists(live)) {
                // Beside an intact database the copy may be unfinished: drop it.
                QFile::remove(leftOver);
            } else if (!QFile::rename(leftOver, live)) {
                // An earlier run ended between removing the database and renaming its copy.
                throw AppError(err::PathFileAccess);
            }
        }
        db::compactDatabase(live);
    } catch (const AppError& e) {
        // The provider's general failure: the database is in use elsewhere or cannot be
        // written; the report database stays as it was and start-up goes on silently.
        if (e.number() != err::ProviderFailure) {
            ShowError(e);
        }
    }
}

void AttachDDTable(const QString& targetDb, const QString& sourceDb, const QString& table) {
    try {
        db::linkTable(folders().gAuxilDir + targetDb + QStringLiteral(".mdb"), table,
                      folders().gAuxilDir + sourceDb + QStringLiteral(".mdb"), table);
    } catch (const AppError& e) {
        // 3012: the link exists from an earlier start with this Auxil folder.
        if (e.number() != err::ObjectExists) {
            ShowError(e);
        }
    }
}
