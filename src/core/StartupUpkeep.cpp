#include "core/StartupUpkeep.h"

#include <QFile>
#include <QFileInfo>

#include "core/DDConnections.h"
#include "core/ErrorBox.h"
#include "core/Tarvo2002.h"
#include "platform/base/AppError.h"
#include "platform/db/Database.h"
#include "platform/fs/Paths.h"

void CompactQuickReportDB() {
    if (!ReportDatabaseHasPlace()) {
        return;  // said when the reports are asked for, not at every start
    }
    try {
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
